#pragma once
// The pass screen shared by the node and element commands: the title in the
// message window frame, the "nn= | ne=" status line, the labels at x = 5 on
// rows 20, 30, ... and the input fields at x = 70 of their rows, 14 wide.
// Every Ask... returns the prompt's answer, none when Esc left the field.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "graphics/edit_prompts.h"
#include "graphics/model_draw.h"
#include "modelutil/model_utility.h"
#include "ui/graphic_window.h"
#include "ui/prompts.h"

constexpr int FirstRow = 20, RowStep = 10;
// The row of label k (0-based) on this screen.
inline int Row(int k) { return MessageRow(FirstRow + RowStep * k); }

// Titles the message window and shows " Processing . . . "; then, when the
// model has what the command needs, switches on the number layers it names
// (AUTO I.D. on) and returns true.
bool BeginCommand(const std::string& title, bool possible, std::initializer_list<Layer> numbers);
// Clears the message window, writes the status line and the labels.
void StartPass(const std::vector<std::string>& labels);
// " Processing . . . " on the prompt line while the work is done.
void ShowWorking();

std::optional<int32_t> AskWholeField(int row, std::string& text, int32_t lo, int32_t hi);
std::optional<double> AskRealField(int row, std::string& text, double lo, double hi);
std::optional<Range> AskRangeField(int row, std::string& text, int32_t max);
std::optional<Vec3> AskPointField(int row, std::string& text);  // node references 1..node count
std::optional<RealPair> AskPairField(int row, std::string& text);
std::optional<RealTriple> AskTripleField(int row, std::string& text);
// Start (1..count - 1) and End (after Start, up to count) on the first two rows.
struct Interval {
    int32_t start = 0, end = 0;
};
std::optional<Interval> AskInterval(int32_t count, std::string& start, std::string& end);
// N or Y; `answer` keeps the choice as the next default.
std::optional<char> AskYesNoField(int row, char& answer);

// The delete commands: passes of a range over 1..count() whose items keep
// meaning the numbers as they were typed; remove(n) says whether n went. Each
// pass ends with a full redraw.
void DeleteByRange(const std::string& title, const std::string& label, Layer numbers,
                   int (*count)(), bool (*remove)(int));

// The layers a command switches on when AUTO I.D. is on.
void AutoLayers(std::initializer_list<Layer> layers);

// Notes layer states and sets them back when it goes (a menu around a command).
class LayerNote {
public:
    explicit LayerNote(std::initializer_list<Layer> layers);
    ~LayerNote();
    LayerNote(const LayerNote&) = delete;
    LayerNote& operator=(const LayerNote&) = delete;
private:
    std::vector<std::pair<Layer, bool>> noted_;
};

// How a selection is carried: by a vector, a mirror plane or a rotation. The
// texts keep the answers from pass to pass.
enum class CarryKind { Move, Mirror, Rotate };
struct CarryTexts {
    std::string delta, plane1, plane2, plane3, center, angles;
    char copy = 'N';
};
struct Carry {
    CarryKind kind = CarryKind::Move;
    Point3 delta, plane1, plane2, plane3, center, angles;
    bool copy = false;
    Point3 Apply(const Point3& p) const;
};
// The labels after the selection label: "Delta  > " or the plane points or
// centre and angles, then "Copy   > ".
std::vector<std::string> CarryLabels(CarryKind kind);
// Asks them from label row 1 on: collinear plane points ask again from the first,
// angles 0,0,0 ask again.
std::optional<Carry> AskCarry(CarryKind kind, CarryTexts& texts);
