/*
 * Builds the one stderr line that names a run-time error from its kind and message, tells whether
 * Qt draws on a display a person sees, and can show that line in a critical message box.
 */
#include "runtime_error_report.h"

#include "platform.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace gelmor {

namespace {

const char* KindName(RuntimeError::Kind kind)
{
    switch (kind) {
    case RuntimeError::Kind::IndexOutOfBounds:
        return "index out of bounds";
    case RuntimeError::Kind::FloatingPoint:
        return "floating-point fault";
    case RuntimeError::Kind::PlatformCall:
        return "a call on a control failed";
    }
    // Reached only for a kind outside the three named ones, since each case returns.
    return "unknown error";
}

} // namespace

std::string RuntimeErrorLine(const RuntimeError& error)
{
    return std::string("gelmor: run-time error: ") + KindName(error.kind()) + ": " + error.what();
}

bool OnRealDisplay()
{
    const QString name = QGuiApplication::platformName();
    // An empty platform name counts as no real display, like the offscreen and minimal platforms.
    return !name.isEmpty() && name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

void ShowRuntimeErrorBox(QWidget* parent, const std::string& line)
{
    QMessageBox::critical(parent, QStringLiteral("Gelmor"), QString::fromStdString(line));
}

} // namespace gelmor
