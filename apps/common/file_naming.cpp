#include "apps/common/file_naming.h"

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "ui/console.h"
#include "ui/prompts.h"

FamilyNames FamilyOf(const std::string& base) {
    FamilyNames f;
    f.base = base;
    f.modelFile = base + ".Z3E";
    f.loadFile = base + ".Z3L";
    f.outputFile = base + ".Z3O";
    f.plotFile = base + ".Z3P";
    return f;
}

void CheckFamilyExists(FamilyNames& family) {
    family.modelExists = FileExists(family.modelFile);
    family.loadExists = FileExists(family.loadFile);
    family.outputExists = FileExists(family.outputFile);
    family.plotExists = FileExists(family.plotFile);
}

bool CheckFamilyExistsShown(FamilyNames& family) {
    struct Entry { const std::string* name; bool* flag; };
    const Entry entries[] = {{&family.modelFile, &family.modelExists},
                             {&family.loadFile, &family.loadExists},
                             {&family.outputFile, &family.outputExists},
                             {&family.plotFile, &family.plotExists}};
    IOResult();
    for (const Entry& e : entries) {
        *e.flag = FileExistsAt(*e.name);
        int code = IOResult();
        if (code == 2 || code == 3) code = 0;  // simply not there
        SetIOResult(code);
        CheckIO();
        if (ErrorShown) return false;
    }
    return true;
}

std::string CommandLineName(const std::string& argument) {
    return UpperNamePart(argument.substr(0, MaxNameLength));
}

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
