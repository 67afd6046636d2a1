#pragma once
// The graphics rendering of the line editor and the one-key prompts: pixel
// positions in the current viewport, text drawn on its bar, and the blinking
// bar cursor (a two-pixel line in insert mode, a block otherwise).
#include <string>

#include "ui/line_editor.h"

class GraphicLineRenderer : public LineRenderer {
public:
    void Begin(int x, int y, const std::string& prompt, int width) override;
    void ShowField(const std::string& visible) override;
    void PlaceCursor(int column, CursorStyle style) override;
    int ReadKey() override;
    void End() override;

private:
    int fieldX_ = 0, y_ = 0;
    int column_ = 1;
    CursorStyle style_ = CursorStyle::Insert;
};
GraphicLineRenderer& GraphicRenderer();

// The graphics-mode editor: (x, y) pixels in the current viewport.
void EditLineGraphic(int x, int y, int width, const std::string& prompt, std::string& text,
                     std::string& result, bool upper);
