#pragma once
// Runs the interactive program on the script backend in a fresh directory and
// reads back what it left: exit code, snapshots, files.
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster.h"

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tavro-mu-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lines joined with CR LF, as the program's text files are.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Starts tavro with the script (keys and snapshots) in `dir`, which is both the
// program directory (configuration, fonts) and the file directory; kills it after `seconds`. Returns the exit code (-1 killed).
inline int RunTavro(const fs::path& dir, const std::string& script, int seconds = 60) {
    fs::create_directories(dir / "snaps");
    // Font data of the program directory.
    for (const char* f : {"LITT.CHR"}) {
        const fs::path src = fs::path(TAVRO_TEST_BIN_DIR) / f;
        std::error_code ec;
        if (fs::exists(src)) fs::copy_file(src, dir / f, fs::copy_options::overwrite_existing, ec);
    }
    WriteFile(dir / "script.txt", script);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        setenv("TAVRO_DISPLAY", "script", 1);
        setenv("TAVRO_SCRIPT", (dir / "script.txt").c_str(), 1);
        setenv("TAVRO_SNAPDIR", (dir / "snaps").c_str(), 1);
        setenv("TAVRO_HOME", dir.c_str(), 1);
        unsetenv("TAVRO_MEMORY");
        const std::string exe = std::string(TAVRO_TEST_BIN_DIR) + "/tavro";
        freopen("/dev/null", "r", stdin);
        freopen((dir / "stdout.txt").c_str(), "w", stdout);
        execl(exe.c_str(), exe.c_str(), "M=N", (char*)nullptr);
        _exit(121);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An indexed PNG read back as colour indices (width 0 when unreadable).
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return pixels[size_t(y) * width + x];
    }
};

inline IndexedImage ReadIndexedPng(const fs::path& p) {
    IndexedImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p.c_str())) return img;
    // Read as RGB and map back through the 16-colour palette.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return img;
    img.width = int(image.width);
    img.height = int(image.height);
    img.pixels.resize(size_t(img.width) * img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        int found = 255;
        for (int c = 0; c < 16; ++c)
            if (rgb[3 * i] == PaletteRgb[c].r && rgb[3 * i + 1] == PaletteRgb[c].g &&
                rgb[3 * i + 2] == PaletteRgb[c].b)
                found = c;
        img.pixels[i] = uint8_t(found);
    }
    return img;
}
