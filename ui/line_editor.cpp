/*
 * Runs one edit of a single line, from showing the prompt to Enter or Esc. EditLineOn owns the
 * loop: it draws the field when needed, places the cursor, takes a key from the renderer and
 * passes it to a LineEditor, which changes the buffer and answers whether to go on. The editor
 * holds a cursor in the buffer and a column in the field, and the scroll position is derived from
 * the two. Key handlers may push both out of range, since Bound repairs them before the next
 * drawing.
 */
#include "ui/line_editor.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/ui_session.h"

// The members are set in the order they are declared, so maxLength_ is ready when the text is cut
// to it, and initial_ keeps the cut text for Ctrl-PgUp.
LineEditor::LineEditor(const std::string& text, int width, bool upper, int maxLength)
    : maxLength_(std::max(maxLength, 1)),
      buffer_(text.substr(0, size_t(maxLength_))),
      initial_(buffer_),
      width_(std::max(width, 1)),
      upper_(upper) {
    Bound();
}

// The cursor is bounded first because the column depends on it. Keeping column_ at or below index_
// holds ViewStart() at 1 or more. With 25 characters in a field of 10, End gives index 26 and
// column 10, so the view starts at character 17.
void LineEditor::Bound() {
    int len = int(buffer_.size());
    index_ = std::clamp(index_, 1, len + 1);
    column_ = std::clamp(column_, 1, width_);
    column_ = std::min(column_, index_);
}

std::string LineEditor::Visible() const {
    // The start is at most the buffer's length, which substr accepts; it then yields an empty
    // string that is padded with blanks.
    std::string shown = buffer_.substr(size_t(ViewStart() - 1), size_t(width_));
    shown.resize(size_t(width_), ' ');
    return shown;
}

void LineEditor::Type(char c) {
    if (upper_ && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    size_t at = size_t(index_ - 1);
    if (insert_) {
        // With the cursor behind the last character of a full buffer nothing is inserted.
        if (at < size_t(maxLength_)) {
            buffer_.insert(at, 1, c);
            if (buffer_.size() > size_t(maxLength_)) buffer_.resize(size_t(maxLength_));  // last one pushed out
        }
    } else if (at < buffer_.size()) {
        buffer_[at] = c;
    } else if (buffer_.size() < size_t(maxLength_)) {
        buffer_ += c;
    }
    // Moves on even if no character was stored; Bound, called at the end of Key, pulls the cursor
    // back.
    ++index_;
    ++column_;
}

void LineEditor::Backspace() {
    if (index_ <= 1) return;
    buffer_.erase(size_t(index_ - 2), 1);
    if (index_ == column_) --column_;  // an unscrolled view moves; a scrolled one shifts
    --index_;
}

EditAction LineEditor::Key(int code) {
    // A printable first key replaces the default text, while any other first key keeps it for
    // editing.
    bool first = firstKey_;
    firstKey_ = false;
    // Printable ASCII and the CP437 characters from 128 up; 127 is Ctrl-Backspace.
    if ((code >= 32 && code <= 126) || (code >= 128 && code <= 255)) {
        if (first) buffer_.clear();
        Type(char(code));
    } else {
        switch (code) {
            case Key::Backspace:
            case Key::CtrlBackspace: Backspace(); break;
            case Key::Del:
                // Behind the last character there is nothing to delete.
                if (index_ <= int(buffer_.size())) buffer_.erase(size_t(index_ - 1), 1);
                break;
            case Key::Left: --index_; --column_; break;
            case Key::Right: ++index_; ++column_; break;
            case Key::Home: index_ = column_ = 1; break;
            // Asks for the rightmost column; Bound lowers it for short text, so "abc" in a field
            // of 10 ends at index 4, column 4.
            case Key::End: index_ = int(buffer_.size()) + 1; column_ = width_; break;
            case Key::Ins: insert_ = !insert_; break;
            case Key::CtrlEnd: buffer_.erase(size_t(index_ - 1)); break;
            case Key::CtrlHome: buffer_.erase(0, size_t(index_ - 1)); index_ = column_ = 1; break;
            // The cursor is left where it was and Bound brings it back to 1.
            case Key::CtrlPgDn: buffer_.clear(); break;
            case Key::CtrlPgUp: buffer_ = initial_; break;
            case Key::Esc: return EditAction::Esc;
            case Key::Enter: return EditAction::Enter;
            default: break;
        }
    }
    Bound();
    return EditAction::Continue;
}

// ---- Text rendering ------------------------------------------------------

void TextLineRenderer::Begin(int x, int y, const std::string& prompt, int width) {
    std::string shown = prompt.substr(0, MaxEditLength);
    WriteAt(x, y, shown);
    fieldX_ = x + int(shown.size());
    y_ = y;
}

void TextLineRenderer::ShowField(const std::string& visible) { WriteAt(fieldX_, y_, visible); }

void TextLineRenderer::PlaceCursor(int column, CursorStyle style) {
    switch (style) {
        case CursorStyle::Insert: CursorUnderline(); break;
        case CursorStyle::Overwrite:
        case CursorStyle::Letter: CursorBlock(); break;
        case CursorStyle::Hidden: CursorHidden(); break;
    }
    TextScreen& s = Screen();
    s.cursorX = std::clamp(fieldX_ + column - 1, 1, TextCols);
    s.cursorY = y_;
}

int TextLineRenderer::ReadKey() { return ReadKeyCode(); }

void TextLineRenderer::End() { CursorUnderline(); }

TextLineRenderer& TextRenderer() { return UiSession().textRenderer; }

// ---- The edit loop -------------------------------------------------------

void EditLineOn(LineRenderer& renderer, int x, int y, int width, const std::string& prompt,
                std::string& text, std::string& result, bool upper, int maxLength) {
    ClearEscPressed();
    LineEditor editor(text, width, upper, maxLength);
    renderer.Begin(x, y, prompt.substr(0, MaxEditLength), editor.Width());
    std::string drawnBuffer;
    // ViewStart() is never below 1, so 0 forces the first drawing even when the buffer is empty.
    int drawnStart = 0;  // nothing drawn yet
    for (;;) {
        // Moving the cursor inside the view changes neither value and needs no redraw.
        if (drawnStart != editor.ViewStart() || drawnBuffer != editor.Buffer()) {
            renderer.ShowField(editor.Visible());
            drawnBuffer = editor.Buffer();
            drawnStart = editor.ViewStart();
        }
        renderer.PlaceCursor(editor.WindowColumn(),
                             editor.InsertMode() ? CursorStyle::Insert : CursorStyle::Overwrite);
        EditAction action = editor.Key(renderer.ReadKey());
        if (action == EditAction::Esc) {
            // The flag tells Esc from Enter on an empty line, as both leave result empty; text
            // keeps its default after Esc.
            MarkEscPressed();
            result.clear();
            break;
        }
        if (action == EditAction::Enter) {
            text = result = editor.Buffer();
            break;
        }
    }
    renderer.End();
}

void EditLine(int x, int y, int width, const std::string& prompt, std::string& text,
              std::string& result, bool upper) {
    EditLineOn(TextRenderer(), x, y, width, prompt, text, result, upper);
}
