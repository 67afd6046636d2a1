#pragma once
// Runs the interactive program on the script backend in a fresh directory and
// reads back what it left: exit code, snapshots, files.
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

// Lines joined with CR LF, as the program's text files are.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Makes `dir` the program directory of a script run ("snaps/", the stroked font,
// the script in "script.txt") and returns the launch of tavro there on the script
// backend, with TAVRO_HOME `home` (the directory as the caller spells it).
inline Launch TavroScriptRun(const fs::path& dir, const std::string& home, const std::string& script,
                             const std::vector<std::string>& args = {"M=N"}) {
    fs::create_directories(dir / "snaps");
    std::error_code ec;  // a FIFO in the font's place stays (a hostile-file case)
    fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR", dir / "LITT.CHR", fs::copy_options::overwrite_existing, ec);
    WriteBytes(dir / "script.txt", script);
    Launch l;
    l.program = "tavro";
    l.args = args;
    l.dir = dir;
    l.env = ScriptEnv((dir / "script.txt").string(), (dir / "snaps").string());
    l.env.push_back({"TAVRO_HOME", home});
    return l;
}

// Starts tavro with the script (keys and snapshots) in `dir`, which is both the
// program directory (configuration, fonts) and the file directory; kills it after `seconds`. Returns the exit code (-1 killed).
// As an ordinary user (see Launch) the directory must be writable by that user.
inline int RunTavro(const fs::path& dir, const std::string& script, int seconds = 60,
                    bool ordinaryUser = false, SizeLimit fileSize = {}) {
    Launch run = TavroScriptRun(dir, dir.string(), script);
    run.unset = {"TAVRO_MEMORY"};
    run.output = (dir / "stdout.txt").string();
    run.errors = "/dev/stderr";
    run.seconds = seconds;
    run.ordinaryUser = ordinaryUser;
    run.fileSize = fileSize;
    return RunProgram(run).exitCode;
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

// The client area of the view window on the 640 x 480 screen.
constexpr int ViewLeft = 1, ViewTop = 21, ViewRight = 434, ViewBottom = 478;

// True when two 640 x 480 snapshots show the same picture in the view window.
inline bool SameView(const IndexedImage& a, const IndexedImage& b) {
    if (a.width != 640 || b.width != 640) return false;
    for (int y = ViewTop; y <= ViewBottom; ++y)
        for (int x = ViewLeft; x <= ViewRight; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

