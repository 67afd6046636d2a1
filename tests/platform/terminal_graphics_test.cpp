// The raster as a terminal picture: where it goes, and sixel and kitty bytes
// that decode to the raster (sixel through libsixel's sixel2png).
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "platform/terminal_graphics.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace {
// A raster with a pattern that shows every colour, both ends of each row and odd rows.
Raster Pattern(int w, int h, bool mono = false) {
    Raster r;
    r.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = (x / 7 + y / 5 + (x * y) % 3) % 16;
            r.At(x, y) = uint8_t(mono ? (c % 2 ? 15 : 0) : c);
        }
    return r;
}

// RGB pixels of a PNG file or buffer (empty when unreadable).
std::vector<uint8_t> ReadRgb(const std::string& bytes, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    w = int(image.width), h = int(image.height);
    return rgb;
}

// Sixel carries colours in percent: within 2 of the palette's value.
bool Near(const uint8_t* rgb, const Rgb& c) {
    return std::abs(rgb[0] - c.r) <= 2 && std::abs(rgb[1] - c.g) <= 2 && std::abs(rgb[2] - c.b) <= 2;
}
}  // namespace

TEST(PlaceImage, WholeScaleCentredOnCellsElseTheLargestFit) {
    struct Case { int rw, rh, cols, rows, cw, ch; int w, h, col, row; } table[] = {
        {640, 480, 80, 30, 8, 16, 640, 480, 0, 0},
        {640, 480, 100, 40, 8, 16, 640, 480, 10, 5},
        {640, 480, 160, 60, 8, 16, 1280, 960, 0, 0},
        {640, 480, 200, 80, 10, 20, 1920, 1440, 4, 4},
        {640, 200, 80, 30, 8, 16, 640, 400, 0, 2},    // 200 lines shown twice
        {720, 348, 100, 30, 8, 16, 720, 348, 5, 4},   // Hercules
        {640, 480, 80, 24, 8, 16, 512, 384, 8, 0},    // smaller than one to one
    };
    for (const Case& c : table) {
        const ImagePlacement p = PlaceImage(c.rw, c.rh, c.cols, c.rows, c.cw, c.ch);
        EXPECT_EQ(p.width, c.w) << c.cols << "x" << c.rows;
        EXPECT_EQ(p.height, c.h) << c.cols << "x" << c.rows;
        EXPECT_EQ(p.col, c.col) << c.cols << "x" << c.rows;
        EXPECT_EQ(p.row, c.row) << c.cols << "x" << c.rows;
    }
    // The mouse: a terminal pixel back to the raster pixel, at both corners.
    const ImagePlacement p = PlaceImage(640, 200, 160, 60, 8, 16);  // scale 2, rows four times
    int x = 0, y = 0;
    p.RasterPixel(p.col * 8, p.row * 16, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    p.RasterPixel(p.col * 8 + p.width - 1, p.row * 16 + p.height - 1, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 199);
    p.RasterPixel(0, 0, x, y);  // outside the picture: its edge
    EXPECT_EQ(x, 0);
}

// Colour, monochrome and 200-line rasters, whole and as a band, decoded by
// libsixel: every pixel is the raster's colour, the band holds exactly its rows.
TEST(EncodeSixel, DecodesToTheRaster) {
    struct Case { int w, h; bool mono; int cols, rows; int first, last, left, right; } table[] = {
        {640, 480, false, 80, 30, 0, 479, 0, 639},
        {640, 200, true, 80, 30, 0, 399, 0, 639},
        {640, 480, false, 160, 60, 0, 959, 0, 1279},
        {640, 480, false, 80, 30, 64, 150, 0, 639},    // a band of rows
        {640, 480, false, 80, 30, 64, 150, 16, 301},   // a box
        {640, 480, false, 60, 20, 0, 299, 0, 399},     // scaled down
    };
    TempDir dir{"sixel"};
    for (const Case& c : table) {
        const Raster r = Pattern(c.w, c.h, c.mono);
        const ImagePlacement p = PlaceImage(c.w, c.h, c.cols, c.rows, 8, 16);
        const int last = std::min(c.last, p.height - 1);
        WriteBytes(dir.File("in.six"), EncodeSixel(r, p, c.first, last, c.left, c.right));
        const Captured decoded = RunTool({"sixel2png", "-i", dir.File("in.six"), "-o", dir.File("out.png")}, {}, 30, dir.path);
        ASSERT_EQ(decoded.outcome.exitCode, 0);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgb = ReadRgb(ReadBytes(dir.File("out.png")), w, h);
        ASSERT_EQ(w, c.right - c.left + 1);
        ASSERT_EQ(h, last - c.first + 1);
        const std::vector<uint8_t> picture = ScaledPicture(r, p);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!Near(&rgb[3 * (size_t(y) * w + x)], PaletteRgb[picture[size_t(c.first + y) * p.width + c.left + x]]))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " on " << c.cols << "x" << c.rows;
    }
}

TEST(EncodeKitty, PngPayloadInChunksDecodesToThePicture) {
    const Raster r = Pattern(640, 480);
    const ImagePlacement p = PlaceImage(640, 480, 160, 60, 8, 16);
    const std::string bytes = EncodeKitty(r, p, 5);
    // Chunks of at most 4096 payload bytes; the first carries the keys, the last m=0.
    std::string payload;
    size_t at = 0, chunks = 0;
    while ((at = bytes.find("\x1b_G", at)) != std::string::npos) {
        const size_t semi = bytes.find(';', at), stop = bytes.find("\x1b\\", at);
        ASSERT_NE(stop, std::string::npos);
        const std::string keys = bytes.substr(at + 3, semi - at - 3);
        if (chunks == 0) {
            EXPECT_NE(keys.find("a=T,f=100"), std::string::npos) << keys;
        }
        EXPECT_LE(stop - semi - 1, 4096u);
        payload += bytes.substr(semi + 1, stop - semi - 1);
        at = stop + 2, ++chunks;
        if (keys.find("m=0") != std::string::npos) break;
    }
    EXPECT_EQ(at, bytes.size());
    // Our own base64 undone by hand, then the PNG.
    std::string png;
    int bits = 0, value = 0;
    for (char ch : payload) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* hit = ch == '=' ? nullptr : std::strchr(digits, ch);
        if (!hit) continue;
        value = value << 6 | int(hit - digits), bits += 6;
        if (bits >= 8) png += char((value >> (bits -= 8)) & 0xFF);
    }
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadRgb(png, w, h);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 960);
    const std::vector<uint8_t> picture = ScaledPicture(r, p);
    int wrong = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        if (!Near(&rgb[3 * i], PaletteRgb[picture[i]])) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// Only what changed is sent again: nothing for the same raster, a band from
// the cell row of the first changed row for a small change, all on a new place.
TEST(TerminalPicture, SendsOnlyWhatChanged) {
    Raster r = Pattern(640, 480);
    const ImagePlacement p = PlaceImage(640, 480, 80, 30, 8, 16);
    TerminalPicture sixel(ImageProtocol::Sixel);
    const std::string full = sixel.Update(r, p, false);
    EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(full.find("\"1;1;640;480#"), std::string::npos);
    EXPECT_EQ(sixel.Update(r, p, false), "");
    r.At(21, 100) ^= 1, r.At(30, 110) ^= 1;
    const std::string band = sixel.Update(r, p, false);
    EXPECT_EQ(band.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(band.find("\x1b[7;3H\x1bP"), std::string::npos);  // row 96, column 16 start cell 7, 3
    EXPECT_NE(band.find("\"1;1;15;15#"), std::string::npos);    // columns 16 .. 30, rows 96 .. 110
    EXPECT_LT(band.size(), full.size() / 10);
    const std::string moved = sixel.Update(r, PlaceImage(640, 480, 100, 40, 8, 16), false);
    EXPECT_NE(moved.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(moved.find("\x1b[6;11H\x1bP"), std::string::npos);
    EXPECT_EQ(sixel.Remove(), "");  // a sixel picture goes with the cleared screen

    // Kitty: the whole image, then small changes as patches at their exact
    // place, one image per box; a large change replaces everything.
    TerminalPicture kitty(ImageProtocol::Kitty);
    const std::string first = kitty.Update(r, p, false);
    EXPECT_NE(first.find("a=T,f=100,q=2,C=1,i=" + std::to_string(kKittyImageId) + ",p=1,z=0,"), std::string::npos);
    EXPECT_EQ(kitty.Update(r, p, false), "");
    r.At(21, 100) ^= 1;
    const std::string patch = kitty.Update(r, p, false);
    EXPECT_NE(patch.find("\x1b[7;3H\x1b_Ga=T,f=100,q=2,C=1,i=" + std::to_string(kKittyImageId + 1) + ",p=1,X=5,Y=4,z=1,"),
              std::string::npos) << patch.substr(0, 80);
    r.At(21, 100) ^= 1;
    EXPECT_NE(kitty.Update(r, p, false).find("i=" + std::to_string(kKittyImageId + 1) + ",p=1,X=5,Y=4,z=2,"),
              std::string::npos);  // the same box: the same patch, on top
    r.At(0, 0) ^= 1, r.At(600, 400) ^= 1;  // a box of most of the picture
    const std::string large = kitty.Update(r, p, false);
    EXPECT_EQ(large.find(KittyDeleteAll()), large.find("\x1b[?25l") + 6);
    EXPECT_NE(large.find(",z=0,"), std::string::npos);
    EXPECT_EQ(kitty.Remove(), KittyDeleteAll());
    EXPECT_EQ(kitty.Remove(), "");

    // Inside tmux the kitty commands go through its passthrough, every ESC doubled.
    TerminalPicture tmux(ImageProtocol::Kitty, true);
    const std::string wrapped = tmux.Update(r, p, false);
    EXPECT_NE(wrapped.find("\x1bPtmux;\x1b\x1b_Ga=T"), std::string::npos);
    EXPECT_EQ(tmux.Remove(), "\x1bPtmux;\x1b\x1b_Ga=d,d=A,q=2\x1b\x1b\\\x1b\\");
}
