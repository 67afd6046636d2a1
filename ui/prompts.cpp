/*
 * Asks for file names, words, letters and numbers and turns what is typed into checked answers.
 * The name and number prompts edit a copy of the caller's text, test it and go round again until
 * it passes or Esc ends them, so that text changes only on acceptance; AskName and AskNumbers hold
 * these loops. RunKeyChoice loops over single keys instead and writes each try straight into the
 * caller's letter. The current-value prompts sit on top: they format a stored number to fit the
 * field, then swap the stored number back in when its text returns unchanged.
 */
#include "ui/prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/close_request.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/evaluator.h"
#include "ui/flags.h"

// ---- File names -------------------------------------------------------------

bool FileNameAcceptable(const std::string& trimmed) {
    // Expects the ends already trimmed, because a blank anywhere in the name is refused below.
    if (trimmed.empty()) return false;
    if (trimmed.find_first_of(" +*=<>[],;^|\"?\\") != std::string::npos) return false;
    size_t colon = trimmed.find(':');
    return colon == std::string::npos || colon == 1;
}

// "a.b/c.txt" gives "a.b/", "c" and ".txt": the dot is sought only after the last slash, so one in
// a directory name starts no extension.
FileNameParts SplitFileName(const std::string& path) {
    FileNameParts parts;
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string rest = path.substr(nameStart);
    parts.dir = path.substr(0, nameStart);
    // Without this case ".." would split into name "." and extension ".", and dropping the
    // extension would turn it into another directory. "docs/.." gives the directory "docs/../"
    // with name and extension empty.
    if (rest == "." || rest == "..") {  // a directory, not a name with an extension
        parts.dir = path + "/";
        return parts;
    }
    size_t dot = rest.rfind('.');
    // With no dot, `dot` is npos and substr takes the whole rest as the name.
    parts.name = rest.substr(0, dot);
    if (dot != std::string::npos) parts.ext = rest.substr(dot);
    return parts;
}

std::string UpperNamePart(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + UpperText(path.substr(nameStart));
}

namespace {
// One file name prompt: loops until a name is accepted or Esc. Returns the
// accepted, trimmed name (name part upper-cased when asked).
std::optional<std::string> AskName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                                   std::string& text, bool upper, int maxLength) {
    for (;;) {
        // A fresh copy on each pass: a refused entry is dropped and the caller's default comes
        // back, and Esc leaves `text` untouched.
        std::string field = text, result;
        // Directory parts keep their case, so only the name part is upper-cased, after editing.
        EditLineOn(r, x, y, width, prompt, field, result, false, maxLength);
        if (EscPressed) return std::nullopt;
        std::string name = Trim(field);
        if (!FileNameAcceptable(name)) continue;
        // The caller gets the field with its outer blanks, while the answer is built from the
        // trimmed name.
        text = upper ? UpperNamePart(field) : field;
        return upper ? UpperNamePart(name) : name;
    }
}

// The accepted name rebuilt from its parts, the directory when kept.
std::optional<std::string> AskParts(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                                    std::string& text, const FileNameOptions& options, bool keepDir) {
    const auto name = AskName(r, x, y, width, prompt, text, options.upper, options.maxLength);
    if (!name) return std::nullopt;
    FileNameParts p = SplitFileName(*name);
    // Only the answer loses the directory or extension; `text` has already received the full
    // entry, so the next prompt can offer it again.
    return (keepDir ? p.dir : "") + p.name + (options.dropExtension ? "" : p.ext);
}
}  // namespace

std::optional<std::string> AskFileName(LineRenderer& r, int x, int y, int width,
                                       const std::string& prompt, std::string& text,
                                       const FileNameOptions& options) {
    return AskParts(r, x, y, width, prompt, text, options, true);
}

std::optional<std::string> AskFileName(int x, int y, int width, const std::string& prompt,
                                       std::string& text, const FileNameOptions& options) {
    return AskFileName(TextRenderer(), x, y, width, prompt, text, options);
}

std::optional<std::string> AskDirectoryName(int x, int y, int width, const std::string& prompt,
                                            std::string& text, bool upper) {
    // dropExtension stays false, so a directory such as "data.old" keeps its full name.
    return AskFileName(x, y, width, prompt, text, {.upper = upper, .maxLength = MaxPathEditLength});
}

std::optional<std::string> AskBareFileName(int x, int y, int width, const std::string& prompt,
                                           std::string& text, const FileNameOptions& options) {
    return AskParts(TextRenderer(), x, y, width, prompt, text, options, false);
}

// ---- Choices ----------------------------------------------------------------

std::optional<Word> AskWord(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                            const std::string& first, const std::string& second, Word offered) {
    // Set once, outside the loop, so a word that matches neither choice stays in the field for the
    // next edit.
    std::string field = offered == Word::First ? first : second, result;
    for (;;) {
        EditLineOn(r, x, y, width, prompt, field, result, true);
        if (EscPressed) return std::nullopt;
        std::string word = UpperText(field);
        // Both sides are upper-cased, so case does not matter; if the two words differ only in
        // case, First wins.
        if (word == UpperText(first)) return Word::First;
        if (word == UpperText(second)) return Word::Second;
    }
}

namespace {
// Shifts only a to z, so 'a' (97) becomes 'A' (65); every other key code passes unchanged.
int Upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// Shared loop of AskKey and AskLetter. `current` is the caller's own variable and is overwritten
// by each try, so after Esc it may hold a refused letter or 0 rather than the starting value. With
// c.upper set, `set` must hold capitals, or a typed letter cannot match.
std::optional<char> RunKeyChoice(LineRenderer& r, int x, int y, const std::string& prompt,
                                 const std::string& set, const LetterOptions& c, char& current) {
    // Clears what an earlier prompt may have left, so that the flag afterwards tells about this
    // one.
    ClearEscPressed();
    bool escaped = false;
    r.Begin(x, y, prompt.substr(0, MaxEditLength), 1);
    for (;;) {
        if (c.show) r.ShowField(std::string(1, current ? current : ' '));
        r.PlaceCursor(1, c.show ? CursorStyle::Letter : CursorStyle::Hidden);
        int key = r.ReadKey();
        // Upper-casing comes before the tests below, so both the shown and the returned letter are
        // capitals.
        if (c.upper) key = Upper(key);
        if (key == Key::Esc && c.escAllowed) {
            MarkEscPressed();
            // Leaves by a flag instead of returning here, so that r.End() still closes what
            // r.Begin() opened.
            escaped = true;
            break;
        }
        // Tested before the key is stored, so `current` keeps its earlier value. That may be 0 or
        // a letter outside the set, so callers cannot count on a member of the set when the
        // program is closing.
        if (Closing()) break;  // no Esc here: the caller takes the letter as it stands
        // Any other key replaces the shown letter; an extended key is no letter at
        // all (shown blank), so it never matches one of the set.
        if (key != Key::Enter) current = Key::IsCharacter(key) ? char(key) : 0;
        // Enter passes through this test too: it ends the prompt only if the current letter is in
        // the set, and with no letter yet (0) the loop goes on.
        if (current != 0 && set.find(current) != std::string::npos) {
            // The redraw at the top of the loop is not reached again, so the accepted letter is
            // shown here.
            if (c.show) r.ShowField(std::string(1, current));
            break;
        }
    }
    r.End();
    if (escaped) return std::nullopt;
    return current;
}
}  // namespace

std::optional<char> AskKey(LineRenderer& r, int x, int y, const std::string& prompt,
                           const std::string& set, char& current) {
    // The default options upper-case each key, so the set must be upper-cased as well to match.
    return RunKeyChoice(r, x, y, prompt, UpperText(set), LetterOptions{}, current);
}

std::optional<char> AskKey(int x, int y, const std::string& prompt, const std::string& set,
                           char& current) {
    return AskKey(TextRenderer(), x, y, prompt, set, current);
}

std::optional<char> AskLetter(int x, int y, const std::string& prompt, const std::string& letters,
                              char& current, const LetterOptions& options) {
    // Unlike AskKey, this passes the letters as given: with options.upper they must be capitals
    // already.
    return RunKeyChoice(TextRenderer(), x, y, prompt, letters, options, current);
}

// Capitals, so the result can serve as the starting letter of a prompt that upper-cases its keys.
char YesNoLetter(bool yes) { return yes ? 'Y' : 'N'; }

// ---- Numbers ----------------------------------------------------------------

namespace {
// Edits until `accept` gives an answer for the text or Esc; each attempt offers the caller's text.
template <typename Accept>
auto AskNumbers(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                std::string& text, Accept accept) -> decltype(accept(text)) {
    for (;;) {
        std::string field = text, result;
        EditLineOn(r, x, y, width, prompt, field, result, false);
        if (EscPressed) return std::nullopt;
        // Tests whether there is an answer, not its value, so an accepted 0 ends the loop.
        if (auto answer = accept(field)) {
            text = field;
            return answer;
        }
    }
}

// Evaluates the three parts of a triple, an empty part counting as 0; all or nothing.
template <typename T, typename Triple, typename Eval>
std::optional<Triple> EvalTriple(const std::string& text, Eval eval) {
    std::string parts[3];
    SplitTriple(text, parts[0], parts[1], parts[2]);
    Triple v{};
    for (int i = 0; i < 3; ++i) {
        // "1,,3" becomes 1, 0, 3: the empty part is evaluated as "0" and needs no separate path.
        // One part that fails refuses the whole triple.
        const Evaluation<T> e = eval(parts[i].empty() ? std::string("0") : parts[i]);
        if (!e.Ok()) return std::nullopt;
        v[i] = e.value;
    }
    return v;
}
}  // namespace

std::optional<int32_t> AskWhole(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                                std::string& text, int32_t min, int32_t max) {
    return AskNumbers(r, x, y, width, prompt, text, [&](const std::string& s) -> std::optional<int32_t> {
        const Evaluation<int32_t> e = EvalWhole(s);
        // Both limits are included. A value out of range is treated like text that does not
        // evaluate, so the field opens again; with min above max only Esc could end the prompt.
        if (!e.Ok() || e.value < min || e.value > max) return std::nullopt;
        return e.value;
    });
}

std::optional<int32_t> AskWhole(int x, int y, int width, const std::string& prompt,
                                std::string& text, int32_t min, int32_t max) {
    return AskWhole(TextRenderer(), x, y, width, prompt, text, min, max);
}

std::optional<double> AskReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                              std::string& text, double min, double max) {
    return AskNumbers(r, x, y, width, prompt, text, [&](const std::string& s) -> std::optional<double> {
        const Evaluation<double> e = EvalReal(s);
        // Written as a negated "inside" test so that NaN is refused: its comparisons are all
        // false, and testing for below min or above max would let it through.
        if (!e.Ok() || !(e.value >= min && e.value <= max)) return std::nullopt;
        return e.value;
    });
}

std::optional<double> AskReal(int x, int y, int width, const std::string& prompt,
                              std::string& text, double min, double max) {
    return AskReal(TextRenderer(), x, y, width, prompt, text, min, max);
}

std::optional<WholeTriple> AskWholeTriple(LineRenderer& r, int x, int y, int width,
                                          const std::string& prompt, std::string& text) {
    // The value and triple types are named because neither can be deduced from the arguments.
    return AskNumbers(r, x, y, width, prompt, text,
                      [](const std::string& s) { return EvalTriple<int32_t, WholeTriple>(s, EvalWhole); });
}

std::optional<Vec3> AskRealTriple(LineRenderer& r, int x, int y, int width,
                                  const std::string& prompt, std::string& text) {
    return AskNumbers(r, x, y, width, prompt, text,
                      [](const std::string& s) { return EvalTriple<double, Vec3>(s, EvalReal); });
}

std::optional<Vec3> AskRealTriple(int x, int y, int width, const std::string& prompt,
                                  std::string& text) {
    return AskRealTriple(TextRenderer(), x, y, width, prompt, text);
}

// ---- Defaults that are current values ------------------------------------------

namespace {
// %.*G with the exponent written short: 4E-4, 1E20.
std::string SignificantText(double v, int digits) {
    char buf[64];
    // %G turns to an exponent when the digits cannot reach the units: 1234 with two digits prints
    // 1.2E+03, shortened below to 1.2E3.
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    std::string s = buf;
    const size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
    const bool negative = exponent[0] == '-';
    // Strips the sign and leading zeros only: "+20" becomes "20" and "-04" becomes "4", which is
    // why the minus was noted first.
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    if (exponent.empty()) return mantissa;
    return mantissa + "E" + (negative ? "-" : "") + exponent;
}

double Inside(double v, double min, double max) {
    // NaN becomes 0, or the limit nearest to 0. Left to the line below it would come out as min,
    // because comparisons with NaN are false.
    if (std::isnan(v)) return std::max(min, std::min(0.0, max));
    return std::max(min, std::min(v, max));
}

// Each part's offered text and the value it stands for.
struct Offered {
    std::string text;
    double value;
};

// Takes at most three values, the size of the digit arrays. Each returned value keeps full
// precision even where its text was cut, which lets callers restore it.
std::vector<Offered> OfferValues(const double* values, int count, int width, double min,
                                 double max) {
    std::vector<Offered> parts;
    for (int i = 0; i < count; ++i) parts.push_back({"", Inside(values[i], min, max)});
    // The fewest digits that read back exactly; while the field cannot hold
    // them, a part already cut gives up another digit, else the longest part.
    int exact[3] = {17, 17, 17};
    // Tries 1 digit upwards: 0.1 is exact with one, 1/3 needs 16. 17 digits are enough for any
    // finite double, hence the starting value.
    for (int i = 0; i < count; ++i)
        for (int d = 1; d <= 17; ++d)
            if (std::strtod(SignificantText(parts[size_t(i)].value, d).c_str(), nullptr) ==
                parts[size_t(i)].value) {
                exact[i] = d;
                break;
            }
    int digits[3] = {exact[0], exact[1], exact[2]};
    for (;;) {
        // Starts with the commas between the parts: 2 for a triple, 0 for a single value.
        size_t length = size_t(count - 1);
        int pick = -1;
        auto better = [&](int i) {
            if (pick < 0) return true;
            const bool cut = digits[i] < exact[i], pickCut = digits[pick] < exact[pick];
            // Cutting goes on in a part that is already inexact, so the others stay exact as long
            // as possible. Three times 1/3 takes 56 characters; for a width of 45 the first part
            // alone drops from 16 digits to 5, giving 0.33333.
            if (cut != pickCut) return cut;
            return parts[size_t(i)].text.size() > parts[size_t(pick)].text.size();
        };
        for (int i = 0; i < count; ++i) {
            parts[size_t(i)].text = SignificantText(parts[size_t(i)].value, digits[i]);
            length += parts[size_t(i)].text.size();
        }
        // Runs after all texts are rebuilt, because `better` compares their lengths. Parts down to
        // one digit are passed over, and equal lengths keep the earlier part.
        for (int i = 0; i < count; ++i)
            if (digits[i] > 1 && better(i)) pick = i;
        // With no part left to cut the texts are returned even if they are wider than the field.
        if (int(length) <= width || pick < 0) return parts;
        --digits[pick];
    }
}
}  // namespace

std::string CurrentValueText(double value, int width, double min, double max) {
    return OfferValues(&value, 1, width, min, max)[0].text;
}

std::optional<double> AskCurrentReal(LineRenderer& r, int x, int y, int width,
                                     const std::string& prompt, double current, double min,
                                     double max) {
    const Offered offered = OfferValues(&current, 1, width, min, max)[0];
    std::string text = offered.text;
    const std::optional<double> value = AskReal(r, x, y, width, prompt, text, min, max);
    // AskReal has put the accepted entry into `text`. With width 6, 1/3 is offered as 0.3333;
    // accepting that yields the full 1/3, while any other text yields its evaluated value. Blanks
    // around the text do not count as a change.
    if (value && Trim(text) == offered.text) return offered.value;
    return value;
}

std::optional<Vec3> AskCurrentTriple(LineRenderer& r, int x, int y, int width,
                                     const std::string& prompt, const Vec3& current) {
    const double values3[3] = {current.x, current.y, current.z};
    // The wide limits set no real range but turn an infinity into a finite number that can be
    // printed and read back.
    const std::vector<Offered> offered = OfferValues(values3, 3, width, -1e308, 1e308);
    std::string text = offered[0].text + "," + offered[1].text + "," + offered[2].text;
    std::optional<Vec3> values = AskRealTriple(r, x, y, width, prompt, text);
    if (!values) return std::nullopt;
    std::string parts[3];
    SplitTriple(text, parts[0], parts[1], parts[2]);
    // Compared part by part, so typing a new y leaves x and z at their stored values although
    // their shown texts may be rounded.
    for (size_t i = 0; i < 3; ++i)
        if (Trim(parts[i]) == offered[i].text) (*values)[i] = offered[i].value;
    return values;
}
