#include <gtest/gtest.h>

#include <vector>

#include "graphics/utility_frame.h"

namespace {

void Nothing() {}
bool WithResults(const UtilityFiles& files) { return files.results; }

// A row whose predicate says no is dimmed and never found under its key, even
// if a menu were to hand that key back.
TEST(UtilityFrame, RowsNotOfferedAreDimmedAndNotDispatched) {
    const std::vector<MenuRow> rows = {{"Model", Nothing}, {"PPostStress", Nothing, WithResults}};
    for (bool results : {false, true}) {
        const UtilityFiles files{.results = results};
        const std::vector<CommandEntry> entries = MenuEntries(rows, files);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].label, "Model");
        EXPECT_TRUE(entries[0].enabled);
        EXPECT_EQ(entries[1].enabled, results);
        EXPECT_EQ(RowOfKey(rows, 'M', files), &rows[0]);
        EXPECT_EQ(RowOfKey(rows, 'P', files), results ? &rows[1] : nullptr);
        EXPECT_EQ(RowOfKey(rows, 'X', files), nullptr);
    }
}

}  // namespace
