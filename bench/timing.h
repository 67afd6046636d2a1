#pragma once
// Mean and best wall time of repeated runs of a piece of work, in milliseconds.
#include <algorithm>
#include <chrono>

struct Timing {
    double mean = 0, best = 1e300;
};

template <class Work> Timing Measure(int reps, Work work) {
    Timing t;
    double total = 0;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work(r);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        t.best = std::min(t.best, ms);
    }
    t.mean = total / std::max(reps, 1);
    return t;
}
