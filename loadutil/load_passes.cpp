// The value pass and the node or element pass of the load commands.
#include "loadutil/load_commands.h"

#include "graphics/graphics_session.h"
#include "model/records.h"
#include "graphics/edit_prompts.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

std::string StatusLine(const PassCommand& c) {
    const int items = c.nodes ? Model().nodeCount : Model().elementCount;
    return std::string(c.nodes ? "nn=" : "ne=") + WholeToText(items) + c.counterLabel +
           WholeToText(*c.counter) + Blanks(10);
}

// Clears the message window and draws the status line, heading and labels.
void BeginValuePass(const PassCommand& c) {
    ActivateMessageWindow(true);
    DrawText(5, MessageRow(5), StatusLine(c));
    DrawText(5, MessageRow(20), c.heading);
    for (size_t i = 0; i < c.labels.size(); ++i) DrawText(5, MessageRow(30 + 10 * int(i)), c.labels[i]);
}

// Ranges until Esc, which is taken here so that the values are asked again.
void RangePasses(const PassCommand& c, int items, std::string& rangeText) {
    for (;;) {
        ActivateMessageWindow(false);
        DrawText(5, MessageRow(5), StatusLine(c));
        const std::optional<Range> r = AskRange(5, MessageRow(100), 14, c.nodes ? "Nodes > " : "Elems > ", rangeText, items);
        if (!r) {
            ClearEscPressed();
            return;
        }
        ShowProcessing();
        for (int32_t k = 1; k <= r->count; ++k) c.apply(RangeItem(*r, k));
        ClearPromptLine();
    }
}

}  // namespace

bool AskRealColumn(std::vector<std::string>& texts, std::vector<double>& values, double low,
                   double high) {
    values.assign(texts.size(), 0.0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!Answered(AskReal(GraphicRenderer(), 70, MessageRow(30 + 10 * int(i)), 14, "", texts[i], low, high),
                      values[i]))
            return false;
    }
    return true;
}

PassCommand MakePassCommand(const char* title, const char* heading, Layer layer, bool nodes,
                            const char* counterLabel, const int16_t& counter,
                            const std::vector<std::string>& labels) {
    PassCommand c;
    c.title = title;
    c.heading = heading;
    c.layer = layer;
    c.nodes = nodes;
    c.counterLabel = counterLabel;
    c.counter = &counter;
    c.labels = labels;
    return c;
}

void RunPassCommand(const PassCommand& c) {
    TitleMessageWindow(c.title);
    ShowProcessing();
    const int items = c.nodes ? Model().nodeCount : Model().elementCount;
    if (items <= 0) return;
    if (Settings().autoId) SetLayer(c.nodes ? Layer::NodeNumbers : Layer::ElementNumbers, true);
    SetLayer(c.layer, true);
    std::string rangeText;
    for (;;) {
        BeginValuePass(c);
        if (!c.askValues()) return;
        RangePasses(c, items, rangeText);
    }
}
