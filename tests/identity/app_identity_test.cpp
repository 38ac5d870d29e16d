#include "app_identity.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace gelmor {
namespace {

TEST(AppIdentity, NamesTheApplicationAndGivesWindowsTheIcon)
{
    auto& app = *qApp;
    ApplyAppIdentity(app);
    EXPECT_EQ(QApplication::applicationName(), "Gelmor");
    EXPECT_EQ(QApplication::applicationVersion(), "1.00");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "gelmor");

    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));

    QWidget window;
    ApplyWindowIcon(window);
    // At 32 pixels the icon is the 16-colour image, not the 2-colour one: the
    // title bar is navy.
    const QImage big = window.windowIcon().pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(big.size(), QSize(32, 32));
    EXPECT_EQ(big.pixel(8, 5), qRgb(0, 0, 0x80));
    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
}

} // namespace
} // namespace gelmor
