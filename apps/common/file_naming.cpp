/*
 * Turns names as given into full paths without their extension; model names resolve against the
 * current directory, property names against the program directory.
 */
#include "apps/common/file_naming.h"

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/text_screen.h"
#include "ui/console.h"
#include "ui/prompts.h"

// Arguments come in the disk's UTF-8; the program spells names in CP437, as typed.
std::string CommandLineName(const std::string& argument) { return UpperNamePart(NameFromDisk(argument)); }

namespace {
std::string WithoutExtension(const std::string& path) {
    FileNameParts p = SplitFileName(path);
    return p.dir + p.name;
}
}  // namespace

std::string ModelBaseOf(const std::string& name) { return WithoutExtension(ExpandPath(name)); }

std::string PropertyFileOf(const std::string& programDir, const std::string& name) {
    // With programDir "/p/", "STEEL.DAT" becomes "/p/STEEL.PRO", while "/q/STEEL" keeps its own
    // directory.
    std::string path = !name.empty() && name[0] == '/' ? name : programDir + name;
    return WithoutExtension(ExpandPath(path)) + ".PRO";
}
