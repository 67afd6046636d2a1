/*
 * Runs an information prompt that asks for an item number, shows the item and asks again, until
 * Esc ends it at the prompt or at the key wait. The answer stays in the caller's text as the next
 * default.
 */
#include "graphics/info_loop.h"

#include <algorithm>
#include <cstdint>

#include "model/records.h"
#include "platform/keys.h"
#include "ui/evaluator.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

std::string ModelCountLine() {
    return "nn=" + std::to_string(Model().nodeCount) + " | ne=" +
           std::to_string(Model().elementCount) + "      ";
}

namespace {

// The previous answer, brought inside minimum..count when the items have
// changed since, so that Enter never meets a refused default.
void KeepInside(std::string& text, int minimum, int count) {
    if (text.empty()) return;
    const Evaluation<int32_t> e = EvalWhole(text);
    // Text that does not evaluate is left as it is, with no number to compare.
    if (!e.Ok()) return;
    const int32_t v = e.value;
    if (v < minimum) text = std::to_string(minimum);
    // With no items the minimum wins over the count: minimum 1, count 0 and an old answer of 7
    // give 1.
    if (v > count) text = std::to_string(std::max(minimum, count));
}

}  // namespace

void InfoLoop(const std::string& countLine, const std::string& prompt, int count,
              std::string& text, void (*show)(int), int askY, int minimum) {
    KeepInside(text, minimum, count);
    for (;;) {
        ActivateMessageWindow(true);
        DrawText(5, MessageRow(5), countLine);
        const std::optional<int32_t> k =
            AskWhole(GraphicRenderer(), 5, MessageRow(askY), 14, prompt, text, minimum, count);
        if (!k) return;
        show(*k);
        if (PromptAnyKey(false, "Press a key . . .") == Key::Esc) return;
    }
}
