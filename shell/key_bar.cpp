/*
 * Builds key bars as menu items on one screen row; list screens add their own keys to the shared
 * navigation keys and run them in a text menu.
 */
#include "shell/key_bar.h"

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/console.h"

std::vector<KeyBarKey> NavigationKeys() {
    return {{2, "Esc-Quit", Key::Esc},   {12, std::string(1, char(24)), Key::Up},
            {14, std::string(1, char(25)), Key::Down}, {16, "PgUp", Key::PgUp},
            {21, "PgDn", Key::PgDn},      {26, "Home", Key::Home},
            {31, "End", Key::End}};
}

// An unavailable key keeps its label but gets a hot length of 0. Keys past MaxMenuItems are
// dropped, and the returned count lets a second bar continue in the same items.
int AddKeyBar(MenuItems& items, int n, int row, const std::vector<KeyBarKey>& keys) {
    for (const KeyBarKey& k : keys) {
        if (n >= MaxMenuItems) break;
        items[n++] = AddTextItem(k.column, row, Green, White, k.available ? int(k.label.size()) : 0,
                                 k.label, k.key);
    }
    SetTextColors(White, Black);
    return n;
}

int AddFilledKeyBar(MenuItems& items, int n, int row, const std::vector<KeyBarKey>& keys) {
    SetTextColors(White, Green);
    for (int x = 1; x <= 79; ++x) Screen().Put(x, row, ' ');
    return AddKeyBar(items, n, row, keys);
}
