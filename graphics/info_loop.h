#pragma once
// The information loop of the display menus: a count line, a number asked at
// "Node > " or "Elem > " (the previous answer offered), the item's values, and
// "Press a key . . ."; Esc at the prompt or as the key ends it. The number is
// asked at row `askY` within minimum..count.
#include <string>

void InfoLoop(const std::string& countLine, const std::string& prompt, int count,
              std::string& text, void (*show)(int), int askY = 20, int minimum = 1);
// The count line of the model's items: "nn=<nodes> | ne=<elements>" and six blanks.
std::string ModelCountLine();
