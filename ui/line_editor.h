#pragma once
// The single-line editor of all typed input. The editing rules live in LineEditor,
// which knows nothing of screens: it takes key codes and yields the buffer, the
// cursor, the insert mode and what the key asked for. A LineRenderer draws the
// prompt, the field and the cursor and delivers keys; the text screen has one here,
// the graphics message area brings its own. Column numbers are 1-based.
#include <string>

constexpr int MaxEditLength = 79;
// A directory field takes a whole path of the platform.
constexpr int MaxPathEditLength = 4095;

enum class EditAction { Continue, Enter, Esc };

class LineEditor {
public:
    // Starts an edit of `text` (cut to `maxLength`) in a field `width` characters wide.
    LineEditor(const std::string& text, int width, bool upper, int maxLength = MaxEditLength);

    // Applies one key; the view is bounded again afterwards.
    EditAction Key(int code);

    const std::string& Buffer() const { return buffer_; }
    int Cursor() const { return index_; }        // 1 .. length+1
    int WindowColumn() const { return column_; } // 1 .. width, never above Cursor()
    bool InsertMode() const { return insert_; }
    int Width() const { return width_; }
    // First buffer character shown (1-based) and the field as shown, padded to the width.
    int ViewStart() const { return index_ - column_ + 1; }
    std::string Visible() const;

private:
    int maxLength_;
    std::string buffer_;
    std::string initial_;
    int width_;
    bool upper_;
    int index_ = 1;
    int column_ = 1;
    bool insert_ = true;
    bool firstKey_ = true;

    void Bound();
    void Type(char c);
    void Backspace();
};

enum class CursorStyle { Insert, Overwrite, Letter, Hidden };

class LineRenderer {
public:
    virtual ~LineRenderer() = default;
    // Shows the prompt at (x, y); the field follows it. Called once per edit.
    virtual void Begin(int x, int y, const std::string& prompt, int width) = 0;
    // Draws the field (exactly `width` characters) and places the cursor at a column of it.
    virtual void ShowField(const std::string& visible) = 0;
    virtual void PlaceCursor(int column, CursorStyle style) = 0;
    // Waits for the next key code.
    virtual int ReadKey() = 0;
    // The edit is over (Enter or Esc): restores the normal cursor.
    virtual void End() = 0;
};

// The text-screen rendering: the field is written in the current colours right
// after the prompt; the hardware cursor is an underline in insert mode and a block
// in overwrite mode.
class TextLineRenderer : public LineRenderer {
public:
    void Begin(int x, int y, const std::string& prompt, int width) override;
    void ShowField(const std::string& visible) override;
    void PlaceCursor(int column, CursorStyle style) override;
    int ReadKey() override;
    void End() override;

private:
    int fieldX_ = 1, y_ = 1;
};
TextLineRenderer& TextRenderer();

// Edits through a renderer. `text` brings the default and receives the buffer after
// Enter; `result` receives it too and is empty after Esc (which sets EscPressed).
void EditLineOn(LineRenderer& renderer, int x, int y, int width, const std::string& prompt,
                std::string& text, std::string& result, bool upper, int maxLength = MaxEditLength);
// The text-mode editor: (x, y) a screen column and row.
void EditLine(int x, int y, int width, const std::string& prompt, std::string& text,
              std::string& result, bool upper);
