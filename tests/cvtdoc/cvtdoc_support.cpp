/*
 * Gives the converter and viewer tests a scripted keyboard, throwaway directories, byte-exact file
 * access and a way to run the built programs. An end-to-end test fills a TempDir through
 * WriteBytes, starts the program in it with RunProgram, then checks the files with ReadBytes or a
 * screen row with SnapRow. In-process tests install a QueueBackend instead and put keys in its
 * queue.
 */
#include "cvtdoc_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/keys.h"

int QueueBackend::ReadKey() {
    if (keys.empty()) return Key::Esc;  // end of input counts as Esc
    int k = keys.front();
    keys.pop_front();
    return k;
}

bool QueueBackend::KeyPressed() {
    // The count goes up after the comparison: with pollsBeforeKey at 3, three polls report nothing
    // and the fourth sees the queue. ReadKey ignores this delay.
    if (polls++ < pollsBeforeKey) return false;
    return !keys.empty();
}

QueueBackend& UseQueueBackend() {
    auto b = std::make_unique<QueueBackend>();
    // Taken before the move, which hands over ownership but leaves the object where it is. The
    // reference holds as long as the backend stays installed.
    QueueBackend& ref = *b;
    InstallBackend(std::move(b));
    return ref;
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("cvtdoc-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string FixturePath(const std::string& name) {
    return std::string(TAVRO_TEST_FIXTURES) + "/cvtdoc/" + name;
}

namespace {
// Makes one shell word of any text: a quote inside closes the word, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

// The directory and the program path are quoted here, but args and env go into the shell command
// as they are, so the caller must quote wildcards, blanks and backslashes.
RunResult RunProgram(const std::string& program, const std::string& args, const std::string& dir,
                     const std::string& env, const std::string& input) {
    std::string inputFile = dir + "/.stdin-" + program;
    WriteBytes(inputFile, input);
    std::string cmd = "cd " + Quote(dir) + " && env " + env + " " +
                      Quote(std::string(TAVRO_TEST_BIN_DIR) + "/" + program) + " " + args +
                      " < " + Quote(inputFile) + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // pclose returns a wait status, not an exit code. An end other than a normal exit is reported
    // as -1, like a command that could not be started.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Removed before returning, so tests that count the files in the directory do not see it.
    std::remove(inputFile.c_str());
    return r;
}

// A row past the end of the snapshot gives an empty string.
std::string SnapRow(const std::string& snapText, int y) {
    std::istringstream in(snapText);
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
        if (i == y) return line;
    return "";
}
