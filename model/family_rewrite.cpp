#include "model/family_rewrite.h"

#include <cstdint>
#include <string>

#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "platform/io_result.h"

namespace {
// The text under a temporary name; the rewrite stays open until the commit. A file
// that already holds the text is left alone: its time then still says that the
// results computed from it are current.
Status WriteText(TextFile& f, const std::string& path, const Status& valid, const std::string& text) {
    if (!valid.Ok()) return valid;
    std::string old;
    if (FileSizeAt(path) == int64_t(text.size()) && ReadWholeFile(path, old) && old == text) return {};
    IOResult();  // an unreadable old file is simply replaced
    f.Assign(path);
    f.Rewrite();
    TAVRO_TRY(IoStatus());
    f.Write(text);
    return IoStatus();
}
}  // namespace

Status FamilyRewrite::WriteModel() {
    Status s = WriteText(model_, CurrentFamily().modelPath, ModelFileWritable(), ModelFileText());
    modelWritten_ = s.Ok() && model_.IsOpen();
    if (failure_.Ok()) failure_ = s;
    return s;
}

Status FamilyRewrite::WriteLoad() {
    Status s = WriteText(load_, CurrentFamily().loadPath, LoadFileWritable(), LoadFileText());
    loadWritten_ = s.Ok() && load_.IsOpen();
    if (failure_.Ok()) failure_ = s;
    return s;
}

Status FamilyRewrite::Commit() {
    if (!failure_.Ok()) {
        // Half of a pair is no pair: what was written goes, the old files stay.
        model_.Core().Discard();
        load_.Core().Discard();
        modelWritten_ = loadWritten_ = false;
        return failure_;
    }
    if (modelWritten_ && loadWritten_) {
        CloseTogether(model_.Core(), load_.Core());
    } else if (modelWritten_ || loadWritten_) {
        (modelWritten_ ? model_ : load_).Close();
    }
    modelWritten_ = loadWritten_ = false;
    return IoStatus();
}
