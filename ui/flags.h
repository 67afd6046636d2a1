#pragma once
// The two global flags by which every step learns that an error was shown or that
// the user pressed Esc at a prompt or menu; callers test them after each call.
extern bool ErrorShown;
extern bool EscPressed;
