/*
 * Creates a uniquely named directory for a test, removes it with its contents in the destructor
 * unless keep is set, and reads and writes whole files as bytes.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

TempDir::TempDir(const std::string& tag) : TempDir(tag, std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::string& tag, const std::filesystem::path& base) {
    std::string pattern = (base / ("tavro-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    if (!keep) std::filesystem::remove_all(path, ec);
}

void TempDir::Put(const std::string& name, const std::string& bytes) const { WriteBytes(path / name, bytes); }

std::string TempDir::Get(const std::string& name) const { return ReadBytes(path / name); }

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
