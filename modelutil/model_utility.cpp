// The model utility: the model and its load file read, the MAIN menu, the save question.
#include "modelutil/model_utility.h"

#include "graphics/edit_prompts.h"
#include "graphics/model_draw.h"
#include "graphics/utility_frame.h"
#include "model/family_rewrite.h"
#include "model/records.h"
#include "modelutil/node_commands.h"
#include "modelutil/renumber.h"
#include "ui/console.h"

namespace {

// The load file names nodes by number: a renumbered model must never stand
// beside its old load file, so the two replace their old files together.
bool SaveFiles(const UtilityFiles& files) {
    FamilyRewrite rewrite;
    ShowProgressLine(22, "Writing Beam Model File . . .");
    if (!ShowStatus(rewrite.WriteModel())) return false;
    if (files.load) {
        ShowProgressLine(23, "Writing Beam Load File . . .");
        if (!ShowStatus(rewrite.WriteLoad())) return false;
    }
    return ShowStatus(rewrite.Commit());
}

bool HasNodes(const UtilityFiles&) { return Model().nodeCount > 0; }
bool HasNodesAndElements(const UtilityFiles&) { return Model().nodeCount > 0 && Model().elementCount > 0; }

const UtilitySpec ModelUtility = {
    .name = "MODEL UTILITY",
    .load = Wanted::IfPresent,
    .main = {{"Model", ModelMenu},
             {"Node", NodeMenu},
             {"Element", ElementMenu, HasNodes},
             {"Renumber", RenumberNodes, HasNodesAndElements}},
    .saveQuestion = "Save Beam Model File (Y/N) > ",
    .save = SaveFiles,
};

}  // namespace

void RunModelUtility() { RunUtility(ModelUtility); }
