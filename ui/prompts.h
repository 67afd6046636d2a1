#pragma once
// Typed prompts on the line editor: file names, a two-word choice, one-key choices,
// and the numeric prompts that pass their text through the evaluator. Each prompt
// loops until its input is accepted or Esc is pressed, and returns the answer, none
// after Esc (EscPressed is set too, as every prompt and menu does). Invalid input
// is never reported: the field opens again with the default.
// Every prompt takes a LineRenderer (graphics callers pass theirs); the forms
// without one use the text screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include "platform/vec3.h"
#include "ui/line_editor.h"

// True when the prompt was answered; the answer is then in `into`. For chains of
// prompts whose answers fill a record.
template <class T, class U>
bool Answered(const std::optional<T>& answer, U& into) {
    if (answer) into = *answer;
    return answer.has_value();
}

// ---- File names -----------------------------------------------------------
// A typed name is refused when empty, when it holds a blank or one of
// + * = < > [ ] , ; ^ | " ? \  or a ':' whose first occurrence is not the second
// character. '/' separates directories.
bool FileNameAcceptable(const std::string& trimmed);

struct FileNameParts {
    std::string dir;   // up to and including the last '/', or empty
    std::string name;  // the name without extension
    std::string ext;   // from the last '.' of the name part, or empty
};
FileNameParts SplitFileName(const std::string& path);
// Upper-cases the name part (after the last '/'); directory parts keep their case.
std::string UpperNamePart(const std::string& path);

struct FileNameOptions {
    bool dropExtension = false;
    bool upper = false;  // the name part upper-cased; directory parts keep their case
    // A field whose default may be a long path takes a longer one, so the
    // default is never cut into another name.
    int maxLength = MaxEditLength;
};
// `text` brings the default; on acceptance it receives the text as typed and the
// answer is the name rebuilt as directory + name (+ extension unless dropped).
std::optional<std::string> AskFileName(LineRenderer& r, int x, int y, int width,
                                       const std::string& prompt, std::string& text,
                                       const FileNameOptions& options = {});
std::optional<std::string> AskFileName(int x, int y, int width, const std::string& prompt,
                                       std::string& text, const FileNameOptions& options = {});
// A directory: the file name rules, upper-casing the last part when asked, the
// extension kept, and as long as the platform's paths rather than 79 characters.
std::optional<std::string> AskDirectoryName(int x, int y, int width, const std::string& prompt,
                                            std::string& text, bool upper);
// The same, the directory always dropped.
std::optional<std::string> AskBareFileName(int x, int y, int width, const std::string& prompt,
                                           std::string& text, const FileNameOptions& options = {});

// ---- Choices ----------------------------------------------------------------
// Which of the two words was given; the field offers `offered` first.
enum class Word { First, Second };
std::optional<Word> AskWord(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                            const std::string& first, const std::string& second, Word offered);

// One key whose upper-cased character is in `set`; Enter takes `current`. A key
// outside the set is shown in place and waits for another. Returns the character,
// also left in `current`.
std::optional<char> AskKey(LineRenderer& r, int x, int y, const std::string& prompt,
                           const std::string& set, char& current);
std::optional<char> AskKey(int x, int y, const std::string& prompt, const std::string& set,
                           char& current);

// Text mode: one key among `letters`; shows the current letter (0: none yet) or,
// when not shown, hides the cursor and echoes nothing.
struct LetterOptions {
    bool show = true;
    bool escAllowed = true;
    bool upper = true;  // keys upper-cased before they are matched
};
std::optional<char> AskLetter(int x, int y, const std::string& prompt, const std::string& letters,
                              char& current, const LetterOptions& options = {});

char YesNoLetter(bool yes);

// ---- Numbers ----------------------------------------------------------------
// On acceptance `text` receives the accepted text, so the next call offers it.
std::optional<int32_t> AskWhole(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                                std::string& text, int32_t min, int32_t max);
std::optional<int32_t> AskWhole(int x, int y, int width, const std::string& prompt,
                                std::string& text, int32_t min, int32_t max);
std::optional<double> AskReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                              std::string& text, double min, double max);
std::optional<double> AskReal(int x, int y, int width, const std::string& prompt,
                              std::string& text, double min, double max);
// Three comma-separated parts, an empty part counting as 0; no range.
using WholeTriple = std::array<int32_t, 3>;
std::optional<WholeTriple> AskWholeTriple(LineRenderer& r, int x, int y, int width,
                                          const std::string& prompt, std::string& text);
std::optional<Vec3> AskRealTriple(LineRenderer& r, int x, int y, int width,
                                  const std::string& prompt, std::string& text);
std::optional<Vec3> AskRealTriple(int x, int y, int width, const std::string& prompt,
                                  std::string& text);

// ---- Defaults that are current values ------------------------------------------
// The text a prompt offers for a current value, first brought inside [min, max]:
// the fewest significant digits that read back as exactly that value when they
// fit in `width` characters, else as many as fit (at least one).
std::string CurrentValueText(double value, int width, double min = -1e308, double max = 1e308);
// A real prompt whose default is `current`: it offers CurrentValueText and, when
// that text is accepted unchanged, yields the current value itself (inside the
// range), so Enter never rounds a stored value.
std::optional<double> AskCurrentReal(LineRenderer& r, int x, int y, int width,
                                     const std::string& prompt, double current, double min,
                                     double max);
// The same for three values offered as "x,y,z": each part accepted unchanged
// keeps its value; the parts share the field.
std::optional<Vec3> AskCurrentTriple(LineRenderer& r, int x, int y, int width,
                                     const std::string& prompt, const Vec3& current);
