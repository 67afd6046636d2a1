#include <gtest/gtest.h>

#include <string>

#include "shell/shell_screen.h"

namespace {

// A path too long for its row shows its end, from a directory boundary when one is
// near, so the part that tells two deep directories apart stays visible.
TEST(FitFromLeft, LongPathsShowTheirEnd) {
    const std::string deep = "/home/engineer/projects/2027/site/models/bridge/";
    struct Case {
        std::string path;
        size_t width;
        std::string shown;
    } cases[] = {
        {deep, deep.size(), deep},
        {deep, 80, deep},
        {deep, 20, ".../models/bridge/"},
        {deep, 27, ".../site/models/bridge/"},
        {deep, 25, ".../site/models/bridge/"},
        {std::string(100, 'A') + "X", 10, "...AAAAAAX"},
        {"/" + std::string(100, 'a') + "/", 10, "...aaaaaa/"},  // no boundary before the end
        {"abcdef", 3, "def"},
    };
    for (const Case& c : cases) {
        const std::string shown = FitFromLeft(c.path, c.width);
        EXPECT_EQ(shown, c.shown) << c.path << " in " << c.width;
        EXPECT_LE(shown.size(), c.width);
    }
}

}  // namespace
