/*
 * Runs editing commands that are described as data: it asks a range and values, checks the items,
 * applies them and asks again. RunRangePass drives the loop, BeginCommand and StartPass set up the
 * screen, and Work handles one accepted range. The callbacks of the RangePass hold what is
 * particular to a command, and the field helpers place their prompts in one column. Answer texts
 * are passed by reference and kept by the callers, so they outlive a single pass.
 */
#include "graphics/range_pass.h"

#include "graphics/graphics_session.h"
#include "graphics/info_loop.h"
#include "model/records.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"

namespace {

constexpr int LabelX = 5, FieldX = 70, FieldWidth = 14;

// Applies the items of an accepted range; false when the command ends.
bool Work(const RangePass& p, const Range& r) {
    // The whole range is checked before anything is applied: if the third of five items does not
    // fit, none of the five is changed, and true makes the caller ask again.
    if (p.fits)
        for (int32_t k = 1; k <= r.count; ++k)
            if (!p.fits(RangeItem(r, k))) return true;  // the pass opens again with the answers kept
    ShowProcessing();
    if (p.applyRange) {
        if (!p.applyRange(r)) return false;
    } else {
        // Items are counted from 1. When apply returns false at the third item, the first two stay
        // applied and `after` is not run.
        for (int32_t k = 1; k <= r.count; ++k)
            if (!p.apply(RangeItem(r, k))) return false;
    }
    if (p.after) p.after();
    return true;
}

std::string StatusLine(const RangePass& p) { return p.status ? p.status() : ModelCountLine(); }

}  // namespace

// Label 0 is on message row 20, label 2 on row 40.
int PassRow(int k) { return MessageRow(20 + 10 * k); }

void AutoLayers(const std::vector<Layer>& layers) {
    if (!Settings().autoId) return;
    for (Layer l : layers) SetLayer(l, true);
}

// The title and the processing note appear even when the command is not possible, but the layers
// are then left alone.
bool BeginCommand(const std::string& title, bool possible, const std::vector<Layer>& autoLayers,
                  const std::vector<Layer>& layers) {
    TitleMessageWindow(title);
    ShowProcessing();
    if (!possible) return false;
    AutoLayers(autoLayers);
    for (Layer l : layers) SetLayer(l, true);
    return true;
}

void StartPass(const std::vector<std::string>& labels) { StartPass(labels, ModelCountLine()); }

void StartPass(const std::vector<std::string>& labels, const std::string& status) {
    ActivateMessageWindow(true);
    DrawText(LabelX, MessageRow(5), status);
    for (size_t k = 0; k < labels.size(); ++k) DrawText(LabelX, PassRow(int(k)), labels[k]);
}

std::optional<int32_t> AskWholeField(int row, std::string& text, int32_t lo, int32_t hi) {
    return AskWhole(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi);
}

std::optional<double> AskRealField(int row, std::string& text, double lo, double hi) {
    return AskReal(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi);
}

std::optional<Range> AskRangeField(int row, std::string& text, int32_t max) {
    return AskRange(FieldX, row, FieldWidth, "", text, max);
}

// The node count is read at each call, so the highest accepted reference follows nodes added or
// removed between passes.
std::optional<Vec3> AskPointField(int row, std::string& text) {
    return AskPoint(FieldX, row, FieldWidth, "", text, 1, Model().nodeCount);
}

std::optional<RealPair> AskPairField(int row, std::string& text) {
    return AskRealPair(FieldX, row, FieldWidth, "", text);
}

std::optional<Vec3> AskTripleField(int row, std::string& text) {
    return AskRealTriple(GraphicRenderer(), FieldX, row, FieldWidth, "", text);
}

std::optional<char> AskYesNoField(int row, char& answer) {
    return AskKey(GraphicRenderer(), FieldX, row, "", "NY", answer);
}

// `items` must be set, and so must `apply` or `applyRange`. ValuesFirst also needs `askValues`,
// which it calls without a test; calling an empty std::function throws.
void RunRangePass(const RangePass& p) {
    if (!BeginCommand(p.title, p.items() > 0, p.autoLayers, p.layers)) return;
    std::string rangeText;
    if (p.order == PassOrder::RangeFirst) {
        // The count is asked again for each pass because applying items may change it; when it
        // drops to zero the command ends.
        while (p.items() > 0) {
            StartPass(p.labels, StatusLine(p));
            const std::optional<Range> r = AskRangeField(PassRow(0), rangeText, p.items());
            // The order of the tests is the order of the screen: range, then values if there are
            // any, then the work. A refusal at one step skips the later ones.
            if (!r || (p.askValues && !p.askValues()) || !Work(p, *r)) return;
        }
        return;
    }
    for (;;) {
        StartPass(p.labels, StatusLine(p));
        if (!p.askValues()) return;
        for (;;) {
            ActivateMessageWindow(false);
            // Written again for each range, since the work just done may have changed what it
            // reports.
            DrawText(LabelX, MessageRow(5), StatusLine(p));
            const std::optional<Range> r = AskRange(LabelX, MessageRow(100), FieldWidth, p.rangePrompt,
                                                    rangeText, p.items());
            if (!r) {
                // Otherwise the flag would still be set when the outer loop asks the values.
                ClearEscPressed();  // taken here: the values are asked again
                break;
            }
            // Leaves both loops, unlike Esc at the range, which only goes back to the values.
            if (!Work(p, *r)) return;
        }
    }
}
