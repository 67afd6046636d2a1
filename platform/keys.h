#pragma once
// Key codes. A typed character is its code page 437 code (1 to 255); an extended
// key (cursor, function and Ctrl/Alt keys) is Extended plus its PC scan code, so
// the two never share a code: a typed 'ä' (132) is not Ctrl-PgUp.
#include <cstdint>

namespace Key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int CtrlBackspace = 127;

constexpr int Extended = 256;  // added to a scan code
constexpr int ShiftTab = Extended + 15;
constexpr int AltQ = Extended + 16, AltW = Extended + 17, AltE = Extended + 18, AltR = Extended + 19;
constexpr int AltT = Extended + 20, AltY = Extended + 21, AltU = Extended + 22, AltI = Extended + 23;
constexpr int AltO = Extended + 24, AltP = Extended + 25;
constexpr int AltA = Extended + 30, AltS = Extended + 31, AltD = Extended + 32, AltF = Extended + 33;
constexpr int AltG = Extended + 34, AltH = Extended + 35, AltJ = Extended + 36, AltK = Extended + 37;
constexpr int AltL = Extended + 38;
constexpr int AltZ = Extended + 44, AltX = Extended + 45, AltC = Extended + 46, AltV = Extended + 47;
constexpr int AltB = Extended + 48, AltN = Extended + 49, AltM = Extended + 50;
constexpr int F1 = Extended + 59, F2 = Extended + 60, F3 = Extended + 61, F4 = Extended + 62;
constexpr int F5 = Extended + 63, F6 = Extended + 64, F7 = Extended + 65, F8 = Extended + 66;
constexpr int F9 = Extended + 67, F10 = Extended + 68;
constexpr int Home = Extended + 71, Up = Extended + 72, PgUp = Extended + 73;
constexpr int Left = Extended + 75, Right = Extended + 77;
constexpr int End = Extended + 79, Down = Extended + 80, PgDn = Extended + 81;
constexpr int Ins = Extended + 82, Del = Extended + 83;
constexpr int CtrlLeft = Extended + 115, CtrlRight = Extended + 116;
constexpr int CtrlEnd = Extended + 117, CtrlPgDn = Extended + 118, CtrlHome = Extended + 119;
constexpr int CtrlPgUp = Extended + 132;
constexpr int LastCode = Extended + 255;
// A typed character that code page 437 does not have: refused with a beep where
// it is read, never a character or a command.
constexpr int NoCharacter = LastCode + 1;

// A typed character (1 to 255), not an extended key.
constexpr bool IsCharacter(int code) { return code >= 1 && code < Extended; }
// The Alt code of a letter 'A'..'Z' (0 for anything else).
int AltOfLetter(char letter);
// The key code of an extended key's scan code (0 to 255).
int OfScan(int scan);
}  // namespace Key
