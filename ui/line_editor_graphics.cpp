/*
 * Lets the line editor work in graphics mode, measuring positions in pixels. PlaceCursor only
 * records where and how the cursor is to appear; it is drawn while ReadKey waits.
 */
#include "ui/line_editor_graphics.h"

#include "platform/graph.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/ui_session.h"

void GraphicLineRenderer::Begin(int x, int y, const std::string& prompt, int width) {
    DrawText(x, y, prompt);
    fieldX_ = x + gr::TextWidth(prompt.size() > 79 ? prompt.substr(0, 79) : prompt);
    y_ = y;
    column_ = 1;
}

void GraphicLineRenderer::ShowField(const std::string& visible) { DrawText(fieldX_, y_, visible); }

void GraphicLineRenderer::PlaceCursor(int column, CursorStyle style) {
    column_ = column;
    style_ = style;
}

int GraphicLineRenderer::ReadKey() {
    if (style_ != CursorStyle::Hidden) {
        // Takes every character to be as wide as "A": at 8 pixels, column 4 lies 24 pixels into
        // the field.
        int x = fieldX_ + (column_ - 1) * gr::TextWidth("A");
        // Returns once a key is waiting, which ReadKeyCode then fetches.
        BlinkCursorUntilKey(x, y_, style_ != CursorStyle::Insert);
    }
    return ReadKeyCode();
}

void GraphicLineRenderer::End() {}

GraphicLineRenderer& GraphicRenderer() { return UiSession().graphicRenderer; }

void EditLineGraphic(int x, int y, int width, const std::string& prompt, std::string& text,
                     std::string& result, bool upper) {
    EditLineOn(GraphicRenderer(), x, y, width, prompt, text, result, upper);
}
