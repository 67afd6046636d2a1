#include "graphics/info_loop.h"

#include <cstdint>

#include "model/records.h"
#include "platform/keys.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

std::string ModelCountLine() {
    return "nn=" + std::to_string(Model().nodeCount) + " | ne=" +
           std::to_string(Model().elementCount) + "      ";
}

void InfoLoop(const std::string& countLine, const std::string& prompt, int count,
              std::string& text, void (*show)(int), int askY, int minimum) {
    for (;;) {
        ActivateMessageWindow(true);
        DrawText(5, MessageRow(5), countLine);
        int32_t k = 0;
        AskWhole(GraphicRenderer(), 5, MessageRow(askY), 14, prompt, text, minimum, count, k);
        if (EscPressed) return;
        show(k);
        if (PromptAnyKey(false, "Press a key . . .") == Key::Esc) return;
    }
}
