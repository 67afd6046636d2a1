#pragma once
// Hard copies of the bundled example made through the interactive program on
// the script backend, with the environment and limits a case needs.
#include <map>

#include "tests/apps/tavro/run_tavro.h"

struct HardCopyRun {
    TempDir dir{"hardcopy"};
    std::map<std::string, std::string> env;  // set for the run (an empty value too)
    SizeLimit fileSize;                      // how large its files may grow

    HardCopyRun() {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
            WriteBytes(dir.path / f, ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
    }
    fs::path Path(const std::string& name) const { return dir.path / name; }
    std::string Read(const std::string& name) const { return ReadBytes(Path(name)); }

    // Opens the example's model utility and its VIEW menu, runs `keys` there and
    // leaves without saving. Returns the exit code.
    int Run(const std::string& keys) { return RunScript("A C FRAME3D <Enter> M V " + keys + " Q Q N Q Q"); }

    // The whole script from the disclaimer on.
    int RunScript(const std::string& script) {
        Launch launch = TavroScriptRun(dir.path, dir.Dir(), script);
        for (const char* port : {"LPT1", "LPT2", "COM1", "COM2"})  // never a real spooler
            launch.env.push_back({std::string("TAVRO_") + port, dir.File(std::string(port) + ".PRN")});
        for (const auto& [k, v] : env) launch.env.push_back({k, v});
        launch.unset = {"TAVRO_MEMORY"};
        if (!env.count("TAVRO_DATA_DIRS")) launch.unset.push_back("TAVRO_DATA_DIRS");
        launch.output = dir.File("stdout.txt");
        launch.errors = "/dev/stderr";
        launch.seconds = 120;
        launch.fileSize = fileSize;
        return RunProgram(launch).exitCode;
    }
};

// The answers of one hard copy: printer, mode, port, orientation, then Size
// (empty: the default), form feed (empty: the default) and the file name.
inline std::string HardCopyKeys(int printer, int mode, int port, int orientation, const std::string& file,
                                const std::string& size = "", const std::string& formFeed = "") {
    auto answer = [](const std::string& s) { return s.empty() ? std::string("<Enter> ") : s + " <Enter> "; };
    std::string keys = "H " + answer(std::to_string(printer)) + answer(std::to_string(mode)) +
                       answer(std::to_string(port)) + answer(std::to_string(orientation)) + answer(size) +
                       (formFeed.empty() ? "<Enter> " : formFeed + " ");
    if (port == 5 || printer == 12) keys += answer(file);
    return keys;
}
