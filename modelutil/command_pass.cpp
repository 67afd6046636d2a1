#include "modelutil/command_pass.h"

#include "graphics/graphics_session.h"
#include "model/records.h"
#include "modelutil/node_geometry.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

constexpr int FieldX = 70, FieldWidth = 14;

bool NotEsc() { return !EscPressed; }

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

bool AskWholeField(int row, std::string& text, int32_t lo, int32_t hi, int32_t& value) {
    AskWhole(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi, value);
    return NotEsc();
}

bool AskRealField(int row, std::string& text, double lo, double hi, double& value) {
    AskReal(GraphicRenderer(), FieldX, row, FieldWidth, "", text, lo, hi, value);
    return NotEsc();
}

bool AskRangeField(int row, std::string& text, int32_t max, Range& range) {
    range = AskRange(FieldX, row, FieldWidth, "", text, max);
    return NotEsc();
}

bool AskPointField(int row, std::string& text, Point3& p) {
    p = AskPoint(FieldX, row, FieldWidth, "", text, 1, Model().nodeCount);
    return NotEsc();
}

bool AskPairField(int row, std::string& text, double& a, double& b) {
    AskRealPair(FieldX, row, FieldWidth, "", text, a, b);
    return NotEsc();
}

bool AskTripleField(int row, std::string& text, double& a, double& b, double& c) {
    AskRealTriple(GraphicRenderer(), FieldX, row, FieldWidth, "", text, a, b, c);
    return NotEsc();
}

bool AskInterval(int32_t count, std::string& start, std::string& end, int32_t& a, int32_t& b) {
    return AskWholeField(Row(0), start, 1, count - 1, a) &&
           AskWholeField(Row(1), end, a + 1, count, b);
}

bool AskYesNoField(int row, char& answer) {
    AskKey(GraphicRenderer(), FieldX, row, "", "NY", answer);
    return NotEsc();
}

void DeleteByRange(const std::string& title, const std::string& label, Layer numbers,
                   int (*count)(), bool (*remove)(int)) {
    if (!BeginCommand(title, count() > 0, {numbers})) return;
    std::string text;
    while (count() > 0) {
        StartPass({label});
        Range r;
        if (!AskRangeField(Row(0), text, count(), r)) return;
        ShowWorking();
        int32_t current = r.start;
        for (int32_t k = 1; k <= r.count; ++k)
            current += remove(current) && r.step > 0 ? r.step - 1 : r.step;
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
        if (!AskPointField(Row(1), t.plane1, c.plane1) || !AskPointField(Row(2), t.plane2, c.plane2) ||
            !AskPointField(Row(3), t.plane3, c.plane3))
            return false;
        Point3 n;
        if (PlaneNormal(c.plane1, c.plane2, c.plane3, n)) return true;
    }
}

bool AskRotation(CarryTexts& t, Carry& c) {
    if (!AskPointField(Row(1), t.center, c.center)) return false;
    for (;;) {
        if (!AskPointField(Row(2), t.angles, c.angles)) return false;
        if (c.angles.x != 0 || c.angles.y != 0 || c.angles.z != 0) return true;
    }
}

}  // namespace

bool AskCarry(CarryKind kind, CarryTexts& texts, Carry& carry) {
    carry.kind = kind;
    int copyRow = Row(2);
    switch (kind) {
        case CarryKind::Move:
            if (!AskPointField(Row(1), texts.delta, carry.delta)) return false;
            break;
        case CarryKind::Mirror:
            if (!AskPlane(texts, carry)) return false;
            copyRow = Row(4);
            break;
        case CarryKind::Rotate:
            if (!AskRotation(texts, carry)) return false;
            copyRow = Row(3);
            break;
    }
    if (!AskYesNoField(copyRow, texts.copy)) return false;
    carry.copy = texts.copy == 'Y';
    return true;
}
