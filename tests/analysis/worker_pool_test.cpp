// The workers of the reduction never take a signal from outside: the main thread
// holds those off while it renames a family of files, and a worker that took one
// would end the program in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>

#include "analysis/worker_pool.h"

TEST(WorkerPool, WorkersBlockSignalsFromOutsideButNotFaults) {
    WorkerPool pool(3);
    ASSERT_GT(pool.Size(), 0);
    std::atomic<int> blocked{0}, faultsOpen{0};
    pool.Start([&](int) {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        bool all = true;
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGXCPU, SIGWINCH}) all = all && sigismember(&mask, sig);
        if (all) ++blocked;
        if (!sigismember(&mask, SIGSEGV) && !sigismember(&mask, SIGFPE)) ++faultsOpen;
    });
    pool.Wait();
    EXPECT_EQ(blocked.load(), pool.Size());
    EXPECT_EQ(faultsOpen.load(), pool.Size());
    // The thread that made the pool keeps its own mask.
    sigset_t mine;
    pthread_sigmask(SIG_BLOCK, nullptr, &mine);
    EXPECT_FALSE(sigismember(&mine, SIGTERM));
}
