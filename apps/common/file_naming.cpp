#include "apps/common/file_naming.h"

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "ui/console.h"
#include "ui/prompts.h"

std::string CommandLineName(const std::string& argument) { return UpperNamePart(argument); }

namespace {
std::string WithoutExtension(const std::string& path) {
    FileNameParts p = SplitFileName(path);
    return p.dir + p.name;
}
}  // namespace

std::string ModelBaseOf(const std::string& name) { return WithoutExtension(ExpandPath(name)); }

std::string PropertyFileOf(const std::string& programDir, const std::string& name) {
    std::string path = !name.empty() && name[0] == '/' ? name : programDir + name;
    return WithoutExtension(ExpandPath(path)) + ".PRO";
}
