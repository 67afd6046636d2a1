#pragma once
// The model utility's parts of the pass screen (graphics/range_pass.h): the
// interval of two numbers, the delete commands, and how a selection is carried.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "graphics/range_pass.h"
#include "modelutil/model_utility.h"

// Start (1..count - 1) and End (after Start, up to count) on the first two rows.
struct Interval {
    int32_t start = 0, end = 0;
};
std::optional<Interval> AskInterval(int32_t count, std::string& start, std::string& end);
// The delete commands: passes of a range over 1..count() whose items keep
// meaning the numbers as they were typed; remove(n) says whether n went. Each
// pass ends with a full redraw.
void DeleteByRange(const std::string& title, const std::string& label, Layer numbers,
                   int (*count)(), bool (*remove)(int));

// How a selection is carried: by a vector, a mirror plane or a rotation. The
// texts keep the answers from pass to pass.
enum class CarryKind { Move, Mirror, Rotate };
struct CarryTexts {
    std::string delta, plane1, plane2, plane3, center, angles;
    char copy = 'N';
};
struct Carry {
    CarryKind kind = CarryKind::Move;
    Vec3 delta, plane1, plane2, plane3, center, angles;
    bool copy = false;
    Vec3 Apply(const Vec3& p) const;
};
// The labels after the selection label: "Delta  > " or the plane points or
// centre and angles, then "Copy   > ".
std::vector<std::string> CarryLabels(CarryKind kind);
// Asks them from label row 1 on: collinear plane points ask again from the first,
// angles 0,0,0 ask again.
std::optional<Carry> AskCarry(CarryKind kind, CarryTexts& texts);
// The pass of a carrying command: a range under `label` over 1..items(), then
// the carry, whose answers go to `carry` each pass. The caller adds what fits
// and what is applied.
RangePass CarryPass(const std::string& title, CarryKind kind, const std::string& label,
                    Layer numbers, int (*items)(), CarryTexts& texts, Carry& carry);
