// PDF pages of the PostScript printer, drawn with cairo from the same page
// operations as the PostScript job: the same paper, placement, greys, line
// styles, fill patterns and Helvetica text scaled to its box.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "hardcopy/vector_output.h"

namespace {

// Cairo hands over the PDF in chunks through this callback, the last of them while the surface is
// being finished, so the string behind closure must outlive cairo_surface_finish.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws one page's operations on a context that EncodePdf owns and has already given its
// transform, line width, caps and joins. Coordinates are device units in which a whole number is
// the centre of a pixel.
struct Painter {
    cairo_t* cr;
    const VectorPage& page;

    void Grey(uint8_t colour) {
        const double g = PostScriptGrey(colour, page.format);
        cairo_set_source_rgb(cr, g, g, g);
    }
    // A solid pattern yields no runs, and a dash count of zero turns dashing off in cairo. For
    // example 0xF0F0 gives 4 4 4 4.
    void Dash(uint16_t pattern) {
        const std::vector<int> runs = DashRuns(pattern);
        std::vector<double> d(runs.begin(), runs.end());
        cairo_set_dash(cr, d.data(), int(d.size()), 0);
    }
    void Polygon(const std::vector<int>& xy) {
        cairo_new_path(cr);
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            i == 0 ? cairo_move_to(cr, xy[i], xy[i + 1]) : cairo_line_to(cr, xy[i], xy[i + 1]);
        cairo_close_path(cr);
    }
    void Line(const VectorOp& op) {
        Grey(op.colour);
        Dash(op.pattern);
        cairo_new_path(cr);
        cairo_move_to(cr, op.xy[0], op.xy[1]);
        cairo_line_to(cr, op.xy[2], op.xy[3]);
        cairo_stroke(cr);
    }
    // The 8 x 8 pattern, first pixel in the high bit, as a repeating mask whose
    // cells start at the device origin, as the PostScript pattern's do.
    void PatternMask(const uint8_t rows[8]) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        // Cairo wants a flush before its pixels are written directly and a mark_dirty afterwards,
        // or it may use stale contents. Rows are stride bytes apart, which need not be 8.
        cairo_surface_flush(mask);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) data[y * stride + x] = (rows[y] & (0x80 >> x)) ? 255 : 0;
        cairo_surface_mark_dirty(mask);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        // This matrix takes user space to pattern space. Pixel 3 spans 2.5 to 3.5 in user space
        // and so lands on 3 to 4, exactly cell 3.
        cairo_matrix_init_translate(&m, 0.5, 0.5);  // device pixels, not their centres
        cairo_pattern_set_matrix(p, &m);
        // The mask repeats without end, so the paint is bounded only by the clip that Fill has
        // set.
        cairo_mask(cr, p);
        cairo_pattern_destroy(p);
        cairo_surface_destroy(mask);
    }
    void Fill(const VectorOp& op) {
        // A clip can only shrink, so the save and restore are what give the next operation the
        // whole page again.
        cairo_save(cr);
        cairo_new_path(cr);
        // The clip corners are inclusive pixels: 10 to 19 becomes 9.5 to 19.5, ten units wide.
        cairo_rectangle(cr, op.clip[0] - 0.5, op.clip[1] - 0.5, op.clip[2] - op.clip[0] + 1,
                        op.clip[3] - op.clip[1] + 1);
        cairo_clip(cr);
        Grey(op.patterned ? op.paper : op.colour);
        Polygon(op.xy);
        if (!op.patterned) {
            cairo_fill(cr);
        } else {
            // The path has to survive the paper fill because it becomes the clip for the pattern.
            cairo_fill_preserve(cr);
            cairo_clip(cr);
            Grey(op.colour);
            PatternMask(op.fill);
        }
        cairo_restore(cr);
    }
    void Text(const VectorOp& op) {
        if (op.text.empty() || op.height <= 0) return;
        cairo_save(cr);
        Grey(op.colour);
        if (op.vertical) {
            // Turned a quarter anticlockwise, the text runs up from xy[1] with its baseline at
            // xy[0] + height, so the letters' tops point left.
            cairo_translate(cr, op.xy[0] + op.height, op.xy[1]);
            cairo_rotate(cr, -M_PI / 2);
        } else {
            cairo_translate(cr, op.xy[0], op.xy[1] + op.height);
        }
        cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, op.height / 0.72);
        cairo_text_extents_t e;
        cairo_text_extents(cr, op.text.c_str(), &e);
        // Stretches along the baseline only, so the advance fills the box: 80 measured in a width
        // of 100 scales by 1.25. A zero advance would divide by zero.
        if (e.x_advance > 0) cairo_scale(cr, op.width / e.x_advance, 1);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, op.text.c_str());
        cairo_restore(cr);
    }
};

}  // namespace

// Returns the whole PDF as bytes, or an empty string when cairo reports an error.
std::string EncodePdf(const VectorPage& page) {
    const bool landscape = page.mode.landscape;
    const auto [paperW, paperH, s, across, along, left, bottom] = PlaceOnPaper(page);
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &out, paperW, paperH);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "TAVRO view");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TAVRO 2.0");
    cairo_t* cr = cairo_create(surface);
    // Device units with y downwards onto the paper (PDF space is y downwards
    // in cairo); a landscape picture's top runs along the paper's left edge.
    cairo_matrix_t m;
    // For an 8 x 10 inch page at 300 dpi on letter paper, s is 0.24, left 18 and bottom 36.
    // Portrait puts the origin at (18, 36) from the top left; landscape puts it at (18, 756) and
    // runs x up the paper.
    if (landscape)
        cairo_matrix_init(&m, 0, -s, s, 0, left, paperH - bottom);
    else
        cairo_matrix_init(&m, s, 0, 0, s, left, paperH - bottom - along);
    cairo_set_matrix(cr, &m);
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    Painter painter{cr, page};
    for (const VectorOp& op : page.ops) {
        switch (op.kind) {
            case VectorOp::Line: painter.Line(op); break;
            case VectorOp::Fill: painter.Fill(op); break;
            case VectorOp::Text: painter.Text(op); break;
        }
    }
    cairo_show_page(cr);
    // Cairo errors stick to the context, so one check covers all the drawing, but it must come
    // before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes the rest of the file through Append, so the surface status is final only
    // after it.
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!drawn || !finished) return {};
    return out;
}
