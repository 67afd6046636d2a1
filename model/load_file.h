#pragma once
// The load file (.Z3L): the one load case of the model, read into the boundary
// blocks of the nodes and the load blocks of the elements of Model().
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/read_checks.h"
#include "platform/dos_files.h"
#include "platform/result.h"

// One data line of a section.
struct LoadDataLine {
    long number = 0;     // the element or node
    double v[4] = {};    // the section's values, in file order
    long direction = 0;  // the direction; on a constraint line the code
};
// The sections, in file order.
enum class LoadSection { Temperatures, Trapezoids, Uniforms, Constraints, Springs, Loads, Moments, Displacements };

// The load file read step by step in file order, for a caller that keeps the values
// itself: ReadLoadFile stores them in the record blocks, the analysis builds its
// system from each line as it is read. A step's failure is returned, not shown;
// nothing further is read then.
class LoadFileReader {
public:
    explicit LoadFileReader(ReadChecks checks) : checks_(checks) {}
    // The model a Recheck holds the lines against: element types 1-based (0 truss, 1 beam).
    void RecheckAgainst(int nodeCount, std::vector<int> elementTypes);
    Status Open(const std::string& path);
    Status ReadTitle(std::string& title);  // line 1, up to 79 characters, and the empty line
    // The eight counts in file order: constraints, springs, temperatures, loads,
    // trapezoidal, uniform, moments, displacements.
    Status ReadCounts(long (&counts)[8]);
    Status ReadAcceleration(double& a);  // one of the three acceleration lines
    Status BeginSection();               // its empty line and heading
    // The section's lines: count of them, or for constraints lines until the code
    // characters read reach count. With Recheck a line that does not fit the model is
    // refused before keep sees it; a failure of keep stops the reading.
    Status ReadLines(LoadSection section, long count, const std::function<Status(const LoadDataLine&)>& keep);
    Status Close();

private:
    TextFile f_;
    ReadChecks checks_;
    int nodes_ = 0;
    std::vector<int> types_;
    bool Fits(LoadSection section, const LoadDataLine& d) const;
};

// Reads the load file of CurrentFamily(); the model must have been read with
// boundary/load blocks. Without a load file the summary is zeroed, no message.
// A failure is returned for the caller to show; values stored so far remain.
// Node or element numbers outside the model are refused with checks and skipped
// without (and skipped with checks when the model is empty: no model file); so are
// directions outside their range without checks.
Status ReadLoadFile(bool withChecks);
// Recounts the summary from the blocks and writes the file (replace-safe).
Status WriteLoadFile();
Status WriteLoadFileTo(const std::string& path);
std::string LoadFileText();
// Whether the load case can be written: a non-finite value names its node or element.
Status LoadFileWritable();
// Recounts Model().loadCase from the blocks (accelerations untouched).
void CountLoadCase();

// The digits of the node's constrained directions in ascending order; empty when none.
std::string ConstraintCode(int node);

struct ParsedConstraint {
    std::array<bool, 7> directions{};  // [1..6]
    bool valid = true;
};
// "0" or "" constrain nothing; otherwise every character must be 1..6. On an
// invalid character the directions set before it stay set.
ParsedConstraint ParseConstraintCode(const std::string& text);
