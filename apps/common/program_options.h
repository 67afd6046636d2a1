#pragma once
// The Linux command-line conventions shared by the four programs: --help and
// --version as the only argument, any other "--" argument refused, and "--"
// ending option parsing so that a model named "--x" can still be given.
#include <string>
#include <vector>

struct ProgramOptions {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::vector<std::string> args;  // the arguments left for the program, "--" removed
    std::string refusal;            // the one line for standard error with Refuse
};

ProgramOptions ParseProgramOptions(const std::string& program, const std::vector<std::string>& args);

// "TAVRO 2.0" with the build identifier, one line.
std::string VersionText(const std::string& program);

// Acts on Help, Version and Refuse (texts to standard output, or the refusal to
// standard error) and returns the exit code; -1 when the program should run.
int AnswerProgramOptions(const ProgramOptions& options, const std::string& program, const char* helpText);

// The arguments as a program's own argv would give them.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// An argv of the program name and the arguments left, for entry points that take one.
class ArgvOf {
public:
    ArgvOf(const char* program, const std::vector<std::string>& args);
    int argc() const { return int(ptrs_.size()) - 1; }
    char** argv() { return ptrs_.data(); }

private:
    std::vector<std::string> store_;
    std::vector<char*> ptrs_;
};
