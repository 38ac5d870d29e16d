#pragma once

// Who the program says it is: its version record and its icon, both carried in
// the executable's read-only data, and the calls that hand them to Qt.

#include <cstdint>
#include <span>

class QApplication;
class QIcon;
class QWidget;

namespace gelmor {

// The fixed part of the version record, field for field the layout that
// Windows resource files use, so one set of numbers serves both builds.
struct FixedVersionInfo {
    std::uint32_t signature;         // kVersionSignature
    std::uint32_t structVersion;     // 1.0, as 0x00010000
    std::uint32_t fileVersionHigh;   // major << 16 | minor
    std::uint32_t fileVersionLow;    // build << 16 | revision
    std::uint32_t productVersionHigh;
    std::uint32_t productVersionLow;
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t fileOs;
    std::uint32_t fileType;          // kFileTypeApplication
    std::uint32_t fileSubtype;
    std::uint32_t fileDateHigh;
    std::uint32_t fileDateLow;
};

constexpr std::uint32_t kVersionSignature = 0xFEEF04BD;
constexpr std::uint32_t kFileTypeApplication = 1;

// The whole record. Texts are held inline, not behind pointers, so the record
// is one block of plain bytes in the program file.
struct VersionRecord {
    FixedVersionInfo fixed;
    std::uint16_t language;  // 0x0409, U.S. English
    std::uint16_t codePage;  // 1200, UTF-16
    char fileVersion[8];
    char productVersion[8];
    char productName[16];
    char fileDescription[16];
    char internalName[16];
    char originalFilename[16];
};

const VersionRecord& AppVersionRecord();

// The .ico file carried in the executable, byte for byte.
std::span<const std::uint8_t> EmbeddedIconFile();

// All images of the embedded icon, for Qt to pick a size from.
QIcon AppIcon();

// Sets the application's name, version, desktop entry and default window icon.
void ApplyAppIdentity(QApplication& app);

// Sets the icon on one window (for a window created before ApplyAppIdentity,
// or to be explicit about the main window).
void ApplyWindowIcon(QWidget& window);

} // namespace gelmor
