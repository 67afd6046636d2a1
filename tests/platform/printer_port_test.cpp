// Print jobs end with their destination closed and checked, and never hang: a
// spooler that fails, a FIFO nobody reads and a spooler that takes nothing more or
// never ends all give "Device write fault" (160) within the wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/printer_port.h"
#include "tests/support/temp_dir.h"

namespace {

struct Job {
    int open = -1, write = -1, close = -1;
};

// One job of `bytes` on COM2 set to `dest`; the wait is short and Esc is "pressed"
// at the `escAt`-th question (0: never).
Job RunJob(const std::string& dest, size_t bytes, int escAt = 0, int waitMs = 300) {
    setenv("TAVRO_COM2", dest.c_str(), 1);
    int asked = 0;
    PrinterPort port("COM2", [&] { return escAt > 0 && ++asked >= escAt; }, waitMs);
    Job j;
    j.open = port.Open();
    if (j.open == 0) j.write = port.Write(std::string(bytes, 'x'));
    j.close = port.Close();
    unsetenv("TAVRO_COM2");
    return j;
}

TEST(PrinterJobs, FailuresAreFaultsAndNothingHangs) {
    TempDir d{"platform"};
    ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string dest;
        size_t bytes;
        int escAt, waitMs;
        Job want;
    };
    const Case cases[] = {
        {"spooler that fails", "|/bin/false", 100, 0, 300, {0, -2, 160}},
        {"spooler that is missing", "|/nonexistent/cmd", 100, 0, 300, {0, -2, 160}},
        {"FIFO without reader", d / "fifo", 100, 0, 300, {160, -1, 0}},
        {"spooler that never ends", "|sleep 1000", 100, 0, 300, {0, 0, 160}},
        {"spooler that reads nothing, Esc", "|sleep 1000", 1 << 20, 3, 600000, {0, 160, 160}},
        {"spooler that reads nothing, wait over", "|sleep 1000", 1 << 20, 0, 300, {0, 160, 160}},
        {"spooler that ends well", "|cat > " + (d / "out"), 100000, 0, 30000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Job j = RunJob(c.dest, c.bytes, c.escAt, c.waitMs);
        EXPECT_EQ(j.open, c.want.open) << c.what;
        if (c.want.write != -2) {  // -2: the pipe may take the bytes before the spooler ends
            EXPECT_EQ(j.write, c.want.write) << c.what;
        }
        EXPECT_EQ(j.close, c.want.close) << c.what;
    }
    EXPECT_EQ(d.Get("out"), std::string(100000, 'x'));
}

}  // namespace
