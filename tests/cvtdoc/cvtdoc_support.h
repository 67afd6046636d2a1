#pragma once
// Helpers of the converter and viewer tests: a key-feeding backend for in-process
// tests, temporary directories, file bytes, and running the built programs.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"

// Keys come from a queue; a poll sees a key only once `pollsBeforeKey` polls have
// passed, so a test can let a long operation run for a while before Esc arrives.
class QueueBackend : public Backend {
public:
    std::deque<int> keys;
    int pollsBeforeKey = 0;
    int polls = 0;
    int tones = 0;

    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override;
    bool KeyPressed() override;
    void Tone(int, int) override { ++tones; }
    void Delay(int) override {}
};

// Installs a fresh QueueBackend for one test and returns it.
QueueBackend& UseQueueBackend();

// A directory of its own for one test, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    std::string File(const std::string& name) const { return (path / name).string(); }
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string FixturePath(const std::string& name);

// Runs a built program (from TAVRO_TEST_BIN_DIR) in `dir` with the environment
// assignments `env` (for example "TAVRO_DISPLAY=terminal"), feeding `input` on
// standard input; stdout and stderr are captured.
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult RunProgram(const std::string& program, const std::string& args, const std::string& dir,
                     const std::string& env, const std::string& input);

// Row y (1-based) of a text snapshot written by the script backend, trailing blanks kept.
std::string SnapRow(const std::string& snapText, int y);
