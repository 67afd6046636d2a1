#pragma once
// Whether a display server really answers before the window is tried: a DISPLAY
// or WAYLAND_DISPLAY left over from another session (ssh, tmux) names a socket
// nobody listens on, and the program must then start on the terminal at once.
#include <string>
#include <vector>

struct DisplaySocket {
    bool local = true;   // a Unix socket at path (abstract when the path starts with '@')
    std::string path;
    std::string host;    // a TCP socket otherwise
    int port = 0;
};

// The sockets an X11 DISPLAY value ("[host]:number[.screen]") names, in the order
// the X library tries them; none when the value cannot be read.
std::vector<DisplaySocket> XDisplaySockets(const std::string& display);
// The socket of a WAYLAND_DISPLAY value: an absolute path, or a name in the runtime directory.
DisplaySocket WaylandSocket(const std::string& name, const std::string& runtimeDir);
// True when a connection is accepted within timeoutMs.
bool SocketAnswers(const DisplaySocket& socket, int timeoutMs);

// The display servers that answer, as SDL video driver names in the order to try
// ("x11", "wayland"); when none answers, why not, as a short phrase.
struct DisplayProbe {
    std::vector<std::string> drivers;
    std::string problem;
};
DisplayProbe ProbeDisplays(const char* display, const char* waylandDisplay, const char* runtimeDir,
                           int timeoutMs);
// The probe of this run's DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, made on
// first use: choosing the backend and opening the window ask the same servers.
const DisplayProbe& RunDisplays();
