/*
 * Makes a uniquely named directory under /tmp and writes and reads whole files in it as raw bytes;
 * the object must not be copied, since each copy would remove the directory.
 */
#pragma once
// A fresh directory per test, removed afterwards; tests run in parallel.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/tavro-platform-XXXXXX";
        // mkdtemp fills in the X's in place, hence the writable array.
        path = mkdtemp(tmpl);
        path += '/';
    }
    ~TempDir() {
        // With an error code remove_all reports trouble without throwing, as a destructor needs.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        // A file that cannot be opened reads as empty.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
