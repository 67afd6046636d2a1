/*
 * Pages through a span of lines by keeping one number, the 1-based line shown first. RunPager
 * draws the page, hands each key to the callback, lets PagerFirstAfterKey turn the key into a new
 * first line and draws again.
 */
#include "ui/pager.h"

#include <algorithm>

#include "platform/keys.h"
#include "ui/console.h"

namespace {

std::string PadCut(const std::string& text, int width) {
    std::string s = text.substr(0, size_t(width));
    s.resize(size_t(width), ' ');
    return s;
}

}  // namespace

// 100 lines on 23 rows give 78, so the last page shows 78 to 100. The floor of 1 also keeps the
// bounds of the later clamp in order for short texts.
int PagerLastFirst(int count, int rows) { return std::max(count - rows + 1, 1); }

int PagerFirstAfterKey(int first, int key, int count, int rows) {
    int lastFirst = PagerLastFirst(count, rows);
    switch (key) {
        case Key::Home: first = 1; break;
        case Key::End: first = lastFirst; break;
        case Key::Up: first -= 1; break;
        case Key::Down: first += 1; break;
        case Key::PgUp: first -= rows; break;
        case Key::PgDn: first += rows; break;
        default: break;
    }
    return std::clamp(first, 1, lastFirst);
}

void ShowPagerPage(const PagerLayout& layout, std::span<const std::string> lines, int first) {
    const int count = int(lines.size());
    SetTextColors(White, Blue);
    int line = first;
    for (int row = layout.firstRow; row <= PagerLastRow && line <= count; ++row, ++line)
        WriteAt(1, row, PadCut(lines[size_t(line - 1)], layout.width));
    SetTextColors(White, Green);
    // The loop leaves `line` one past the last line written, so line - 1 is the counter; an empty
    // text gives 0/0.
    WriteAt(1, PagerLastRow + 1,
            PadCut(layout.counterLead + WholeToText(line - 1) + "/" + WholeToText(count), layout.width));
    SetTextColors(White, Black);
}

void RunPager(const PagerLayout& layout, std::span<const std::string> lines,
              const std::function<int()>& readKey, const std::function<void(int key, int first)>& onKey) {
    const int rows = PagerRows(layout.firstRow);
    int first = 1;
    ShowPagerPage(layout, lines, first);
    for (;;) {
        int key = readKey();
        if (key == Key::Esc) break;
        // The callback gets the first line as it was before this key moves the page.
        onKey(key, first);
        first = PagerFirstAfterKey(first, key, int(lines.size()), rows);
        ShowPagerPage(layout, lines, first);
    }
}
