// PNG files of the bitmap printer: the same page as its PCX, a palette image
// of 2 colours (black and white, as the PCX shows them) or the 16 screen colours.
#include <png.h>

#include "hardcopy/raster_output.h"
#include "platform/raster.h"

std::string EncodePng(const PrintPage& p) {
    const bool two = p.format.colours == 2;
    std::vector<png_color> colours(two ? 2 : 16);
    for (size_t c = 0; c < colours.size(); ++c) {
        const Rgb rgb = two ? (c == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}) : PaletteRgb[c];
        colours[c] = {rgb.r, rgb.g, rgb.b};
    }
    std::vector<png_byte> indices(p.pixels.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = png_byte(two ? (p.pixels[i] != 0) : (p.pixels[i] & 15));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(colours.size());
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, indices.data(), 0, colours.data())) {
        png_image_free(&image);
        return {};
    }
    std::string out(size, '\0');
    const bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, colours.data());
    png_image_free(&image);
    if (!ok) return {};
    out.resize(size);
    return out;
}
