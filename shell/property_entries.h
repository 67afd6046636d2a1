#pragma once
// The entries of the two loaded property tables seen alike: a kind, its values by
// index and its comment, so one entry screen and one writer serve both files.
#include <string>

#include "platform/result.h"

enum class PropertyKind { Material, Geometry };

int ValueCount(PropertyKind kind);  // 4 or 7
// Entry n (1..255) of the loaded table; nothing happens without a table.
double EntryValue(PropertyKind kind, int n, int index);
void SetEntryValue(PropertyKind kind, int n, int index, double value);
std::string EntryComment(PropertyKind kind, int n);
void SetEntryComment(PropertyKind kind, int n, const std::string& comment);  // cut to 30
bool EntryDefined(PropertyKind kind, int n);
// Makes entry `to` a copy of entry `from`.
void CopyPropertyEntry(PropertyKind kind, int from, int to);
// All values 0 and the comment empty.
void ClearPropertyEntry(PropertyKind kind, int n);
// The smallest undefined number from 1 on, 0 when all 255 are defined.
int FirstFreeNumber(PropertyKind kind);

// The bound file's full name, and reading it (without checks; a failure is
// returned for the caller to show) and releasing it.
std::string PropertyFilePath(PropertyKind kind);
Status ReadPropertyTable(PropertyKind kind);
void ReleasePropertyTable(PropertyKind kind);
