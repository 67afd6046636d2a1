// Characters beyond ASCII typed into tavro: kept as their CP437 codes in titles
// and files, never taken for command keys, and file names spelt in UTF-8 on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/apps/tavro/shell_support.h"

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// "Träger" as the model name, "Brücke ä" as its title: 'ä' is CP437 132, the
// code Ctrl-PgUp (restore the default) had when both shared one byte.
TEST(TypedCharacters, TitleKeepsCp437AndTheFileNameIsUtf8OnDisk) {
    TavroRun t;
    ASSERT_EQ(t.Run("a c Träger <Enter> y Brücke <Space> ä <Enter> m q y q q"), 0);
    const std::string disk = "TR\xC3\xA4GER.Z3E";  // the name part upper-cased a to z only
    ASSERT_TRUE(t.Exists(disk)) << "the model file is named in UTF-8";
    EXPECT_EQ(FirstLine(t.Read(disk)), "Br\x81" "cke \x84");

    // Typed again in another case, the name finds the file, which opens with its title.
    ASSERT_EQ(t.Run("a c träger <Enter> <snap menu> t m <snap review> <Esc> q q q"), 0);
    const std::vector<std::string> menu = t.Screen("menu");
    EXPECT_NE(menu[2].find("TRäGER"), std::string::npos) << menu[2];
    EXPECT_NE(menu[19].find("Please select a command >"), std::string::npos) << "no create question";

    // Named on the command line (a desktop's "tavro %f"), the UTF-8 name shows in CP437.
    ASSERT_EQ(t.Run("a <snap given> q q", {"M=N", t.home + disk}), 0);
    EXPECT_NE(t.Screen("given")[2].find("TRäGER"), std::string::npos) << t.Screen("given")[2];
}

// The file list shows the disk's UTF-8 names in CP437 and retrieves them.
TEST(TypedCharacters, FileManagementListsAndRetrievesUtf8Names) {
    TavroRun t;
    ASSERT_EQ(t.Run("a c été <Enter> y <Enter> m q y q q"), 0);
    ASSERT_TRUE(t.Exists("\xC3\xA9T\xC3\xA9.Z3E"));
    ASSERT_EQ(t.Run("a f <snap list> <F3> <snap menu> q q"), 0);
    bool listed = false;
    for (const std::string& row : t.Screen("list")) listed = listed || row.find("éTé") != std::string::npos;
    EXPECT_TRUE(listed);
    EXPECT_NE(t.Screen("menu")[2].find("éTé"), std::string::npos) << t.Screen("menu")[2];
}

// The text review's User Title: "Tr", "ä", "ger" typed over the old title. When
// 'ä' and Ctrl-PgUp shared code 132, the 'ä' brought the old title back.
TEST(TypedCharacters, UserTitleKeepsTheUmlautAndReadsItBack) {
    TavroRun t;
    ASSERT_EQ(t.Run("a c BEAM <Enter> y Old <Enter> m q y q q"), 0);
    ASSERT_EQ(t.Run("a c beam <Enter> t u Tr ä ger <snap typed> <Enter> u <snap again> <Esc> q q q"), 0);
    EXPECT_EQ(FirstLine(t.Read("BEAM.Z3E")), "Tr\x84ger");
    EXPECT_EQ(t.Screen("typed")[23], "    > Träger");
    EXPECT_EQ(t.Screen("again")[23], "    > Träger") << "read back from the file as the next default";
}

// A character with no CP437 code is refused in a field; the rest is typed.
TEST(TypedCharacters, CharacterWithoutCp437IsRefused) {
    TavroRun t;
    ASSERT_EQ(t.Run("a c 5€ <Enter> y <Enter> m q y q q"), 0);
    EXPECT_TRUE(t.Exists("5.Z3E"));
}

}  // namespace
