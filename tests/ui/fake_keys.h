#pragma once
// A backend for unit tests: keys come from a list; when it is used up every
// further read is Esc, so no prompt can hang a test.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/flags.h"

struct FakeKeys : Backend {
    std::vector<int> keys;
    size_t next = 0;
    std::vector<std::pair<int, int>> tones;
    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override { return next < keys.size() ? keys[next++] : Key::Esc; }
    bool KeyPressed() override { return next < keys.size(); }
    void Tone(int f, int ms) override { tones.emplace_back(f, ms); }
    void Delay(int) override {}
    size_t Left() const { return keys.size() - next; }
};

// Installs a fresh fake backend with the given keys and a clear screen.
inline FakeKeys& UseKeys(std::vector<int> keys) {
    auto b = std::make_unique<FakeKeys>();
    b->keys = std::move(keys);
    FakeKeys& ref = *b;
    InstallBackend(std::move(b));
    Screen().attr = 0x07;
    Screen().Clear();
    ClearFlags();
    return ref;
}

// Keys typing a text, then optional extra codes.
inline std::vector<int> Typed(const std::string& text, std::vector<int> then = {}) {
    std::vector<int> k;
    for (unsigned char c : text) k.push_back(c);
    k.insert(k.end(), then.begin(), then.end());
    return k;
}

inline std::string Row(int y) { return Screen().RowText(y); }
// A row as expected: the text padded with blanks to 80 columns.
inline std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
