/*
 * Plays a scripted user to the code under test and records the tones it asks for. UseDisplay
 * builds the fake, installs it as the current backend and returns a reference, through which a
 * test can inspect what is left of the script. Key reads and mouse polls draw on the same queue,
 * so their order in the script decides what each call sees. The installed backend owns the object,
 * so the reference is good only while that backend lives.
 */
#pragma once
// A backend for the interactive framework's tests: one queue of keys and mouse
// polls in the order the user produced them, graphics available (or not), and
// tones recorded. Reading past the end of the queue throws, so a menu that
// would wait forever fails its test instead of hanging it.
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/flags.h"

// The mouse flag tells which of the other two members counts: the state for a poll, the key code
// otherwise.
struct FakeEvent {
    bool mouse = false;
    int key = 0;
    MouseState state;
};

inline FakeEvent K(int key) { return FakeEvent{false, key, {}}; }
// The state is filled in the order x, y, left button, right button.
inline FakeEvent Left(int x, int y) { return FakeEvent{true, 0, {x, y, true, false}}; }
inline FakeEvent Right(int x, int y) { return FakeEvent{true, 0, {x, y, false, true}}; }
inline FakeEvent Released(int x, int y) { return FakeEvent{true, 0, {x, y, false, false}}; }

struct FakeDisplay : Backend {
    std::deque<FakeEvent> events;
    bool mouse = false;
    bool graphics = true;
    bool graphicsOn = false;
    // The state reported last; MouseButtonHeld answers from it without using up an event.
    MouseState last;
    int idle = 0;
    std::vector<std::pair<int, int>> tones;

    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    // Mouse events ahead of the next key are dropped, so a click that nobody polled for is lost
    // once a key is read.
    int ReadKey() override {
        while (!events.empty() && events.front().mouse) events.pop_front();
        if (events.empty()) throw std::runtime_error("no key left");
        int k = events.front().key;
        events.pop_front();
        return k;
    }
    // Looks at the front only: a key behind a mouse event stays unseen until that event has been
    // polled away.
    bool KeyPressed() override { return !events.empty() && !events.front().mouse; }
    void Tone(int f, int ms) override { tones.emplace_back(f, ms); }
    void Delay(int) override {}
    bool MouseAvailable() const override { return mouse; }
    bool MouseButtonHeld() override { return last.left || last.right; }
    MouseState ReadMouse() override {
        if (!events.empty() && events.front().mouse) {
            last = events.front().state;
            events.pop_front();
            idle = 0;
            return last;
        }
        // Idle polls count only on an empty queue, since a waiting key can still end the loop. The
        // 1001st such poll throws.
        if (events.empty() && ++idle > 1000) throw std::runtime_error("mouse polled forever");
        // Without a scripted event the pointer stays where it was with both buttons up, so a click
        // is released by itself.
        MouseState still = last;
        still.left = still.right = false;
        last = still;
        return still;
    }
    bool GraphicsAvailable() const override { return graphics; }
    void SetGraphicsMode(bool on) override { graphicsOn = on; }
};

inline FakeDisplay& UseDisplay(std::vector<FakeEvent> events, bool mouse = false) {
    auto b = std::make_unique<FakeDisplay>();
    b->events.assign(events.begin(), events.end());
    b->mouse = mouse;
    // Taken before the move, which leaves b empty.
    FakeDisplay& ref = *b;
    InstallBackend(std::move(b));
    Screen().attr = 0x07;
    Screen().Clear();
    ClearFlags();
    return ref;
}

inline std::vector<FakeEvent> Keys(std::initializer_list<int> keys) {
    std::vector<FakeEvent> v;
    for (int k : keys) v.push_back(K(k));
    return v;
}
