/*
 * Records lines, areas and texts as operations in drawing order and turns them into printer output
 * when the canvas is destroyed. The destructor picks the encoder by printer family and output
 * name, then leaves the result in the job's outcome, since it can return nothing itself.
 */
#include "hardcopy/vector_canvas.h"

#include <algorithm>
#include <new>

#include "platform/dos_files.h"
#include "platform/graph.h"

VectorCanvas::VectorCanvas(PrintJob& job, int width, int height, const PageFormat& format, const DriverMode& mode)
    : job_(job), page_{width, height, format, mode, {}} {}

// Closing the driver sends the page.
VectorCanvas::~VectorCanvas() {
    try {
        std::string bytes;
        if (page_.format.family == PrinterFamily::PostScript && job_.OutputNamedAs(".PDF")) {
            bytes = EncodePdf(page_);
        } else if (page_.format.family == PrinterFamily::PostScript) {
            std::string prolog;
            ReadWholeFile(job_.prologPath, prolog);
            // The result is dropped: a prolog that could not be read does not stop the page here.
            IOResult();
            bytes = EncodePostScript(page_, prolog);
        } else {
            bytes = EncodeHpgl(page_);
        }
        // The operations and their point lists go before delivery, so they are not held alongside
        // the encoded bytes.
        page_.ops = {};
        job_.outcome = bytes.empty() ? PrinterFileWriteError() : DeliverOutput(job_, bytes, page_.mode.port);
    } catch (const std::bad_alloc&) {
        job_.outcome = PrinterNoMemory();
    }
}

void VectorCanvas::VectorLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern) {
    VectorOp op;
    op.kind = VectorOp::Line;
    op.colour = colour;
    op.pattern = pattern;
    op.xy = {x1, y1, x2, y2};
    page_.ops.push_back(std::move(op));
}

void VectorCanvas::VectorFill(const VectorArea& a) {
    // The clip is inclusive: equal edges still leave one row or column.
    if (a.points < 3 || a.clipX1 > a.clipX2 || a.clipY1 > a.clipY2) return;
    VectorOp op;
    op.kind = VectorOp::Fill;
    op.colour = a.ink;
    op.paper = a.paper;
    op.xy.assign(a.xy, a.xy + 2 * a.points);
    op.patterned = a.pattern != nullptr;
    if (a.pattern) std::copy(a.pattern, a.pattern + 8, op.fill);
    op.clip[0] = a.clipX1, op.clip[1] = a.clipY1, op.clip[2] = a.clipX2, op.clip[3] = a.clipY2;
    page_.ops.push_back(std::move(op));
}

void VectorCanvas::VectorText(int x, int y, const std::string& text, uint8_t colour) {
    VectorOp op;
    op.kind = VectorOp::Text;
    op.colour = colour;
    op.xy = {x, y};
    op.text = text;
    // Measured now, because the text settings may differ by the time the page is encoded.
    op.width = gr::TextWidth(text);
    op.height = gr::TextHeight(text);
    op.vertical = gr::GetTextSettings().direction == gr::VertDir;
    page_.ops.push_back(std::move(op));
}
