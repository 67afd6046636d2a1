#pragma once
// The property file utility: the menu of the two property files and the entry
// screen that steps through, edits, copies, renumbers, deletes and prints entries
// and writes a changed table back.
#include "shell/property_entries.h"

void PropertyFileUtility();
void ManagePropertyFile(PropertyKind kind);
inline void ManageMaterialFile() { ManagePropertyFile(PropertyKind::Material); }
inline void ManageGeometryFile() { ManagePropertyFile(PropertyKind::Geometry); }
