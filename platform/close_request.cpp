/*
 * Keeps a close request as a flag that a signal handler can set, hidden while the count of open
 * holds is above zero and dropped once too many answers pass.
 */
#include "platform/close_request.h"

#include <signal.h>

#include "platform/keys.h"

namespace {
constexpr long kAnswersBeforeGivingUp = 2000;

// Written from the signal handler, hence a volatile sig_atomic_t rather than a bool.
volatile sig_atomic_t g_requested = 0;
bool g_accepted = false;
int g_holds = 0;
long g_answers = 0;

void OnInterrupt(int) { g_requested = 1; }
}  // namespace

void AcceptCloseRequests() { g_accepted = true; }
bool CloseRequestsAccepted() { return g_accepted; }

void CatchInterruptAsClose() {
    struct sigaction now {};
    if (sigaction(SIGINT, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) return;  // the caller chose so
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a blocked read or wait returns and sees the request
    sigaction(SIGINT, &sa, nullptr);
}

void RequestClose() { g_requested = 1; }

// A request that arrives during a hold is only hidden; it shows again when the last nested hold
// ends.
bool Closing() { return g_requested && g_holds == 0; }

void CountCloseAnswer() {
    // The 2000th answer still stands; the 2001st drops the request.
    if (++g_answers > kAnswersBeforeGivingUp) ClearCloseRequest();
}

int CloseAnswer() {
    CountCloseAnswer();
    return Key::Esc;
}

void ClearCloseRequest() {
    g_requested = 0;
    g_answers = 0;
}

CloseHold::CloseHold() { ++g_holds; }
CloseHold::~CloseHold() {
    --g_holds;
    g_answers = 0;  // a question answered is progress
}
