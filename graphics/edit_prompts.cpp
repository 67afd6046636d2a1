// The range, point and pair prompts of the editing commands.
#include "graphics/edit_prompts.h"

#include <string>

#include "graphics/view_prompt.h"
#include "ui/line_editor_graphics.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/close_request.h"
#include "ui/console.h"
#include "ui/evaluator.h"
#include "ui/flags.h"
#include "ui/line_editor.h"
#include "ui/prompts.h"

// k counts from 1: start 10 and step -3 give 10, 7, 4 for k = 1, 2, 3.
int32_t RangeItem(const Range& r, int32_t k) { return r.start + (k - 1) * r.step; }

// Writes r only on acceptance. End and step both 0 mean the single number start, with a count of
// 1.
bool AcceptRange(int32_t start, int32_t end, int32_t step, int32_t max, Range& r) {
    if (start < 1 || start > max) return false;
    // Taken in 64 bits because end has not been checked yet and the difference could overflow 32
    // bits.
    const int64_t span = int64_t(end) - start;
    if (end == 0 && step == 0) {
        r = Range{start, end, step, 1};
        return true;
    }
    if (end < 1 || end > max) return false;
    // The span must hold at least one whole step in the step's direction, which also refuses a
    // zero step and an end equal to start.
    const bool ascending = step > 0 && span >= step;
    const bool descending = step < 0 && span <= step;
    if (!ascending && !descending) return false;
    // The division drops a partial last step: 3 to 10 by 3 has span 7 and count 3, giving 3, 6, 9.
    r = Range{start, end, step, int32_t(span / step + 1)};
    return true;
}

std::optional<Range> AskRange(int x, int y, int width, const std::string& prompt,
                              std::string& text, int32_t max) {
    for (;;) {
        // A refused range opens the field again with the last accepted text.
        std::string attempt = text;
        const std::optional<WholeTriple> t = AskWholeTriple(GraphicRenderer(), x, y, width, prompt, attempt);
        if (!t) return std::nullopt;
        Range r;
        if (AcceptRange((*t)[0], (*t)[1], (*t)[2], max, r)) {
            text = attempt;
            return r;
        }
    }
}

namespace {

// A plain decimal whole number: optional sign and digits only.
bool PlainWhole(const std::string& s, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Checked at each digit so that a long string cannot overflow v. 2147483648 passes here
        // because with a minus sign it is the lowest int32_t; without one the check after the loop
        // refuses it.
        if (v > 2147483648LL) return false;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL) return false;
    value = int32_t(v);
    return true;
}

// An empty part counts as 0. The value is stored even when evaluation fails, so callers read into
// temporaries and copy them only after success.
bool EvalPart(const std::string& part, double& value) {
    const Evaluation<double> e = EvalReal(part.empty() ? "0" : part);
    value = e.value;
    return e.Ok();
}

}  // namespace

// A leading N settles the form: "N5+1" is refused, not tried as an expression. p changes only on
// success.
bool ParsePoint(const std::string& text, int32_t lowest, int32_t highest, Vec3& p) {
    if (!text.empty() && (text[0] == 'N' || text[0] == 'n')) {
        int32_t k = 0;
        if (!PlainWhole(text.substr(1), k) || k < lowest || k > highest) return false;
        // The caller's limits need not match the model, so the number is checked again before it
        // indexes the node table, and the slot must hold a node.
        if (k < 1 || k > Model().nodeCount || k > MaxNodes || !Model().nodes[k]) return false;
        p = NodePosition(k);
        return true;
    }
    std::string a, b, c;
    SplitTriple(text, a, b, c);
    Vec3 q;
    if (!EvalPart(a, q.x) || !EvalPart(b, q.y) || !EvalPart(c, q.z)) return false;
    p = q;
    return true;
}

std::optional<Vec3> AskPoint(int x, int y, int width, const std::string& prompt,
                             std::string& text, int32_t lowest, int32_t highest) {
    for (;;) {
        // The edit works on a copy, so Esc or a refused entry leaves the caller's text, the next
        // default, as it was.
        std::string attempt = text, result;
        EditLineOn(GraphicRenderer(), x, y, width, prompt, attempt, result, false);
        if (EscPressed) return std::nullopt;
        Vec3 p;
        if (ParsePoint(result, lowest, highest, p)) {
            text = result;
            return p;
        }
    }
}

// Evaluates both parts before storing either, so a bad second part leaves a and b untouched.
bool ParseRealPair(const std::string& text, double& a, double& b) {
    std::string first, rest;
    SplitAtComma(text, first, rest);
    double u = 0, v = 0;
    if (!EvalPart(first, u) || !EvalPart(rest, v)) return false;
    a = u;
    b = v;
    return true;
}

std::optional<RealPair> AskRealPair(int x, int y, int width, const std::string& prompt,
                                    std::string& text) {
    for (;;) {
        std::string attempt = text, result;
        EditLineOn(GraphicRenderer(), x, y, width, prompt, attempt, result, false);
        if (EscPressed) return std::nullopt;
        RealPair p;
        if (ParseRealPair(result, p[0], p[1])) {
            text = result;
            return p;
        }
    }
}

void ShowProgressLine(int row, const std::string& text) {
    WriteAt(5, row, text);
    // Clears from the column after the text, so a shorter message leaves no tail of a longer one.
    ClearToEol(5 + int(text.size()), row);
    CurrentBackend().Present();
}

void AskToSave(const std::string& question, const std::function<bool()>& write) {
    const CloseHold hold;  // closing the window asks this too; the edits are not dropped unasked
    for (;;) {
        ClearTextScreen();
        // Reset in each round, so a retry after a failed write offers Y again.
        char answer = 'Y';
        const std::optional<char> key = AskKey(5, 22, question, "YN", answer);
        if (!key || *key == 'N') return;
        // Cleared just before writing, since an error flag left from earlier would make a
        // successful write look failed and ask again.
        ClearErrorShown();
        if (write() && !ErrorShown) return;
    }
}
