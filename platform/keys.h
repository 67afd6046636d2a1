#pragma once
// Key codes: a key's character code, or 128 plus the PC scan code of an extended key.
#include <cstdint>

namespace Key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int CtrlBackspace = 127;

constexpr int Extended = 128;  // added to a scan code
constexpr int ShiftTab = 128 + 15;
constexpr int AltQ = 128 + 16, AltW = 128 + 17, AltE = 128 + 18, AltR = 128 + 19, AltT = 128 + 20;
constexpr int AltY = 128 + 21, AltU = 128 + 22, AltI = 128 + 23, AltO = 128 + 24, AltP = 128 + 25;
constexpr int AltA = 128 + 30, AltS = 128 + 31, AltD = 128 + 32, AltF = 128 + 33, AltG = 128 + 34;
constexpr int AltH = 128 + 35, AltJ = 128 + 36, AltK = 128 + 37, AltL = 128 + 38;
constexpr int AltZ = 128 + 44, AltX = 128 + 45, AltC = 128 + 46, AltV = 128 + 47, AltB = 128 + 48;
constexpr int AltN = 128 + 49, AltM = 128 + 50;
constexpr int F1 = 128 + 59, F2 = 128 + 60, F3 = 128 + 61, F4 = 128 + 62, F5 = 128 + 63;
constexpr int F6 = 128 + 64, F7 = 128 + 65, F8 = 128 + 66, F9 = 128 + 67, F10 = 128 + 68;
constexpr int Home = 128 + 71, Up = 128 + 72, PgUp = 128 + 73;
constexpr int Left = 128 + 75, Right = 128 + 77;
constexpr int End = 128 + 79, Down = 128 + 80, PgDn = 128 + 81;
constexpr int Ins = 128 + 82, Del = 128 + 83;
constexpr int CtrlLeft = 128 + 115, CtrlRight = 128 + 116;
constexpr int CtrlEnd = 128 + 117, CtrlPgDn = 128 + 118, CtrlHome = 128 + 119;
constexpr int CtrlPgUp = 132;  // scan code 132: see OfScan

// The Alt code of a letter 'A'..'Z' (0 for anything else).
int AltOfLetter(char letter);
// The key code of an extended key's scan code: 128 plus the scan, except that scan
// codes from 128 up (Ctrl and Alt with the cursor keys, Alt with the digits) cannot
// take 128 more in a byte and keep the scan code itself (Ctrl-PgUp is 132).
int OfScan(int scan);
}  // namespace Key
