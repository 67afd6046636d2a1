// A display is taken only when its server answers: stale DISPLAY and
// WAYLAND_DISPLAY values name sockets nobody listens on.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/display_probe.h"
#include "tests/support/temp_dir.h"

namespace {

// A display number n stands for port 6000 + n, and a screen suffix such as ".0" plays no part in
// it. Without a host the local sockets come first, the abstract one (written with "@") ahead of
// the one in the file system, and TCP last.
TEST(DisplayProbe, XDisplayValuesNameTheirSockets) {
    auto s = XDisplaySockets(":99");
    // The size is asserted because the lines below index the list.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].path, "@/tmp/.X11-unix/X99");
    EXPECT_EQ(s[1].path, "/tmp/.X11-unix/X99");
    EXPECT_FALSE(s[2].local);
    EXPECT_EQ(s[2].port, 6099);
    s = XDisplaySockets("localhost:10.0");  // ssh forwarding
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].host, "localhost");
    EXPECT_EQ(s[0].port, 6010);
    EXPECT_EQ(XDisplaySockets("unix:3.1").size(), 2u);
    EXPECT_EQ(XDisplaySockets("[::1]:2")[0].host, "::1");
    // Missing colons, missing or non-numeric displays and numbers too large all give an empty
    // list.
    for (const char* bad : {"", "nothing", ":", ":x", "host:", ":123456"}) EXPECT_TRUE(XDisplaySockets(bad).empty()) << bad;
}

TEST(DisplayProbe, StaleDisplaysAreRefusedWithTheReason) {
    TempDir dir("probe");
    const auto start = std::chrono::steady_clock::now();
    // Display 65000 would need port 71000, above the highest TCP port, 65535.
    DisplayProbe p = ProbeDisplays(":65000", nullptr, nullptr, 2000);
    EXPECT_TRUE(p.drivers.empty());
    EXPECT_EQ(p.problem, "the X display :65000 does not answer");
    // The runtime directory exists here, but holds no such socket.
    p = ProbeDisplays(nullptr, "wayland-9", dir.Dir().c_str(), 2000);
    EXPECT_EQ(p.problem, "the Wayland display wayland-9 does not answer");
    p = ProbeDisplays(":65000", "wayland-9", nullptr, 2000);
    EXPECT_EQ(p.problem, "neither the Wayland display wayland-9 nor the X display :65000 answers");
    // Empty values count as unset, just like null ones.
    p = ProbeDisplays("", "", nullptr, 2000);
    EXPECT_EQ(p.problem, "neither DISPLAY nor WAYLAND_DISPLAY is set");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "refused at once";
}

// A server that listens is taken, under the SDL driver name of its kind.
TEST(DisplayProbe, ListeningServerAnswers) {
    TempDir dir("probe");
    const std::string path = dir.Dir() + "wayland-0";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The strict comparison leaves room for the terminating zero that is copied with the path.
    ASSERT_LT(path.size(), sizeof a.sun_path);
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Nobody calls accept: the kernel completes a connection to a listening socket by itself, so
    // the backlog is enough for the probes.
    ASSERT_EQ(listen(fd, 4), 0);
    // The dead X display is not reported once another display answers.
    DisplayProbe p = ProbeDisplays(":65000", "wayland-0", dir.Dir().c_str(), 2000);
    EXPECT_EQ(p.drivers, std::vector<std::string>{"wayland"});
    EXPECT_TRUE(p.problem.empty());
    p = ProbeDisplays(nullptr, path.c_str(), nullptr, 2000);  // an absolute name needs no runtime directory
    EXPECT_EQ(p.drivers, std::vector<std::string>{"wayland"});
    close(fd);
}

}  // namespace
