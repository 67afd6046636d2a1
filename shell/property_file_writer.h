#pragma once
// Writes a loaded property table back to its file: the title and heading lines,
// then one line per defined entry in number order.
#include <string>

#include "platform/result.h"
#include "shell/property_entries.h"

// The file's text as WritePropertyFile writes it (CR LF line ends).
std::string PropertyFileText(PropertyKind kind);
// Replaces the bound file; the old file stays as it was unless the whole text was
// written. A failure is returned for the caller to show.
Status WritePropertyFile(PropertyKind kind);
