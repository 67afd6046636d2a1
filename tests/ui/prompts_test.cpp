/*
 * Drives the prompts with scripted keys and compares the returned answer with the caller's text
 * and the EscPressed flag. A prompt opens with a default, asks again after an answer it cannot
 * use, and gives no value when it accepts Esc. UseKeys installs a new key list, clears the screen
 * and resets the flags, so it comes before each prompt under test. Because a used-up list yields
 * Esc, a refused last answer shows up as an abandoned prompt, and the keys left over tell how far
 * a prompt has read.
 */
#include <gtest/gtest.h>

#include "tests/ui/fake_keys.h"
#include "ui/prompts.h"

namespace {

using namespace Key;

TEST(FileNames, AcceptanceRules) {
    struct Case { const char* text; bool ok; };
    // A colon is accepted between other characters, as in A:B:X, but not at either end. Blanks
    // inside the name are refused, and a path ending in a slash passes although it has no name
    // part.
    const Case cases[] = {
        {"TEST.Z3E", true},   {"A:B:X", true},      {"a:name", true},   {"models/case1", true},
        {"../props/mat", true}, {"/abs/dir/", true}, {"", false},        {"MY FILE", false},
        {"*.Z3E", false},     {"NAME:", false},     {":X", false},      {"A\\B", false},
        {"a+b", false},       {"a=b", false},       {"a<b", false},     {"a>b", false},
        {"a[b", false},       {"a]b", false},       {"a,b", false},     {"a;b", false},
        {"a^b", false},       {"a|b", false},       {"a\"b", false},    {"a?b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameAcceptable(c.text), c.ok) << c.text;
}

TEST(FileNames, SplitAndUpperCaseTheNamePart) {
    struct Case { const char *path, *dir, *name, *ext; };
    // The extension starts at the last dot of the name part, so a.b.c splits into a.b and .c,
    // while the dot in the directory v1.2 does not count. Two dots alone are a directory and come
    // back with a slash added.
    const Case cases[] = {
        {"CASE1.Z3E", "", "CASE1", ".Z3E"},
        {"models/v1.2/case1", "models/v1.2/", "case1", ""},
        {"a.b.c", "", "a.b", ".c"},
        {"/home/u/", "/home/u/", "", ""},
        {"..", "../", "", ""},
        {"a:name.dat", "", "a:name", ".dat"},
        {"averylongname.extension", "", "averylongname", ".extension"},  // no 8.3 cut
    };
    for (const Case& c : cases) {
        FileNameParts p = SplitFileName(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
    // Directories keep their case, since on many systems models and MODELS are different places.
    // Name and extension are both raised.
    EXPECT_EQ(UpperNamePart("models/Sub/case1.z3e"), "models/Sub/CASE1.Z3E");
    EXPECT_EQ(UpperNamePart("case1"), "CASE1");
}

TEST(AskFileName, RefusedNamesAreAskedAgainWithTheDefault) {
    // Each attempt starts from the default; the third one is accepted.
    auto& k = UseKeys(Typed("MY FILE", {Enter}));
    for (int c : Typed("*.Z3E", {Enter})) k.keys.push_back(c);
    for (int c : Typed("  models/test.z3e  ", {Enter})) k.keys.push_back(c);
    std::string text = "old";
    EXPECT_EQ(AskFileName(2, 4, 30, "Model filename    > ", text, {.upper = true}), "models/TEST.Z3E");
    EXPECT_FALSE(EscPressed);
    // The returned name is trimmed, but the caller's text keeps the blanks as typed; only the
    // upper case reaches both.
    EXPECT_EQ(text, "  models/TEST.Z3E  ");
    EXPECT_EQ(k.Left(), 0u);
}

TEST(AskFileName, OutputForms) {
    struct Case { const char* typed; bool drop, upper, bare; const char* output; };
    // The options act separately: dropping the extension leaves the directory, the bare form
    // removes the directory, and upper case touches the name part alone.
    const Case cases[] = {
        {"Dir/case1.xyz", true, true, false, "Dir/CASE1"},
        {"Dir/case1.xyz", false, false, false, "Dir/case1.xyz"},
        {"Dir/case1.xyz", false, true, true, "CASE1.XYZ"},
        {"Dir/case1.xyz", true, true, true, "CASE1"},
        {"A:B:X", false, true, false, "A:B:X"},
    };
    for (const Case& c : cases) {
        UseKeys(Typed(c.typed, {Enter}));
        std::string text;
        const FileNameOptions options{.dropExtension = c.drop, .upper = c.upper};
        const auto output = c.bare ? AskBareFileName(1, 1, 20, "", text, options)
                                   : AskFileName(1, 1, 20, "", text, options);
        // An empty optional is unequal to any text, so a refused name fails here too.
        EXPECT_EQ(output, c.output) << c.typed;
    }
}

TEST(AskFileName, EscGivesNoNameKeepsTheDefaultAndSetsTheFlag) {
    UseKeys(Typed("abc", {Esc}));
    std::string text = "DEFAULT";
    EXPECT_EQ(AskFileName(1, 1, 20, "", text, {.dropExtension = true, .upper = true}), std::nullopt);
    EXPECT_TRUE(EscPressed);
    // The typed abc is thrown away; neither the upper case nor the dropped extension is applied to
    // the default.
    EXPECT_EQ(text, "DEFAULT");
}

TEST(AskKey, AcceptsAtOnceEnterTakesTheCurrentLetter) {
    struct Case { std::vector<int> keys; std::optional<char> result; size_t left; bool esc; };
    // The left count proves that an accepted letter ends the prompt without waiting for Enter:
    // after y the z is still unread. In the third row x is shown but is not among the allowed
    // letters, so the prompt goes on to the n.
    const Case cases[] = {
        {{Enter, 'z'}, 'N', 1, false},
        {{'y', 'z'}, 'Y', 1, false},
        {{'x', Enter, 'n'}, 'N', 0, false},  // X stays shown; Enter does not take it
        {{Esc}, std::nullopt, 0, true},
        // Extended + 'Y' (Alt-F2) is no letter: it takes none, and Enter takes no blank.
        {{Key::Extended + 'Y', Enter, 'y', 'z'}, 'Y', 1, false},
    };
    for (const Case& c : cases) {
        auto& k = UseKeys(c.keys);
        char current = 'N';
        EXPECT_EQ(AskKey(5, 7, "Create file (Y/N) > ", "YN", current), c.result);
        EXPECT_EQ(k.Left(), c.left);
        EXPECT_EQ(EscPressed, c.esc);
        if (c.esc) {
            // After Esc the caller's letter must be what it was before.
            EXPECT_EQ(current, 'N');
        }
    }
    UseKeys({'x'});
    char current = 'N';
    AskKey(1, 7, "Q > ", "YN", current);  // ends on Esc after the keys
    // The refused letter is echoed in upper case and stays on the row after the Esc.
    EXPECT_EQ(Row(7), Padded("Q > X"));
    EXPECT_EQ(Screen().cursorStart, 6);  // underline on return
}

TEST(AskLetter, HiddenOrShownEscOnlyWhenAllowed) {
    // With no current letter Enter has nothing to take, and Esc is passed over, so the prompt
    // reads on to the d. The accepted letter has to be in the list: the Esc that follows a used-up
    // list would not end this prompt.
    auto& k = UseKeys({Enter, Esc, 'd'});
    char current = 0;
    EXPECT_EQ(AskLetter(37, 21, "", "AD", current, {.escAllowed = false}), 'D');
    EXPECT_FALSE(EscPressed);
    EXPECT_EQ(k.Left(), 0u);
    // Column 37 counts from 1, so it is index 36 in the row.
    EXPECT_EQ(Row(21).substr(36, 1), "D");

    UseKeys({'b', Esc});
    current = 'A';
    // Without upper case the answer stays a small b, and the caller's letter follows it.
    EXPECT_EQ(AskLetter(1, 2, "> ", "ab", current, {.show = false, .upper = false}), 'b');
    EXPECT_EQ(current, 'b');
    EXPECT_EQ(Row(2), Padded("> "));  // nothing echoed
    EXPECT_EQ(YesNoLetter(true), 'Y');
    EXPECT_EQ(YesNoLetter(false), 'N');
}

TEST(AskWord, RepeatsUntilOneOfTheWords) {
    // The first answer is neither word and is asked again; the second matches NO although typed in
    // small letters.
    auto& k = UseKeys(Typed("maybe", {Enter}));
    for (int c : Typed("no", {Enter})) k.keys.push_back(c);
    EXPECT_EQ(AskWord(TextRenderer(), 1, 1, 10, "> ", "YES", "NO", Word::First), Word::Second);
    EXPECT_FALSE(EscPressed);
    UseKeys({Enter});
    EXPECT_EQ(AskWord(TextRenderer(), 1, 1, 10, "> ", "YES", "NO", Word::First), Word::First);
    UseKeys({Esc});
    EXPECT_EQ(AskWord(TextRenderer(), 1, 1, 10, "> ", "YES", "NO", Word::Second), std::nullopt);
    EXPECT_TRUE(EscPressed);
}

TEST(AskWhole, RangeAndErrorsReopenWithTheDefault) {
    auto& k = UseKeys({});
    // With the range 1 to 12, the first two miss it by one on either side, 1.5 is not whole and
    // abc is no number. 3*4 = 12 is taken, so the upper end belongs to the range.
    for (const char* t : {"0", "13", "1.5", "abc", "3*4"})
        for (int c : Typed(t, {Enter})) k.keys.push_back(c);
    std::string text = "5";
    EXPECT_EQ(AskWhole(1, 1, 10, "> ", text, 1, 12), 12);
    EXPECT_FALSE(EscPressed);
    // The text keeps the expression as typed, not its value, and is offered again by the next
    // call.
    EXPECT_EQ(text, "3*4");
    EXPECT_EQ(k.Left(), 0u);

    // Right keeps the default and stands behind the 3, which Backspace removes. The row then shows
    // *4 while the caller's text is untouched.
    UseKeys({Right, Backspace});  // then Esc: the text stays the default
    EXPECT_EQ(AskWhole(1, 1, 10, "> ", text, 1, 12), std::nullopt);
    EXPECT_TRUE(EscPressed);
    EXPECT_EQ(text, "3*4");
    EXPECT_EQ(Row(1), Padded("> *4"));
}

TEST(AskReal, Range) {
    // 2*pi is about 6.28 and outside 0 to 1, so the prompt opens again for 0.5.
    auto& k = UseKeys(Typed("2*pi", {Enter}));
    for (int c : Typed("0.5", {Enter})) k.keys.push_back(c);
    std::string text = "1";
    const std::optional<double> value = AskReal(1, 1, 10, "> ", text, 0, 1);
    // Stops the test here when there is no value, because the next line reads through the
    // optional.
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(*value, 0.5);
    EXPECT_EQ(text, "0.5");
}

TEST(Triples, EmptyPartsCountAsZero) {
    struct Case { const char* typed; bool ok; double a, b, c; };
    const Case cases[] = {
        {"", true, 0, 0, 0},        {"1,2", true, 1, 2, 0},  {"5,,2", true, 5, 0, 2},
        {"1,2,3,4", false, 0, 0, 0}, {"1,x,3", false, 0, 0, 0}, {"pi,2*3,(1+1)/4", true, 3.141592654, 6, 0.5},
    };
    for (const Case& c : cases) {
        // Ctrl-PgDn empties the field first. Without it the row with no typed text would accept
        // the default 9,9,9.
        std::vector<int> keys = {CtrlPgDn};
        for (int ch : Typed(c.typed, {Enter})) keys.push_back(ch);
        UseKeys(keys);
        std::string text = "9,9,9";
        const std::optional<Vec3> t = AskRealTriple(1, 1, 20, "> ", text);
        // A refused triple opens again, finds the list used up and reads Esc, so the flag stands
        // for a refusal.
        EXPECT_EQ(!EscPressed, c.ok) << c.typed;
        EXPECT_EQ(t.has_value(), c.ok) << c.typed;
        if (t) {
            EXPECT_DOUBLE_EQ((*t)[0], c.a) << c.typed;
            EXPECT_DOUBLE_EQ((*t)[1], c.b) << c.typed;
            EXPECT_DOUBLE_EQ((*t)[2], c.c) << c.typed;
        }
    }
    UseKeys(Typed("1,2.5,3", {Enter, CtrlPgDn, Enter}));
    std::string text = "1,1,1";
    // 2.5 refused, then empty accepted
    EXPECT_EQ(AskWholeTriple(TextRenderer(), 1, 1, 20, "> ", text), (WholeTriple{0, 0, 0}));
    EXPECT_FALSE(EscPressed);
}

TEST(CurrentValues, OfferedTextReadsBackOrFitsTheFieldInsideTheRange) {
    struct Case { double value; int width; double min, max; const char* text; };
    // The width decides how many digits are offered: 0.3333333333333333 has 18 characters and fits
    // in 20, while a width of 14 leaves room for 0. and 12 digits.
    const Case cases[] = {
        {4e-4, 14, -1e50, 1e50, "0.0004"},
        {-9.80665, 14, -1e50, 1e50, "-9.80665"},
        {1.0 / 3, 14, 0.01, 100, "0.333333333333"},  // 16 digits would not fit
        {1.0 / 3, 20, 0.01, 100, "0.3333333333333333"},
        {2.5e-7, 14, 1e-15, 1e15, "2.5E-7"},        // "0.000" with 3 decimals
        {1e-20, 14, 1e-15, 1e15, "1E-15"},          // brought inside the range
        {5e20, 14, 1e-15, 1e15, "1E15"},
        {0.08, 14, 0.001, 1, "0.08"},
        {0, 14, -1e50, 1e50, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentValueText(c.value, c.width, c.min, c.max), c.text) << c.value;
}

TEST(CurrentValues, EnterKeepsTheExactValueEditingDoesNot) {
    struct Case { std::vector<int> keys; double current, expected; };
    // Compared exactly, since the cut text 0.333333333333 is a different double from 1.0 / 3. The
    // last row starts with End because a character typed first would replace the whole field.
    const Case cases[] = {
        {{Enter}, 1.0 / 3, 1.0 / 3},                       // cut in the field, kept exactly
        {{Enter}, 2.5e-7, 2.5e-7},
        {{Enter}, 1e-20, 1e-15},                           // the range's own end
        {Typed("0.5", {Enter}), 1.0 / 3, 0.5},
        {{End, Backspace, '4', Enter}, 1.0 / 3, 0.333333333334},  // edited: the text counts
    };
    for (const Case& c : cases) {
        UseKeys(c.keys);
        // The lower limit is 1e-15 only for the row with 1e-20, which is below it; 2.5e-7 is above
        // 1e-10 and gets 0.
        EXPECT_EQ(AskCurrentReal(TextRenderer(), 1, 1, 14, "> ", c.current, c.current < 1e-10 ? 1e-15 : 0, 1e15),
                  c.expected)
            << c.current;
        EXPECT_FALSE(EscPressed);
    }
    // A triple: each part accepted unchanged keeps its value, an edited part is read.
    const Vec3 current = {4e-4, 1.0 / 3, -9.80665};
    UseKeys({Enter});
    EXPECT_EQ(AskCurrentTriple(TextRenderer(), 1, 1, 20, "> ", current), (Vec3{4e-4, 1.0 / 3, -9.80665}));
    // Eight Backspaces remove exactly the eight characters of -9.80665, then -1 is typed. The
    // other two parts stay unedited and must keep their exact values, although the line as a whole
    // was changed.
    UseKeys({End, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace,
             Backspace, '-', '1', Enter});
    EXPECT_EQ(AskCurrentTriple(TextRenderer(), 1, 1, 20, "> ", current), (Vec3{4e-4, 1.0 / 3, -1.0}));
    EXPECT_FALSE(EscPressed);
    UseKeys({Esc});
    EXPECT_EQ(AskCurrentTriple(TextRenderer(), 1, 1, 20, "> ", current), std::nullopt);
    EXPECT_TRUE(EscPressed);
}

}  // namespace

namespace {

// A step abandoned after an Esc must not leave the next prompt looking abandoned.
TEST(Prompts, AnEarlierEscIsClearedOnEntry) {
    using namespace Key;
    // A plain function pointer is enough because the lambdas capture nothing; each makes its own
    // default text.
    struct Case { const char* what; std::vector<int> keys; void (*ask)(); };
    const Case cases[] = {
        {"editor", {Enter}, [] { std::string t = "a", r; EditLine(1, 1, 5, "", t, r, false); }},
        {"file name", {Enter}, [] { std::string t = "A"; AskFileName(1, 1, 5, "", t, {.upper = true}); }},
        {"key", {'Y'}, [] { char c = 'N'; AskKey(1, 1, "", "YN", c); }},
        {"letter", {'A'}, [] { char c = 0; AskLetter(1, 1, "", "AD", c, {.escAllowed = false}); }},
        {"whole", {Enter}, [] { std::string t = "1"; AskWhole(1, 1, 5, "", t, 0, 9); }},
        {"triple", {Enter}, [] { std::string t = "1,2,3"; AskRealTriple(1, 1, 9, "", t); }},
    };
    for (const Case& c : cases) {
        UseKeys(c.keys);
        // Must come after UseKeys, which calls ClearFlags. The keys of each row hold an acceptable
        // answer, so a flag still set afterwards can only be this earlier one.
        MarkEscPressed();
        c.ask();
        EXPECT_FALSE(EscPressed) << c.what;
    }
}

}  // namespace
