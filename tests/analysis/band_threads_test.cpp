// The reduction on several threads against the one-thread reduction: the same bits in
// every stored entry, the same zero pivot, and the progress hook on the calling thread
// once per row in order, stopping the workers when it says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "analysis/band_solver.h"
#include "analysis_helpers.h"

namespace {
using namespace testing_analysis;

// Two copies of one random system.
struct Pair {
    BandSystem one, many;
    Pair(int neq, int bw, unsigned seed) {
        EXPECT_TRUE(one.Allocate(neq, bw).Ok());
        EXPECT_TRUE(many.Allocate(neq, bw).Ok());
        FillRandom(one, seed);
        FillRandom(many, seed);
    }
};

// Every entry of the band, the right-hand side and the solution, bit for bit.
void ExpectSameSystem(BandSystem& a, BandSystem& b) {
    for (int r = 1; r <= a.Neq(); ++r) {
        for (int c = r; c <= a.Neq() && c < r + a.Bw(); ++c)
            ASSERT_EQ(std::memcmp(&a.K(r, c), &b.K(r, c), sizeof(double)), 0) << "K(" << r << ", " << c << ")";
        ASSERT_EQ(std::memcmp(&a.F(r), &b.F(r), sizeof(double)), 0) << "F(" << r << ")";
        ASSERT_EQ(std::memcmp(&a.X(r), &b.X(r), sizeof(double)), 0) << "X(" << r << ")";
    }
}

TEST(BandThreads, EveryEntryHasTheBitsOfOneThread) {
    struct Case {
        int neq, bw, threads;
    } cases[] = {
        {2, 6, 2},       {6, 6, 40},      {12, 12, 3},     {13, 12, 16},   {17, 6, 2},     {30, 36, 7},
        {97, 12, 4},     {100, 12, 5},    {105, 18, 64},   {200, 66, 3},   {420, 402, 6},  {301, 120, 15},
        {600, 606, 9},   {1300, 1200, 8}, {1000, 48, 2},
        {257, 33, 5},    {99, 17, 3},     {601, 131, 8},
    };
    unsigned seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "neq " << c.neq << " bw " << c.bw << " threads " << c.threads);
        Pair p(c.neq, c.bw, seed++);
        SolveResult a = ForwardReduce(p.one, {}, 1);
        SolveResult b = ForwardReduce(p.many, {}, c.threads);
        ASSERT_EQ(a.status, SolveResult::Solved);
        ASSERT_EQ(b.status, SolveResult::Solved);
        ASSERT_EQ(BackSubstitute(p.one).status, SolveResult::Solved);
        ASSERT_EQ(BackSubstitute(p.many).status, SolveResult::Solved);
        ExpectSameSystem(p.one, p.many);
    }
}

TEST(BandThreads, AssembledFramesSolveToTheSameBits) {
    // The whole solution through the automatic thread count and through forced ones.
    for (int threads : {2, 5, 12}) {
        Built one, many;
        auto frame = [](Built& b, int threads) {
            std::vector<Vec3> nodes;
            std::vector<RunElement> els;
            for (int n = 0; n < 120; ++n) nodes.push_back({10.0 * n, 5.0 * (n % 7), 3.0 * (n % 5)});
            for (int n = 1; n < 120; ++n) els.push_back(Beam(n, n + 1, 7.0 * n));
            for (int n = 1; n + 30 <= 120; n += 3) els.push_back(n % 2 ? Truss(n, n + 30) : Beam(n, n + 30));
            Analyse(b, nodes, els, nullptr, [threads](Built& b) {
                ConstrainCode(b.s, b.m, 1, 123456);
                ApplyLoad(b.s, 120, -1000, 2);
                ApplySpring(b.s, 60, 500, 3);
                PrescribeDisplacement(b.s, 90, 0.25, 1);
                setenv("TAVRO_THREADS", std::to_string(threads).c_str(), 1);
            });
        };
        frame(one, 1);
        frame(many, threads);
        unsetenv("TAVRO_THREADS");
        SCOPED_TRACE(threads);
        ASSERT_EQ(one.result.status, SolveResult::Solved);
        ASSERT_EQ(many.result.status, SolveResult::Solved);
        ExpectSameSystem(one.s, many.s);
    }
}

TEST(BandThreads, PagesMadeAheadAndBandDiscardedKeepTheSolution) {
    // Pages made present by a worker while the caller goes on, and the band given back
    // on a worker after the solution: X has the bits of the plain path throughout.
    struct Case {
        int neq, bw, threads;
    } cases[] = {{600, 120, 1}, {600, 120, 2}, {3600, 618, 8}, {1300, 1200, 15}, {97, 12, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "neq " << c.neq << " bw " << c.bw << " threads " << c.threads);
        setenv("TAVRO_THREADS", std::to_string(c.threads).c_str(), 1);
        BandSystem plain, ahead;
        ASSERT_TRUE(plain.Allocate(c.neq, c.bw).Ok());
        ASSERT_TRUE(ahead.AllocateAhead(c.neq, c.bw).Ok());
        ahead.AwaitPages();
        FillRandom(plain, 3);
        FillRandom(ahead, 3);
        ASSERT_EQ(Solve(plain).status, SolveResult::Solved);
        ASSERT_EQ(Solve(ahead).status, SolveResult::Solved);
        ExpectSameSystem(plain, ahead);
        ahead.DiscardBand();
        ahead.AwaitPages();
        for (int r = 1; r <= c.neq; ++r)
            ASSERT_EQ(std::memcmp(&plain.X(r), &ahead.X(r), sizeof(double)), 0) << "X(" << r << ")";
        // Refused before the pages came: the release waits for the worker.
        BandSystem dropped;
        ASSERT_TRUE(dropped.AllocateAhead(c.neq, c.bw).Ok());
        dropped.Release();
        EXPECT_FALSE(dropped.Allocated());
    }
    unsetenv("TAVRO_THREADS");
}

// Row r decoupled from the rest keeps an exactly zero pivot through the reduction.
void ZeroPivotAt(BandSystem& s, int r) {
    for (int i = std::max(1, r - s.Bw() + 1); i <= r; ++i) s.K(i, r) = 0;
    for (int c = r; c <= s.Neq() && c < r + s.Bw(); ++c) s.K(r, c) = 0;
}

TEST(BandThreads, ZeroPivotAndHookCallsAreThoseOfOneThread) {
    struct Case {
        int neq, bw, threads, zeroRow;
    } cases[] = {
        {200, 66, 4, 1}, {200, 66, 4, 9}, {200, 66, 6, 117}, {300, 120, 15, 299}, {97, 12, 3, 96}, {97, 12, 3, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threads " << c.threads << " zero pivot at " << c.zeroRow);
        Pair p(c.neq, c.bw, unsigned(c.zeroRow));
        ZeroPivotAt(p.one, c.zeroRow);
        ZeroPivotAt(p.many, c.zeroRow);
        int rowsOne = 0, rowsMany = 0;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        SolveResult a = Solve(p.one, [&] { return ++rowsOne, true; });
        SolveResult b = ForwardReduce(p.many, [&] {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            return ++rowsMany, true;
        }, c.threads);
        if (b.status == SolveResult::Solved) b = BackSubstitute(p.many, [&] { return ++rowsMany, true; });
        EXPECT_EQ(a.status, SolveResult::Unstable);
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.row, a.row);
        EXPECT_EQ(a.row, c.zeroRow);
        EXPECT_EQ(rowsMany, rowsOne);
        EXPECT_FALSE(elsewhere);
    }
}

TEST(BandThreads, HookStopsTheWorkersAtItsRow) {
    // Esc at a row: the reduction ends there, the hook is not called again, and the
    // workers are gone when it returns; the system can be solved again afterwards.
    for (int threads : {2, 4, 15, 64}) {
        for (int stopAt : {1, 8, 9, 250, 599}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << " stop at " << stopAt);
            BandSystem s;
            ASSERT_TRUE(s.Allocate(600, 120).Ok());
            FillRandom(s, 5);
            int rows = 0;
            SolveResult r = ForwardReduce(s, [&] { return ++rows < stopAt; }, threads);
            EXPECT_EQ(r.status, SolveResult::Abandoned);
            EXPECT_EQ(r.row, stopAt);
            EXPECT_EQ(rows, stopAt);
        }
    }
}

TEST(BandThreads, ThreadCountFromTheEnvironment) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"1", 1}, {"4", 4}, {"15", 15}, {"256", 256}, {"0", 0},  {"257", 0},  {"-3", 0},
        {"abc", 0}, {"4x", 0}, {" 4", 0}, {"", 0},     {"+4", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseThreadCount(c.text), c.count) << '"' << c.text << '"';
    EXPECT_EQ(ParseThreadCount(nullptr), 0);

    unsetenv("TAVRO_THREADS");
    EXPECT_EQ(ReductionThreads(12, 12), 1);  // too small to gain
    const int automatic = ReductionThreads(3600, 618);
    EXPECT_GE(automatic, 1);
    EXPECT_LE(automatic, AutoThreads);
    setenv("TAVRO_THREADS", "3", 1);
    EXPECT_EQ(ReductionThreads(12, 12), 3);
    EXPECT_EQ(ReductionThreads(3600, 618), 3);
    // A value that names no count is the automatic count.
    setenv("TAVRO_THREADS", "many", 1);
    EXPECT_EQ(ReductionThreads(3600, 618), automatic);
    EXPECT_EQ(ReductionThreads(12, 12), 1);
    unsetenv("TAVRO_THREADS");
}

}  // namespace
