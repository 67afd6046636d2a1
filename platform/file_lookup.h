#pragma once
// File look-ups and the current directory, leaving no pending I/O result behind
// except where the services themselves set one.
#include <cstdint>
#include <string>

bool FileExists(const std::string& name);
int64_t FileSizeOf(const std::string& name);
std::string CurrentDirOf(int drive);  // never cut, ends in '/'
void ChangeDir(const std::string& path);
