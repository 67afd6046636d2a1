#pragma once
// The model file (.Z3E): title, counts, nodes and elements as text.
// Reads and writes the file of CurrentFamily() into Model(); the reader below also
// serves callers that keep the values themselves.
#include <functional>
#include <string>

#include "model/read_checks.h"
#include "platform/dos_files.h"
#include "platform/result.h"
#include "platform/vec3.h"

struct ModelCounts {
    long nodes = 0, elements = 0, difference = 0;  // difference: the stored largest node difference
};
struct ModelElementLine {
    long type = 0, nodeI = 0, nodeJ = 0, material = 0, geometry = 0;
    double rotation = 0;  // degrees
};

// The model file read step by step in file order, for a caller that keeps the values
// itself: ReadModelFile builds the records from it, the analysis fills its workspace
// with no records beside it. A step's failure is returned, not shown; nothing
// further is read then.
class ModelFileReader {
public:
    explicit ModelFileReader(ReadChecks checks) : checks_(checks) {}
    Status Open(const std::string& path);
    Status ReadTitle(std::string& title);  // line 1, up to 79 characters
    // Line 2, the three counts (checked as the mode says) and the node heading.
    Status ReadCounts(ModelCounts& counts);
    // The node lines, then the element heading; a failure of keep stops the reading.
    Status ReadNodes(const std::function<Status(int n, const Vec3& xyz)>& keep);
    // The element lines, each checked before keep sees it. End nodes outside the model
    // are refused in every mode; with Verify the band must hold the element too.
    Status ReadElements(const std::function<Status(int e, const ModelElementLine& line)>& keep);
    Status Close();

private:
    TextFile f_;
    ReadChecks checks_;
    ModelCounts counts_;
    Status CheckCount(int read) const;
    Status CheckElement(int e, const ModelElementLine& l) const;
};

struct ModelReadOptions {
    bool checks = false;   // the verification's checks (below)
    bool loads = false;    // the records get their load blocks (a load file follows)
    bool results = false;  // the records get their result blocks
};
// Reads the model file. Without a model file (CurrentFamily().modelExists false)
// the model is empty and complete. A failure is returned, not shown (the caller
// shows it with ShowStatus); Model() then holds what was created so far and the
// caller releases it with ReleaseAll.
// With checks the element checks of the verification are made; in both modes end
// nodes outside 1..node count are refused, and with checks an element whose node
// difference exceeds the stored largest node difference is refused (the band of the
// solver comes from that stored value). Without checks the stored value is raised
// to the real one instead.
Status ReadModelFile(ModelReadOptions options = {});
// Recomputes the largest node difference and writes the model file (replace-safe:
// the old file stays intact when the write fails).
Status WriteModelFile();
// The same to a given path (converter, tests).
Status WriteModelFileTo(const std::string& path);
// Whether the model can be written: a non-finite coordinate or angle names its
// node or element (the writers refuse it, since no reader would take it back).
Status ModelFileWritable();
// The file's text as WriteModelFile writes it.
std::string ModelFileText();

// Retitle: reads the model (message "Reading Beam Model File . . ." at (5, 23)),
// lets editTitle change the title (false = Esc: nothing is written), then rewrites
// the model file and, when a load file exists, reads and rewrites it with the new
// title, with the messages at (5, 23). Releases the records at the end.
// A step of the file menu: it shows its own failures. False when Esc was
// pressed or an error was shown.
bool RetitleModel(const std::function<bool(std::string& title)>& editTitle);
