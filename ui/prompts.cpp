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
    if (trimmed.empty()) return false;
    if (trimmed.find_first_of(" +*=<>[],;^|\"?\\") != std::string::npos) return false;
    size_t colon = trimmed.find(':');
    return colon == std::string::npos || colon == 1;
}

FileNameParts SplitFileName(const std::string& path) {
    FileNameParts parts;
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string rest = path.substr(nameStart);
    parts.dir = path.substr(0, nameStart);
    if (rest == "." || rest == "..") {  // a directory, not a name with an extension
        parts.dir = path + "/";
        return parts;
    }
    size_t dot = rest.rfind('.');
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
// accepted, trimmed name (name part upper-cased when asked), empty after Esc.
std::string AskName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                    std::string& text, std::string& output, bool upper, int maxLength = MaxEditLength) {
    for (;;) {
        std::string field = text, result;
        // Directory parts keep their case, so only the name part is upper-cased, after editing.
        EditLineOn(r, x, y, width, prompt, field, result, false, maxLength);
        if (EscPressed) {
            output = text;
            return "";
        }
        std::string name = Trim(field);
        if (!FileNameAcceptable(name)) continue;
        text = upper ? UpperNamePart(field) : field;
        return upper ? UpperNamePart(name) : name;
    }
}
}  // namespace

void AskFileName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                 std::string& text, std::string& output, bool dropExtension, bool upper, int maxLength) {
    std::string name = AskName(r, x, y, width, prompt, text, output, upper, maxLength);
    if (EscPressed) return;
    FileNameParts p = SplitFileName(name);
    output = p.dir + p.name + (dropExtension ? "" : p.ext);
}

void AskFileName(int x, int y, int width, const std::string& prompt, std::string& text,
                 std::string& output, bool dropExtension, bool upper, int maxLength) {
    AskFileName(TextRenderer(), x, y, width, prompt, text, output, dropExtension, upper, maxLength);
}

void AskDirectoryName(int x, int y, int width, const std::string& prompt, std::string& text,
                      std::string& output, bool upper) {
    AskFileName(x, y, width, prompt, text, output, false, upper, MaxPathEditLength);
}

void AskBareFileName(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                     std::string& text, std::string& output, bool dropExtension, bool upper) {
    std::string name = AskName(r, x, y, width, prompt, text, output, upper);
    if (EscPressed) return;
    FileNameParts p = SplitFileName(name);
    output = p.name + (dropExtension ? "" : p.ext);
}

void AskBareFileName(int x, int y, int width, const std::string& prompt, std::string& text,
                     std::string& output, bool dropExtension, bool upper) {
    AskBareFileName(TextRenderer(), x, y, width, prompt, text, output, dropExtension, upper);
}

// ---- Choices ----------------------------------------------------------------

bool AskWord(LineRenderer& r, int x, int y, int width, const std::string& prompt,
             const std::string& first, const std::string& second, bool offerFirst) {
    std::string field = offerFirst ? first : second, result;
    for (;;) {
        EditLineOn(r, x, y, width, prompt, field, result, true);
        if (EscPressed) return false;
        std::string word = UpperText(field);
        if (word == UpperText(first)) return true;
        if (word == UpperText(second)) return false;
    }
}

namespace {
int Upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

struct KeyChoice {
    std::string set;
    bool show = true;
    bool escAllowed = true;
    bool upper = true;
};

char RunKeyChoice(LineRenderer& r, int x, int y, const std::string& prompt, const KeyChoice& c,
                  char& current) {
    ClearEscPressed();
    r.Begin(x, y, prompt.substr(0, MaxEditLength), 1);
    for (;;) {
        if (c.show) r.ShowField(std::string(1, current ? current : ' '));
        r.PlaceCursor(1, c.show ? CursorStyle::Letter : CursorStyle::Hidden);
        int key = r.ReadKey();
        if (c.upper) key = Upper(key);
        if (key == Key::Esc && c.escAllowed) {
            MarkEscPressed();
            break;
        }
        if (Closing()) break;  // no Esc here: the caller takes the letter as it stands
        // Any other key replaces the shown letter; an extended key is no letter at
        // all (shown blank), so it never matches one of the set.
        if (key != Key::Enter) current = Key::IsCharacter(key) ? char(key) : 0;
        if (current != 0 && c.set.find(current) != std::string::npos) {
            if (c.show) r.ShowField(std::string(1, current));
            break;
        }
    }
    r.End();
    return current;
}
}  // namespace

char AskKey(LineRenderer& r, int x, int y, const std::string& prompt, const std::string& set,
            char& current) {
    return RunKeyChoice(r, x, y, prompt, KeyChoice{UpperText(set)}, current);
}

char AskKey(int x, int y, const std::string& prompt, const std::string& set, char& current) {
    return AskKey(TextRenderer(), x, y, prompt, set, current);
}

char AskLetter(int x, int y, const std::string& prompt, const std::string& letters, char& current,
               bool showLetter, bool escAllowed, bool upper) {
    return RunKeyChoice(TextRenderer(), x, y, prompt, KeyChoice{letters, showLetter, escAllowed, upper},
                        current);
}

char YesNoLetter(bool yes) { return yes ? 'Y' : 'N'; }

// ---- Numbers ----------------------------------------------------------------

namespace {
// Edits until `accept` takes the text or Esc; each attempt offers the caller's text.
template <typename Accept>
void AskNumbers(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                std::string& text, Accept accept) {
    for (;;) {
        std::string field = text, result;
        EditLineOn(r, x, y, width, prompt, field, result, false);
        if (EscPressed) return;
        if (accept(field)) {
            text = field;
            return;
        }
    }
}

// Evaluates the three parts of a triple, an empty part counting as 0; all or nothing.
template <typename T, typename Eval>
bool EvalTriple(const std::string& text, Eval eval, T& a, T& b, T& c) {
    std::string parts[3];
    SplitTriple(text, parts[0], parts[1], parts[2]);
    T v[3];
    for (int i = 0; i < 3; ++i) {
        EvalError e;
        v[i] = eval(parts[i].empty() ? std::string("0") : parts[i], e);
        if (e != EvalError::None) return false;
    }
    a = v[0], b = v[1], c = v[2];
    return true;
}
}  // namespace

void AskWhole(LineRenderer& r, int x, int y, int width, const std::string& prompt,
              std::string& text, int32_t min, int32_t max, int32_t& value) {
    AskNumbers(r, x, y, width, prompt, text, [&](const std::string& s) {
        EvalError e;
        int32_t v = EvalWhole(s, e);
        if (e != EvalError::None || v < min || v > max) return false;
        value = v;
        return true;
    });
}

void AskWhole(int x, int y, int width, const std::string& prompt, std::string& text,
              int32_t min, int32_t max, int32_t& value) {
    AskWhole(TextRenderer(), x, y, width, prompt, text, min, max, value);
}

void AskReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
             std::string& text, double min, double max, double& value) {
    AskNumbers(r, x, y, width, prompt, text, [&](const std::string& s) {
        EvalError e;
        double v = EvalReal(s, e);
        if (e != EvalError::None || !(v >= min && v <= max)) return false;
        value = v;
        return true;
    });
}

void AskReal(int x, int y, int width, const std::string& prompt, std::string& text,
             double min, double max, double& value) {
    AskReal(TextRenderer(), x, y, width, prompt, text, min, max, value);
}

void AskWholeTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                    std::string& text, int32_t& a, int32_t& b, int32_t& c) {
    AskNumbers(r, x, y, width, prompt, text,
               [&](const std::string& s) { return EvalTriple(s, EvalWhole, a, b, c); });
}

void AskRealTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                   std::string& text, double& a, double& b, double& c) {
    AskNumbers(r, x, y, width, prompt, text,
               [&](const std::string& s) { return EvalTriple(s, EvalReal, a, b, c); });
}

void AskRealTriple(int x, int y, int width, const std::string& prompt, std::string& text,
                   double& a, double& b, double& c) {
    AskRealTriple(TextRenderer(), x, y, width, prompt, text, a, b, c);
}

// ---- Defaults that are current values ------------------------------------------

namespace {
// %.*G with the exponent written short: 4E-4, 1E20.
std::string SignificantText(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    std::string s = buf;
    const size_t e = s.find('E');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    if (exponent.empty()) return mantissa;
    return mantissa + "E" + (negative ? "-" : "") + exponent;
}

double Inside(double v, double min, double max) {
    if (std::isnan(v)) return std::max(min, std::min(0.0, max));
    return std::max(min, std::min(v, max));
}

// Each part's offered text and the value it stands for.
struct Offered {
    std::string text;
    double value;
};

std::vector<Offered> OfferValues(const double* values, int count, int width, double min,
                                 double max) {
    std::vector<Offered> parts;
    for (int i = 0; i < count; ++i) parts.push_back({"", Inside(values[i], min, max)});
    // The fewest digits that read back exactly; while the field cannot hold
    // them, a part already cut gives up another digit, else the longest part.
    int exact[3] = {17, 17, 17};
    for (int i = 0; i < count; ++i)
        for (int d = 1; d <= 17; ++d)
            if (std::strtod(SignificantText(parts[size_t(i)].value, d).c_str(), nullptr) ==
                parts[size_t(i)].value) {
                exact[i] = d;
                break;
            }
    int digits[3] = {exact[0], exact[1], exact[2]};
    for (;;) {
        size_t length = size_t(count - 1);
        int pick = -1;
        auto better = [&](int i) {
            if (pick < 0) return true;
            const bool cut = digits[i] < exact[i], pickCut = digits[pick] < exact[pick];
            if (cut != pickCut) return cut;
            return parts[size_t(i)].text.size() > parts[size_t(pick)].text.size();
        };
        for (int i = 0; i < count; ++i) {
            parts[size_t(i)].text = SignificantText(parts[size_t(i)].value, digits[i]);
            length += parts[size_t(i)].text.size();
        }
        for (int i = 0; i < count; ++i)
            if (digits[i] > 1 && better(i)) pick = i;
        if (int(length) <= width || pick < 0) return parts;
        --digits[pick];
    }
}
}  // namespace

std::string CurrentValueText(double value, int width, double min, double max) {
    return OfferValues(&value, 1, width, min, max)[0].text;
}

void AskCurrentReal(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                    double current, double min, double max, double& value) {
    const Offered offered = OfferValues(&current, 1, width, min, max)[0];
    std::string text = offered.text;
    AskReal(r, x, y, width, prompt, text, min, max, value);
    if (!EscPressed && Trim(text) == offered.text) value = offered.value;
}

void AskCurrentTriple(LineRenderer& r, int x, int y, int width, const std::string& prompt,
                      const double current[3], double& a, double& b, double& c) {
    const std::vector<Offered> offered = OfferValues(current, 3, width, -1e308, 1e308);
    std::string text = offered[0].text + "," + offered[1].text + "," + offered[2].text;
    AskRealTriple(r, x, y, width, prompt, text, a, b, c);
    if (EscPressed) return;
    std::string parts[3];
    SplitTriple(text, parts[0], parts[1], parts[2]);
    double* out[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        if (Trim(parts[i]) == offered[size_t(i)].text) *out[i] = offered[size_t(i)].value;
}
