// Random keys and clicks through the four programs: every run ends with 0 or
// 99 (script used up), never a signal, a sanitizer report or a hang, and leaves
// the files whole. A fixed set of seeds runs with the tests; more runs, other
// seeds or another build (a sanitizer tree) through the environment:
//   TAVRO_MONKEY_RUNS=5000 TAVRO_MONKEY_SEED=1000 TAVRO_MONKEY_BIN=build-asan/bin
//   TAVRO_MONKEY_TIMEOUT=20 test_monkey --gtest_filter=Monkey.*
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/apps/monkey/monkey.h"

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::string BinDir() {
    // Absolute: the programs start in their scratch directories.
    const char* v = std::getenv("TAVRO_MONKEY_BIN");
    return v && *v ? monkey::fs::absolute(v).string() : TAVRO_TEST_BIN_DIR;
}

std::string Describe(const monkey::Case& c, const monkey::Report& r) {
    std::string s = std::string(monkey::ProgramName(c.program)) + " seed " + std::to_string(c.seed) + ":\n" +
                    r.verdict.why + "args:";
    for (const auto& a : r.args) s += " [" + a + "]";
    s += "\nscript: " + r.script + "\nstderr: " + r.outcome.errors.substr(0, 4000);
    return s;
}

monkey::Program ProgramOf(uint64_t seed) {
    // Mostly the interactive program: it has by far the most screens.
    static const monkey::Program order[] = {monkey::Program::Tavro,  monkey::Program::Tavro,
                                            monkey::Program::Tavro,  monkey::Program::Tavro,
                                            monkey::Program::Tavro,  monkey::Program::Tavroc,
                                            monkey::Program::Tavrocvt, monkey::Program::Tavrodoc};
    return order[seed % 8];
}

TEST(Monkey, RandomScriptsEndCleanly) {
    const long runs = EnvNumber("TAVRO_MONKEY_RUNS", 48);
    const long first = EnvNumber("TAVRO_MONKEY_SEED", 1);
    const int seconds = static_cast<int>(EnvNumber("TAVRO_MONKEY_TIMEOUT", 30));
    const bool verbose = std::getenv("TAVRO_MONKEY_VERBOSE") != nullptr;
    const monkey::fs::path examples = monkey::fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    for (long i = 0; i < runs; ++i) {
        const uint64_t seed = static_cast<uint64_t>(first + i);
        monkey::Rng r(seed * 7 + 3);
        const monkey::Case c{seed, ProgramOf(seed), 20 + r.Below(static_cast<int>(EnvNumber("TAVRO_MONKEY_TOKENS", 180)))};
        const monkey::Report rep = monkey::RunCase(c, BinDir(), examples, seconds);
        if (verbose)
            std::fprintf(stderr, "seed %lu %s exit %d\n", static_cast<unsigned long>(seed),
                         monkey::ProgramName(c.program), rep.outcome.exitCode);
        EXPECT_TRUE(rep.verdict.ok) << Describe(c, rep);
    }
}

}  // namespace
