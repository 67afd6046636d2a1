#pragma once
// The model file and the load file of one model replaced as a pair: a load file
// refers to the nodes and elements by number, so after a renumbering or a node
// deletion the new model beside the old load file (or the other way round) would
// put every load on another node. Both are written out under temporary names
// first; only when both are complete do they replace their old files, and a
// failure on the way, a rename included, leaves both old files as they were.
#include "platform/dos_files.h"
#include "platform/result.h"

class FamilyRewrite {
public:
    // The files of CurrentFamily(), from Model(). A file that already holds what
    // would be written is not rewritten.
    Status WriteModel();
    Status WriteLoad();
    // After a failed write it replaces nothing and returns that failure again.
    // Replaces the old files with what was written: both together, or the one
    // written alone.
    Status Commit();

private:
    TextFile model_, load_;
    bool modelWritten_ = false, loadWritten_ = false;
    Status failure_;  // the first write that failed
};
