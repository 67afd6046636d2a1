#pragma once
// Helpers of the converter and viewer tests: a key-feeding backend for in-process
// tests, their fixtures, and running the built programs.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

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

inline std::string FixturePath(const std::string& name) { return std::string(TAVRO_TEST_FIXTURES) + "/cvtdoc/" + name; }
