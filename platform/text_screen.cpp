/*
 * Writes characters into the cell array of the text screen, each with the current attribute.
 * Callers count columns and rows from 1, and the array index is one less; cells outside the screen
 * are ignored. Write goes through Put and moves the cursor, while clearing goes through
 * ClearToEol.
 */
#include "platform/text_screen.h"

namespace {
bool Inside(int x, int y) { return x >= 1 && x <= TextCols && y >= 1 && y <= TextRows; }
}

void TextScreen::Clear() {
    for (int y = 1; y <= TextRows; ++y) ClearRow(y);
    cursorX = 1;
    cursorY = 1;
}

void TextScreen::Put(int x, int y, uint8_t ch) {
    if (!Inside(x, y)) return;
    cells[y - 1][x - 1] = TextCell{ch, attr};
}

void TextScreen::Write(const std::string& text) {
    for (unsigned char c : text) {
        // After column 80 the cursor rests at 81, so later writes are dropped until it is moved.
        if (cursorX > TextCols) break;  // the rest falls off the row
        Put(cursorX, cursorY, c);
        ++cursorX;
    }
}

void TextScreen::ClearRow(int y) { ClearToEol(1, y); }

void TextScreen::ClearToEol(int x, int y) {
    if (y < 1 || y > TextRows) return;
    for (int c = x < 1 ? 1 : x; c <= TextCols; ++c) cells[y - 1][c - 1] = TextCell{' ', attr};
}

std::string TextScreen::RowText(int y) const {
    std::string row;
    if (y < 1 || y > TextRows) return row;
    row.reserve(TextCols);
    for (int x = 0; x < TextCols; ++x) row.push_back(char(cells[y - 1][x].ch));
    return row;
}

TextScreen& Screen() {
    static TextScreen screen;
    return screen;
}
