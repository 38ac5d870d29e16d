/*
 * Checks PreferredWindowSystem against a table of environments and names the failing case in each
 * message. DISPLAY together with WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland should give
 * "xcb;wayland", and WAYLAND_DISPLAY alone should give "wayland". A non-empty QT_QPA_PLATFORM, an
 * X session or an empty environment should give no choice.
 */
#include "application_start.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace gelmor {
namespace {

TEST(WindowSystemChoice, XWhereBothAreThereWaylandWhereOnlyItIsAndTheUsersOwnChoiceAlways)
{
    using Environment = std::map<std::string, std::string>;
    const struct {
        const char* name;
        Environment environment;
        std::string choice;
    } cases[] = {
        {"a Wayland session with XWayland", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb;wayland"},
        {"a Wayland session known by its type",
         {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, "xcb;wayland"},
        {"Wayland only", {{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
        {"an X session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, ""},
        {"nothing at all", {}, ""},
        {"the user chose Wayland",
         {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, ""},
        {"the user chose something else", {{"QT_QPA_PLATFORM", "offscreen"}, {"WAYLAND_DISPLAY", "w"}}, ""},
        {"an empty choice is none", {{"QT_QPA_PLATFORM", ""}, {"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
    };
    for (const auto& c : cases) {
        // Absent names come back as an empty string, so an unset variable and one set to empty
        // look alike. The "an empty choice is none" case relies on that.
        const auto lookup = [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(PreferredWindowSystem(lookup), c.choice) << c.name;
    }
}

} // namespace
} // namespace gelmor
