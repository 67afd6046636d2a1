#pragma once
// The graphics raster as a picture in a terminal: where it goes, and the bytes
// that draw it with sixel or the kitty graphics protocol.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

enum class ImageProtocol { None, Sixel, Kitty };

// The picture on the terminal: its size in pixels and the cell of its top-left
// corner (0-based). Rows of modes with 200 lines or fewer are shown twice, as
// in the window, so the picture keeps its shape.
struct ImagePlacement {
    int width = 0, height = 0;  // picture pixels
    int col = 0, row = 0;       // first cell
    int cellW = 8, cellH = 16;
    int rasterW = 0, rasterH = 0;
    bool operator==(const ImagePlacement& o) const {
        return width == o.width && height == o.height && col == o.col && row == o.row && cellW == o.cellW &&
               cellH == o.cellH && rasterW == o.rasterW && rasterH == o.rasterH;
    }
    bool operator!=(const ImagePlacement& o) const { return !(*this == o); }
    // The raster pixel shown at a terminal pixel (0-based), clamped into the raster.
    void RasterPixel(int px, int py, int& x, int& y) const;
};

// Whole-number scale when the area holds the picture at least once, else the
// largest size that fits; centred on whole cells. `rows` of cells are usable.
ImagePlacement PlaceImage(int rasterW, int rasterH, int cols, int rows, int cellW, int cellH);

// The picture's rows `first`..`last` and columns `left`..`right` (0-based
// picture pixels; right -1: to the end) as one sixel image with the 16 colours in
// its registers; unset pixels of its last sixel row are left as they are on the
// terminal.
std::string EncodeSixel(const Raster& raster, const ImagePlacement& p, int first, int last, int left = 0,
                        int right = -1);

// The whole picture as a kitty image (PNG payload, id `id`), placed at the cursor
// without moving it.
std::string EncodeKitty(const Raster& raster, const ImagePlacement& p, int id);
// A PNG as a kitty image placed at the cursor without moving it, in chunks;
// `keys` adds the id, placement, offsets and layer.
std::string KittyImage(const std::vector<uint8_t>& png, const std::string& keys);
// Deletes every kitty image on the screen (on the alternate screen: ours) and
// frees their data.
std::string KittyDeleteAll();
// A sequence wrapped for tmux to pass on to the outer terminal.
std::string TmuxPassthrough(const std::string& sequence);

// The picture (p.width x p.height colour indices) the raster becomes.
std::vector<uint8_t> ScaledPicture(const Raster& raster, const ImagePlacement& p);
// An indexed PNG of the picture with the 16 colours; empty on failure.
std::vector<uint8_t> PicturePng(const std::vector<uint8_t>& picture, int width, int height);
std::string Base64(const uint8_t* data, size_t size);

// What the terminal shows of the raster, and the bytes that bring it up to date.
class TerminalPicture {
public:
    // `throughTmux`: kitty commands are wrapped for tmux's passthrough.
    explicit TerminalPicture(ImageProtocol protocol = ImageProtocol::None, bool throughTmux = false)
        : protocol_(protocol), tmux_(throughTmux) {}
    ImageProtocol Protocol() const { return protocol_; }
    // Bytes from the shown picture to the raster: everything when `full`, when
    // the placement changed or nothing is shown yet, otherwise only the rows that
    // changed (sixel: a band starting on a cell row; kitty: the image replaced).
    std::string Update(const Raster& raster, const ImagePlacement& p, bool full);
    // Bytes that take the picture away (kitty: the image deleted); the caller
    // clears the screen. Afterwards nothing counts as shown.
    std::string Remove();
    const ImagePlacement& Placement() const { return shown_; }

private:
    // A small change shown as an image of its own over the picture.
    struct Patch { int x, y, w, h, id; };
    ImageProtocol protocol_;
    bool tmux_ = false;
    bool showing_ = false;
    ImagePlacement shown_;
    std::vector<uint8_t> shownPixels_;
    std::vector<Patch> patches_;
    int layer_ = 0;  // the newest patch lies on top
    std::string Kitty(const std::string& sequence) const;
    // The id of the patch of exactly this box, 0 when there is none.
    int PatchId(int x, int y, int w, int h) const;
    std::string KittyPatch(const Raster& raster, const ImagePlacement& p, int left, int top, int right, int bottom);
};
constexpr int kKittyImageId = 7301;

// The box of raster pixels that differ between two rasters of one size
// (columns x1..x2, rows y1..y2): false when none.
bool ChangedBox(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int& x1, int& y1, int& x2,
                int& y2);
// The picture rows showing raster rows first..last, and the columns showing
// raster columns first..last.
void PictureRows(const ImagePlacement& p, int first, int last, int& top, int& bottom);
void PictureCols(const ImagePlacement& p, int first, int last, int& left, int& right);
