#pragma once
// The one object of a layer's session state: made on first use, kept for the run.
template <class State>
State& SessionOf() {
    static State session;
    return session;
}
