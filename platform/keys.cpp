#include "platform/keys.h"

namespace Key {
int AltOfLetter(char letter) {
    // PC scan codes of the letter keys, A to Z, in alphabet order.
    static const int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return Extended + scan[letter - 'A'];
}

int OfScan(int scan) { return Extended + (scan & 0xFF); }
}  // namespace Key
