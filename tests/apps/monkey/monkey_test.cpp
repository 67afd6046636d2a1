// Random keys and clicks through the four programs: every run ends with 0 or
// 99 (script used up), never a signal, a sanitizer report or a hang, and leaves
// the files whole. A fixed set of seeds runs with the tests; more runs, other
// seeds or another build (a sanitizer tree) through the environment:
//   TAVRO_MONKEY_RUNS=5000 TAVRO_MONKEY_SEED=1000 TAVRO_MONKEY_BIN=build-asan/bin
//   TAVRO_MONKEY_TIMEOUT=20 test_monkey --gtest_filter=Monkey.*
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/backend_script.h"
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

// Seeds of longer campaigns that once failed, with the token range they ran with:
// a fatal end through a '!' key, and a saved model with a free node added.
TEST(Monkey, CampaignSeedsEndCleanly) {
    const struct { uint64_t seed; int tokenRange; } found[] = {{113610, 600}, {922328, 180}};
    const monkey::fs::path examples = monkey::fs::path(TAVRO_TEST_SOURCE_DIR) / "examples";
    for (const auto& f : found) {
        monkey::Rng r(f.seed * 7 + 3);
        const monkey::Case c{f.seed, ProgramOf(f.seed), 20 + r.Below(f.tokenRange)};
        const monkey::Report rep = monkey::RunCase(c, BinDir(), examples, 30);
        EXPECT_TRUE(rep.verdict.ok) << Describe(c, rep);
    }
}

// Every generated script is one the backend takes, and its traced copy (a
// snapshot before each key) presses the same keys, so a failure reproduced
// from the trace ends on the screen the failing run ended on.
TEST(Monkey, ScriptsParseAndTracesPressTheSameKeys) {
    auto keys = [](const std::string& script, std::string& error) {
        std::vector<ScriptToken> tokens, pressed;
        if (!ParseScript(script, tokens, error)) return pressed;
        for (const ScriptToken& t : tokens)
            if (t.kind != ScriptToken::Snap) pressed.push_back(t);
        return pressed;
    };
    auto same = [](const std::vector<ScriptToken>& a, const std::vector<ScriptToken>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].visible != b[i].visible ||
                a[i].x != b[i].x || a[i].y != b[i].y || a[i].right != b[i].right)
                return false;
        return true;
    };
    auto snapBeforeEachKey = [](const std::string& traced) {
        std::vector<ScriptToken> tokens;
        std::string error;
        if (!ParseScript(traced, tokens, error)) return false;
        for (size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind != ScriptToken::Snap && (i == 0 || tokens[i - 1].kind != ScriptToken::Snap))
                return false;
        return true;
    };
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        const std::string script = monkey::Script(seed, ProgramOf(seed), 200);
        std::string error, tracedError;
        const auto original = keys(script, error);
        EXPECT_EQ(error, "") << "seed " << seed;
        const std::string traced = monkey::Traced(script);
        EXPECT_TRUE(same(keys(traced, tracedError), original)) << "seed " << seed;
        EXPECT_TRUE(snapBeforeEachKey(traced)) << "seed " << seed;
    }
}

}  // namespace
