#pragma once
// A fresh directory per test, removed afterwards: tests run in parallel, so each
// needs its own.
#include <filesystem>
#include <string>

class TempDir {
public:
    // Named /tmp/tavro-<tag>-XXXXXX (in TMPDIR when set), or in `base`.
    explicit TempDir(const std::string& tag = "test");
    TempDir(const std::string& tag, const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
    bool keep = false;  // leave the directory for a look after a failure

    // The directory with a trailing '/', for building names by concatenation.
    std::string Dir() const { return path.string() + "/"; }
    // A file in the directory.
    std::string operator/(const std::string& name) const { return Dir() + name; }
    std::string File(const std::string& name) const { return Dir() + name; }
    void Put(const std::string& name, const std::string& bytes) const;
    std::string Get(const std::string& name) const;
};

// Whole files as bytes; a missing file reads as empty.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
