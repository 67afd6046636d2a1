/*
 * Finds out which display servers accept a connection before a window is tried. The environment's
 * display names are turned into socket addresses, and each address gets a non-blocking connect
 * with a time limit, closed again at once without a byte sent. The outcome is either a list of
 * driver names in order of preference or a sentence saying what failed to answer. RunDisplays does
 * this once per process and hands out the kept result.
 */
#include "platform/display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kDisplayAnswerMs = 2000;  // a display server that takes longer is not there

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Waits for a non-blocking connect to finish; true when it was accepted.
bool Connected(int fd, int rc, int timeoutMs) {
    // A connect may finish at once, without the wait below.
    if (rc == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    // A refused connect also makes the socket writable, so poll alone proves nothing; SO_ERROR
    // tells success from failure.
    int err = 0;
    socklen_t len = sizeof err;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

bool UnixAnswers(const std::string& path, int timeoutMs) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const bool abstract = !path.empty() && path[0] == '@';
    // A path that fills sun_path is refused too, which leaves room for the closing zero byte.
    if (path.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, path.data(), path.size());
    if (abstract) a.sun_path[0] = '\0';
    // An abstract name is exactly the bytes counted, so a trailing zero would make it another
    // name; a file path counts its terminator. For display 0 both come to 18 bytes after the
    // offset: 18 + 0 with the '@', 17 + 1 without.
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 0 : 1));
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = Connected(fd, connect(fd, reinterpret_cast<sockaddr*>(&a), len), timeoutMs);
    close(fd);
    return ok;
}

bool TcpAnswers(const std::string& host, int port, int timeoutMs) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    // A host may resolve to several addresses; each gets the full timeout, so the total wait can
    // be longer than timeoutMs.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        ok = Connected(fd, connect(fd, a->ai_addr, a->ai_addrlen), timeoutMs);
        close(fd);
    }
    freeaddrinfo(found);
    return ok;
}
}  // namespace

std::vector<DisplaySocket> XDisplaySockets(const std::string& display) {
    std::vector<DisplaySocket> out;
    // The last colon is the separator, since an IPv6 host has colons of its own: "[::1]:0" splits
    // into "[::1]" and "0".
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return out;
    std::string host = display.substr(0, colon), number = display.substr(colon + 1);
    // Drops the screen number: "0.1" becomes "0".
    number = number.substr(0, number.find('.'));
    // Five digits at most keep the atoi calls below within int.
    if (!AllDigits(number) || number.size() > 5) return out;
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        out.push_back({true, "@" + path, "", 0});  // the abstract name first, as the X library does
        out.push_back({true, path, "", 0});
        // ":1" ends with TCP port 6001 on localhost, while "unix:1" stays with the local sockets.
        if (host.empty()) out.push_back({false, "", "localhost", 6000 + std::atoi(number.c_str())});
    } else {
        if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        out.push_back({false, "", host, 6000 + std::atoi(number.c_str())});
    }
    return out;
}

DisplaySocket WaylandSocket(const std::string& name, const std::string& runtimeDir) {
    if (!name.empty() && name[0] == '/') return {true, name, "", 0};
    return {true, runtimeDir + "/" + name, "", 0};
}

bool SocketAnswers(const DisplaySocket& s, int timeoutMs) {
    return s.local ? UnixAnswers(s.path, timeoutMs) : TcpAnswers(s.host, s.port, timeoutMs);
}

DisplayProbe ProbeDisplays(const char* display, const char* waylandDisplay, const char* runtimeDir,
                           int timeoutMs) {
    DisplayProbe probe;
    const std::string x = display ? display : "", w = waylandDisplay ? waylandDisplay : "";
    const std::string runtime = runtimeDir ? runtimeDir : "";
    if (x.empty() && w.empty()) {
        probe.problem = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return probe;
    }
    std::vector<std::string> silent;
    bool wayland = false, x11 = false;
    if (!w.empty()) {
        // A relative name needs the runtime directory; without one the joined path would wrongly
        // start at the root.
        const bool named = w[0] == '/' || !runtime.empty();
        wayland = named && SocketAnswers(WaylandSocket(w, runtime), timeoutMs);
        if (!wayland) silent.push_back("the Wayland display " + w);
    }
    if (!x.empty()) {
        for (const DisplaySocket& s : XDisplaySockets(x))
            if ((x11 = SocketAnswers(s, timeoutMs))) break;
        if (!x11) silent.push_back("the X display " + x);
    }
    // SDL's own order: X11 first, so that a desktop's Xwayland keeps the window's
    // decorations (SDL on Wayland may draw none).
    if (x11) probe.drivers.push_back("x11");
    if (wayland) probe.drivers.push_back("wayland");
    if (!probe.drivers.empty()) return probe;
    // With no driver found, each display that was set has added its entry, and at least one was
    // set, so silent[0] exists.
    probe.problem = silent.size() == 2 ? "neither " + silent[0] + " nor " + silent[1] + " answers"
                                       : silent[0] + " does not answer";
    return probe;
}

const DisplayProbe& RunDisplays() {
    // Probed on the first call only; later changes to the environment go unnoticed, and the
    // reference stays good until the program exits.
    static const DisplayProbe probe = ProbeDisplays(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                    std::getenv("XDG_RUNTIME_DIR"), kDisplayAnswerMs);
    return probe;
}
