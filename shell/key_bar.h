#pragma once
// The key bars of the shell's list screens: a row of 79 blanks in white on green
// with the keys as menu items (green and white, an available key's whole label hot).
#include <string>
#include <vector>

#include "ui/menu.h"

struct KeyBarKey {
    int column;
    std::string label;
    int key;
    bool available = true;
};

// Esc-Quit, the two arrows, PgUp, PgDn, Home and End at their usual columns.
std::vector<KeyBarKey> NavigationKeys();

// Adds the keys of a row as items from items[n] on; returns the new count.
int AddKeyBar(MenuItems& items, int n, int row, const std::vector<KeyBarKey>& keys);
// Fills a row of the bar with 79 blanks in white on green first.
int AddFilledKeyBar(MenuItems& items, int n, int row, const std::vector<KeyBarKey>& keys);
