#pragma once
// A fresh directory for the batch solver's end-to-end tests, with its program
// directory "home/" and the snapshot directory "snaps/" in it; runs a built program
// there with the script or terminal backend and reads back its output and snapshots.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

struct ProgramRun {
    TempDir temp{"tavroc"};
    std::string dir;  // the working directory, ends in '/'
    ProgramRun() : dir(temp.Dir()) {
        std::filesystem::create_directory(dir + "snaps");
        std::filesystem::create_directory(dir + "home");
    }
    std::string Read(const std::string& name) const { return ReadBytes(dir + name); }
    // A program of the build in the directory with the variables `env`, standard
    // output and error into files of the directory or paths with a '/' (errors "":
    // with the output); returns the exit code.
    int Run(const std::string& program, const std::vector<std::string>& args, const std::string& output,
            const std::string& errors = "", const Env& env = {}, SizeLimit fileSize = {}) const {
        auto in = [&](const std::string& f) { return f.empty() || f[0] == '/' ? f : dir + f; };
        Launch l{program, args, dir, With("TAVRO_HOME", dir + "home", env), {}, "/dev/null", in(output), in(errors)};
        l.fileSize = fileSize;
        return RunProgram(l).exitCode;
    }
    // A helper tool in the directory by its argument list; output and errors captured.
    Captured Tool(const std::vector<std::string>& argv, int seconds = 600) const {
        return RunTool(argv, {{"TAVRO_HOME", dir + "home"}}, seconds, dir);
    }
    // Through the script backend; the script text goes to a file.
    int Script(const std::string& program, const std::vector<std::string>& args, const std::string& script) const {
        WriteBytes(dir + "script.txt", script);
        Env env = ScriptEnv("script.txt", "snaps");
        env.push_back({"TAVRO_HOME", dir + "home"});
        return RunProgram({program, args, dir, env, {}, "/dev/null", dir + "out.txt", dir + "err.txt"}).exitCode;
    }
    // Through the terminal backend with the given bytes as standard input.
    int Piped(const std::string& program, const std::vector<std::string>& args, const std::string& input) const {
        WriteBytes(dir + "input.bin", input);
        const Env env = {{"TAVRO_DISPLAY", "terminal"}, {"TAVRO_HOME", dir + "home"}};
        return RunProgram({program, args, dir, env, {}, dir + "input.bin", dir + "out.txt", dir + "err.txt"}).exitCode;
    }
    // Row y (1-based) of a text snapshot.
    std::string SnapRow(const std::string& snap, int y) const {
        std::istringstream in(Read("snaps/" + snap + ".txt"));
        std::string line;
        for (int i = 1; std::getline(in, line); ++i)
            if (i == y) return line;
        return "<no row " + std::to_string(y) + ">";
    }
};

inline std::string Padded80(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
