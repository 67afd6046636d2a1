#pragma once
// Typed prompts on the line editor: file names, a two-word choice, one-key choices,
// and the numeric prompts that pass their text through the evaluator. Each prompt
// loops until its input is accepted or Esc is pressed (EscPressed set; callers test
// it). Invalid input is never reported: the field opens again with the default.
// Every prompt takes a LineRenderer (graphics callers pass theirs); the forms
// without one use the text screen.
#include <cstdint>
#include <string>
#include "ui/line_editor.h"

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

// `text` brings the default; on acceptance it receives the text as typed and
// `output` the name rebuilt as directory + name (+ extension unless dropped).
// On Esc `output` is the default text. A field whose default may be a long path
// takes a longer `maxLength`, so the default is never cut into another name.
void AskFileName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                 std::string& text, std::string& output, bool dropExtension, bool upper,
                 int maxLength = MaxEditLength);
void AskFileName(int x, int y, int width, const std::string& prompt,
                 std::string& text, std::string& output, bool dropExtension, bool upper,
                 int maxLength = MaxEditLength);
// A directory: the file name rules, upper-casing the last part when asked, the
// extension kept, and as long as the platform's paths rather than 79 characters.
void AskDirectoryName(int x, int y, int width, const std::string& prompt, std::string& text,
                      std::string& output, bool upper);
// The same, the directory always dropped.
void AskBareFileName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                     std::string& text, std::string& output, bool dropExtension, bool upper);
void AskBareFileName(int x, int y, int width, const std::string& prompt,
                     std::string& text, std::string& output, bool dropExtension, bool upper);

// ---- Choices ----------------------------------------------------------------
// True when the first word was given; the field offers the first or second word.
bool AskWord(LineRenderer& r, int x, int y, int width, const std::string& prompt,
             const std::string& first, const std::string& second, bool offerFirst);

// One key whose upper-cased character is in `set`; Enter takes `current`. A key
// outside the set is shown in place and waits for another. Returns the character,
// also left in `current`.
char AskKey(LineRenderer& r, int x, int y, const std::string& prompt, const std::string& set,
            char& current);
char AskKey(int x, int y, const std::string& prompt, const std::string& set, char& current);

// Text mode: one key among `letters`; shows the current letter (0: none yet) or,
// when not shown, hides the cursor and echoes nothing.
char AskLetter(int x, int y, const std::string& prompt, const std::string& letters, char& current,
               bool showLetter, bool escAllowed, bool upper);

char YesNoLetter(bool yes);

// ---- Numbers ----------------------------------------------------------------
// On acceptance `text` receives the accepted text, so the next call offers it.
void AskWhole(LineRenderer& r, int x, int y, int width, const std::string& prompt,
              std::string& text, int32_t min, int32_t max, int32_t& value);
void AskWhole(int x, int y, int width, const std::string& prompt, std::string& text,
              int32_t min, int32_t max, int32_t& value);
void AskReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
             std::string& text, double min, double max, double& value);
void AskReal(int x, int y, int width, const std::string& prompt, std::string& text,
             double min, double max, double& value);
// Three comma-separated parts, an empty part counting as 0; no range.
void AskWholeTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                    std::string& text, int32_t& a, int32_t& b, int32_t& c);
void AskRealTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                   std::string& text, double& a, double& b, double& c);
void AskRealTriple(int x, int y, int width, const std::string& prompt, std::string& text,
                   double& a, double& b, double& c);

// ---- Defaults that are current values ------------------------------------------
// The text a prompt offers for a current value, first brought inside [min, max]:
// the fewest significant digits that read back as exactly that value when they
// fit in `width` characters, else as many as fit (at least one).
std::string CurrentValueText(double value, int width, double min = -1e308, double max = 1e308);
// A real prompt whose default is `current`: it offers CurrentValueText and, when
// that text is accepted unchanged, yields the current value itself (inside the
// range), so Enter never rounds a stored value.
void AskCurrentReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                    double current, double min, double max, double& value);
// The same for three values offered as "x,y,z": each part accepted unchanged
// keeps its value; the parts share the field.
void AskCurrentTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                      const double current[3], double& a, double& b, double& c);
