#include "modelutil/command_pass.h"

#include "graphics/graphics_session.h"
#include "model/records.h"
#include "modelutil/node_geometry.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

constexpr int FieldX = 70, FieldWidth = 14;

}  // namespace

bool BeginCommand(const std::string& title, bool possible, std::initializer_list<Layer> numbers) {
    TitleMessageWindow(title);
    ShowProcessing();
    if (!possible) return false;
    AutoLayers(numbers);
    return true;
}

void StartPass(const std::vector<std::string>& labels) {
    ActivateMessageWindow(true);
    DrawText(5, MessageRow(5), "nn=" + std::to_string(Model().nodeCount) + " | ne=" +
                       std::to_string(Model().elementCount) + "      ");
    for (size_t k = 0; k < labels.size(); ++k) DrawText(5, Row(int(k)), labels[k]);
}

void ShowWorking() { ShowProcessing(); }

std::optional<int32_t> AskWholeField(int row, std::string& text, int32_t lo, int32_t hi) {
    return AskWhole(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi);
}

std::optional<double> AskRealField(int row, std::string& text, double lo, double hi) {
    return AskReal(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi);
}

std::optional<Range> AskRangeField(int row, std::string& text, int32_t max) {
    return AskRange(FieldX, row, FieldWidth, "", text, max);
}

std::optional<Vec3> AskPointField(int row, std::string& text) {
    return AskPoint(FieldX, row, FieldWidth, "", text, 1, Model().nodeCount);
}

std::optional<RealPair> AskPairField(int row, std::string& text) {
    return AskRealPair(FieldX, row, FieldWidth, "", text);
}

std::optional<RealTriple> AskTripleField(int row, std::string& text) {
    return AskRealTriple(GraphicRenderer(), FieldX, row, FieldWidth, "", text);
}

std::optional<Interval> AskInterval(int32_t count, std::string& start, std::string& end) {
    Interval i;
    if (!Answered(AskWholeField(Row(0), start, 1, count - 1), i.start) ||
        !Answered(AskWholeField(Row(1), end, i.start + 1, count), i.end))
        return std::nullopt;
    return i;
}

std::optional<char> AskYesNoField(int row, char& answer) {
    return AskKey(GraphicRenderer(), FieldX, row, "", "NY", answer);
}

void DeleteByRange(const std::string& title, const std::string& label, Layer numbers,
                   int (*count)(), bool (*remove)(int)) {
    if (!BeginCommand(title, count() > 0, {numbers})) return;
    std::string text;
    while (count() > 0) {
        StartPass({label});
        const std::optional<Range> r = AskRangeField(Row(0), text, count());
        if (!r) return;
        ShowWorking();
        int32_t current = r->start;
        for (int32_t k = 1; k <= r->count; ++k)
            current += remove(current) && r->step > 0 ? r->step - 1 : r->step;
        Redraw();
    }
}

void AutoLayers(std::initializer_list<Layer> layers) {
    if (!Settings().autoId) return;
    for (Layer l : layers) SetLayer(l, true);
}

LayerNote::LayerNote(std::initializer_list<Layer> layers) {
    for (Layer l : layers) noted_.push_back({l, Layers()[l]});
}

LayerNote::~LayerNote() {
    SetLayers(noted_);
    MendPicture();
}

Point3 Carry::Apply(const Point3& p) const {
    switch (kind) {
        case CarryKind::Move: return Add(p, delta);
        case CarryKind::Rotate: return RotateAbout(angles, center, p);
        case CarryKind::Mirror: {
            Point3 image = p;
            MirrorPoint(plane1, plane2, plane3, p, image);
            return image;
        }
    }
    return p;
}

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
        if (!Answered(AskPointField(Row(1), t.plane1), c.plane1) ||
            !Answered(AskPointField(Row(2), t.plane2), c.plane2) ||
            !Answered(AskPointField(Row(3), t.plane3), c.plane3))
            return false;
        Point3 n;
        if (PlaneNormal(c.plane1, c.plane2, c.plane3, n)) return true;
    }
}

bool AskRotation(CarryTexts& t, Carry& c) {
    if (!Answered(AskPointField(Row(1), t.center), c.center)) return false;
    for (;;) {
        if (!Answered(AskPointField(Row(2), t.angles), c.angles)) return false;
        if (c.angles.x != 0 || c.angles.y != 0 || c.angles.z != 0) return true;
    }
}

}  // namespace

std::optional<Carry> AskCarry(CarryKind kind, CarryTexts& texts) {
    Carry carry;
    carry.kind = kind;
    int copyRow = Row(2);
    switch (kind) {
        case CarryKind::Move:
            if (!Answered(AskPointField(Row(1), texts.delta), carry.delta)) return std::nullopt;
            break;
        case CarryKind::Mirror:
            if (!AskPlane(texts, carry)) return std::nullopt;
            copyRow = Row(4);
            break;
        case CarryKind::Rotate:
            if (!AskRotation(texts, carry)) return std::nullopt;
            copyRow = Row(3);
            break;
    }
    if (!AskYesNoField(copyRow, texts.copy)) return std::nullopt;
    carry.copy = texts.copy == 'Y';
    return carry;
}
