#pragma once
// Paging through numbered lines on the text screen: the line shown first after a
// navigation key, the page with its line counter on row 25, and the key loop. The
// document viewer and the shell's file viewer page this way; what differs (first
// row, width, the counter's lead, how a key is read, what the other keys do) is
// theirs.
#include <functional>
#include <span>
#include <string>

// A page ends on row 24; row 25 holds the counter.
constexpr int PagerLastRow = 24;
constexpr int PagerRows(int firstRow) { return PagerLastRow - firstRow + 1; }

// The highest first line: the last page is full when the text fills a page.
int PagerLastFirst(int count, int rows);
// Home, End, Up, Down, PgUp and PgDn move the first line, any other key leaves it;
// the result lies in 1 .. PagerLastFirst(count, rows).
int PagerFirstAfterKey(int first, int key, int count, int rows);

struct PagerLayout {
    int firstRow;             // the page takes rows firstRow to 24
    int width;                // each page row and the counter row are padded and cut to it
    std::string counterLead;  // row 25: this, then "last line shown/count"
};

// Lines first, first + 1, ... in white on blue, stopping after the last line, then
// the counter row in white on green; white on black after.
void ShowPagerPage(const PagerLayout& layout, std::span<const std::string> lines, int first);

// Shows the page from line 1 and reads keys until Esc. Any other key goes to onKey
// with the line shown first, then moves the page, which is shown again.
void RunPager(const PagerLayout& layout, std::span<const std::string> lines,
              const std::function<int()>& readKey, const std::function<void(int key, int first)>& onKey);
