/*
 * Builds range passes and reads their fields for the model utility. A pass is a RangePass filled
 * with labels and callbacks, which RunRangePass or the caller then runs. For a carry, the answers
 * are parsed into a Carry, and its Apply later maps single points. The label lists and the row
 * numbers used when asking describe the same screen, so they must change together.
 */
#include "modelutil/command_pass.h"

#include "graphics/graphics_session.h"
#include "model/records.h"
#include "modelutil/node_geometry.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

// Start stops at count - 1 so that a higher End remains: with count 5, Start 4 leaves only 5 for
// End.
std::optional<Interval> AskInterval(int32_t count, std::string& start, std::string& end) {
    Interval i;
    if (!Answered(AskWholeField(PassRow(0), start, 1, count - 1), i.start) ||
        !Answered(AskWholeField(PassRow(1), end, i.start + 1, count), i.end))
        return std::nullopt;
    return i;
}

void DeleteByRange(const std::string& title, const std::string& label, Layer numbers,
                   int (*count)(), bool (*remove)(int)) {
    RangePass pass;
    pass.title = title;
    pass.autoLayers = {numbers};
    pass.items = count;
    pass.labels = {label};
    pass.applyRange = [remove](const Range& r) {
        int32_t current = r.start;
        // A removal moves the later items down by one, so the next typed number is then only step
        // - 1 away. Typed 2, 5, 8: removing 2 leads to 4 (the old 5), and removing that leads to 6
        // (the old 8). With a negative step the items still to come lie below the removed one and
        // keep their numbers, so the full step holds.
        for (int32_t k = 1; k <= r.count; ++k)
            current += remove(current) && r.step > 0 ? r.step - 1 : r.step;
        return true;
    };
    pass.after = Redraw;
    RunRangePass(pass);
}

Vec3 Carry::Apply(const Vec3& p) const {
    switch (kind) {
        case CarryKind::Move: return p + delta;
        case CarryKind::Rotate: return RotateAbout(angles, center, p);
        case CarryKind::Mirror: {
            // The image starts as p, so the point stays where it was if nothing is written to it.
            Vec3 image = p;
            MirrorPoint(plane1, plane2, plane3, p, image);
            return image;
        }
    }
    return p;
}

// The order must match the rows AskCarry reads. CarryPass puts the selection label in front, so
// the first label here lands on row 1.
std::vector<std::string> CarryLabels(CarryKind kind) {
    switch (kind) {
        case CarryKind::Move: return {"Delta  > ", "Copy   > "};
        case CarryKind::Mirror: return {"Pl.Pt1 > ", "Pl.Pt2 > ", "Pl.Pt3 > ", "Copy   > "};
        case CarryKind::Rotate: return {"Center > ", "Angles > ", "Copy   > "};
    }
    return {};
}

namespace {

bool AskPlane(CarryTexts& t, Carry& c) {
    for (;;) {
        if (!Answered(AskPointField(PassRow(1), t.plane1), c.plane1) ||
            !Answered(AskPointField(PassRow(2), t.plane2), c.plane2) ||
            !Answered(AskPointField(PassRow(3), t.plane3), c.plane3))
            return false;
        // The normal is computed only to test the three points; Apply works from the points
        // themselves.
        Vec3 n;
        if (PlaneNormal(c.plane1, c.plane2, c.plane3, n)) return true;
    }
}

bool AskRotation(CarryTexts& t, Carry& c) {
    if (!Answered(AskPointField(PassRow(1), t.center), c.center)) return false;
    // Only the angles are asked again; the centre already given stands.
    for (;;) {
        if (!Answered(AskPointField(PassRow(2), t.angles), c.angles)) return false;
        if (c.angles.x != 0 || c.angles.y != 0 || c.angles.z != 0) return true;
    }
}

}  // namespace

std::optional<Carry> AskCarry(CarryKind kind, CarryTexts& texts) {
    Carry carry;
    carry.kind = kind;
    int copyRow = PassRow(2);
    switch (kind) {
        case CarryKind::Move:
            if (!Answered(AskPointField(PassRow(1), texts.delta), carry.delta)) return std::nullopt;
            break;
        case CarryKind::Mirror:
            if (!AskPlane(texts, carry)) return std::nullopt;
            copyRow = PassRow(4);
            break;
        case CarryKind::Rotate:
            if (!AskRotation(texts, carry)) return std::nullopt;
            copyRow = PassRow(3);
            break;
    }
    if (!AskYesNoField(copyRow, texts.copy)) return std::nullopt;
    carry.copy = texts.copy == 'Y';
    return carry;
}

RangePass CarryPass(const std::string& title, CarryKind kind, const std::string& label,
                    Layer numbers, int (*items)(), CarryTexts& texts, Carry& carry) {
    RangePass pass;
    pass.title = title;
    pass.autoLayers = {numbers};
    pass.items = items;
    pass.labels = CarryLabels(kind);
    pass.labels.insert(pass.labels.begin(), label);
    // The texts and the carry are held by reference, so the caller must keep both alive until the
    // pass has run.
    pass.askValues = [kind, &texts, &carry] { return Answered(AskCarry(kind, texts), carry); };
    return pass;
}
