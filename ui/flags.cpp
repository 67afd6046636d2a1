#include "ui/flags.h"

bool ErrorShown = false;
bool EscPressed = false;
