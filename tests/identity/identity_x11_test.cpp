// On a real X server, a shown window that has the program's icon carries it as
// _NET_WM_ICON, where window managers and task bars read it. Run under
// run_with_xvfb.sh.

#include "app_identity.h"
#include "icon_file.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace gelmor {
namespace {

// The property as 32-bit values: for each icon its width, its height and
// then width x height ARGB pixels.
std::vector<std::uint32_t> ReadNetWmIcon(WId window)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), "-f", "_NET_WM_ICON", "32c", " $0+\n",
                          "_NET_WM_ICON"});
    if (!xprop.waitForFinished() || xprop.exitCode() != 0)
        return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const QString values = out.section(' ', 1).trimmed();
    std::vector<std::uint32_t> numbers;
    for (const QString& v : values.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.push_back(v.trimmed().toUInt(&ok));
        if (!ok)
            return {};
    }
    return numbers;
}

TEST(WindowIconUnderX, MappedWindowCarriesTheIconImages)
{
    QWidget window;
    ApplyWindowIcon(window);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const std::vector<std::uint32_t> property = ReadNetWmIcon(window.winId());
    ASSERT_FALSE(property.empty()) << "no _NET_WM_ICON on the window";

    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> icons;
    for (std::size_t at = 0; at + 2 <= property.size();) {
        const std::uint32_t w = property[at], h = property[at + 1];
        const std::size_t count = static_cast<std::size_t>(w) * h;
        ASSERT_LE(at + 2 + count, property.size()) << "truncated icon in the property";
        icons[{w, h}].assign(property.begin() + static_cast<std::ptrdiff_t>(at + 2),
                             property.begin() + static_cast<std::ptrdiff_t>(at + 2 + count));
        at += 2 + count;
    }

    // The 16-colour images, pixel for pixel (the 2-colour one is for displays
    // with no more colours and is not offered).
    const std::vector<IconImage> images = ReadIconFile(EmbeddedIconFile());
    ASSERT_EQ(images.size(), 3u);
    for (const IconImage* image : {&images[1], &images[2]}) {
        SCOPED_TRACE(image->width);
        const auto found = icons.find({image->width, image->height});
        ASSERT_NE(found, icons.end()) << "no icon of this size in _NET_WM_ICON";
        EXPECT_EQ(found->second, image->argb);
    }
}

} // namespace
} // namespace gelmor

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
