/*
 * Sorts a command line into run, help, version or refusal, then answers it. Parsing prints
 * nothing; AnswerProgramOptions does the printing and returns an exit code, or -1 when the program
 * should go on with the collected arguments.
 */
#include "apps/common/program_options.h"

#include <cstdio>

#ifndef TAVRO_BUILD_ID
#define TAVRO_BUILD_ID "unknown"
#endif

ProgramOptions ParseProgramOptions(const std::string& program, const std::vector<std::string>& args) {
    ProgramOptions o;
    // Counts only as the sole argument; beside others and before a "--", it is refused as unknown.
    if (args.size() == 1 && args[0] == "--help") {
        o.action = ProgramOptions::Action::Help;
        return o;
    }
    if (args.size() == 1 && args[0] == "--version") {
        o.action = ProgramOptions::Action::Version;
        return o;
    }
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A single-dash word such as "-x" is an ordinary argument, and after "--" so is everything
        // else.
        if (options && a.size() > 2 && a.compare(0, 2, "--") == 0) {
            o.action = ProgramOptions::Action::Refuse;
            o.refusal = program + ": unknown option '" + a + "' (try '" + program + " --help')";
            return o;
        }
        o.args.push_back(a);
    }
    return o;
}

std::string VersionText(const std::string& program) {
    return "TAVRO 2.0 (" + program + ") build " + std::string(TAVRO_BUILD_ID);
}

int AnswerProgramOptions(const ProgramOptions& options, const std::string& program, const char* helpText) {
    switch (options.action) {
        case ProgramOptions::Action::Run: return -1;
        case ProgramOptions::Action::Help: std::fputs(helpText, stdout); return 0;
        case ProgramOptions::Action::Version: std::printf("%s\n", VersionText(program).c_str()); return 0;
        case ProgramOptions::Action::Refuse: std::fprintf(stderr, "%s\n", options.refusal.c_str()); return 2;
    }
    return -1;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    // With argc 0 the range below would end before it starts.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

ArgvOf::ArgvOf(const char* program, const std::vector<std::string>& args) {
    store_.push_back(program);
    store_.insert(store_.end(), args.begin(), args.end());
    // The pointers refer into store_, so they are taken only once it has stopped growing.
    for (std::string& s : store_) ptrs_.push_back(s.data());
    ptrs_.push_back(nullptr);
}
