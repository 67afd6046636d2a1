// A DISPLAY left over from another session (ssh, tmux) names an X server that
// does not answer: tavro starts on the terminal at once and says why.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(StaleDisplay, StartsOnTheTerminalAndSaysWhy) {
    struct Case { const char* name; std::vector<std::pair<std::string, std::string>> env; };
    const Case cases[] = {
        {"default", {}},
        {"window asked for", {{"TAVRO_DISPLAY", "window"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d("stale");
        Launch l;
        l.program = "tavro";
        l.dir = d.path;
        l.env = c.env;
        l.env.push_back({"DISPLAY", ":59000"});
        l.env.push_back({"TAVRO_HOME", d.Dir()});
        l.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        if (c.env.empty()) l.unset.push_back("TAVRO_DISPLAY");
        l.output = d / "out.txt";
        l.errors = d / "err.txt";
        l.seconds = 20;  // a hang is killed here; the refusal takes no time at all
        const Outcome o = RunProgram(l);
        EXPECT_FALSE(o.timedOut);
        EXPECT_GE(o.exitCode, 0);
        const std::string err = ReadBytes(d / "err.txt");
        EXPECT_EQ(err.substr(0, err.find('\n') + 1),
                  "tavro: no window: the X display :59000 does not answer; running on the terminal\n");
        EXPECT_NE(ReadBytes(d / "out.txt").find("Disagree"), std::string::npos) << "the disclaimer on the terminal";
    }
}

}  // namespace
