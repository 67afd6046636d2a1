/*
 * Feeds queued keys in place of a keyboard: KeyPressed obeys the poll delay, while ReadKey takes
 * the next key at once whatever the poll count.
 */
#include "cvtdoc_support.h"

#include "platform/keys.h"

int QueueBackend::ReadKey() {
    if (keys.empty()) return Key::Esc;  // end of input counts as Esc
    int k = keys.front();
    keys.pop_front();
    return k;
}

bool QueueBackend::KeyPressed() {
    if (polls++ < pollsBeforeKey) return false;
    return !keys.empty();
}

QueueBackend& UseQueueBackend() {
    auto b = std::make_unique<QueueBackend>();
    // Taken before the move empties b; it refers to the heap object, which the move leaves in
    // place.
    QueueBackend& ref = *b;
    InstallBackend(std::move(b));
    return ref;
}
