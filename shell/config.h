#pragma once
// TAVRO.CFG: one record of 336 bytes, little-endian, in the program directory.
#include <string>

#include "graphics/graphics_session.h"
#include "platform/result.h"

// The configuration as it is in memory. The display settings that graphics and
// the utilities read are its base (graphics/graphics_session.h); the rest is
// the shell's own.
struct ConfigRecord : DisplaySettings {
    std::string fileDirectory;
    std::string materialName = "MATERIAL";
    std::string geometryName = "GEOMETRY";
};
// The configuration of the program (kept in the shell session).
ConfigRecord& Config();

constexpr int ConfigFileSize = 336;

// The record's bytes and back. Decoding survives any bytes: a short record
// fails, text lengths above 79 are cut, booleans are any non-zero byte.
std::string EncodeConfig(const ConfigRecord& record);
bool DecodeConfig(const std::string& bytes, ConfigRecord& record);

// A damaged file's view fields made usable: a value that is not a number takes
// its default, an angle beyond one turn is folded into -360..360 (720 reads 360).
void MendViewFields(ConfigRecord& record);

// A property file base name as the configuration screen takes it typed: printable,
// a valid file name, without directory and extension.
bool PropertyNameAcceptable(const std::string& name);
// A damaged file's property names made safe: one that could not have been typed
// takes its default, so the program directory's files are the only ones used.
void MendPropertyNames(ConfigRecord& record);

// The record with the built-in defaults; the file directory is `programDir`.
ConfigRecord DefaultConfig(const std::string& programDir);

std::string ConfigFileName();  // ProgramDirectory + "TAVRO.CFG"

// Start-up: create the file with the defaults when missing, then read it (the
// start-up applies it). Failures are fatal with their own texts; the program's
// entry point ends on them (EndFatally).
FatalOutcome EnsureConfig();
FatalOutcome WriteDefaultConfig();
FatalOutcome ReadConfig();
FatalOutcome WriteConfig();
