#pragma once
// TAVRO.CFG: one record of 336 bytes, little-endian, in the program directory.
#include <string>

#include "graphics/graphics_session.h"
#include "platform/result.h"

// The configuration as it is in memory. The display settings that graphics and
// the utilities read are its base (graphics/graphics_session.h); the rest is
// the shell's own.
struct ConfigRecord : DisplaySettings {
    // The directory the user chose; empty: the directory the program was started in.
    std::string fileDirectory;
    std::string materialName = "MATERIAL";
    std::string geometryName = "GEOMETRY";
};
// The configuration of the program (kept in the shell session).
ConfigRecord& Config();

constexpr int ConfigFileSize = 336;

// The record's bytes and back. Decoding survives any bytes: a short record
// fails, text lengths above 79 are cut, booleans are any non-zero byte. A file
// directory too long for the record is encoded as its marker (below).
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

// The record with the built-in defaults; the file directory is the one given
// (empty: the start-up directory, as a new configuration has it).
ConfigRecord DefaultConfig(const std::string& fileDirectory = std::string());

// A file directory longer than the record's 79 characters is kept whole in the
// side file TAVRO.DIR of the program directory, written together with TAVRO.CFG;
// the record's field then holds a marker with a check value of the directory, so
// a record and a side file that do not belong together are never taken for each
// other (the directory then counts as not found).
constexpr const char* LongDirectoryFile = "TAVRO.DIR";
constexpr size_t MaxDirectoryLength = 4095;
std::string LongDirectoryMarker(const std::string& dir);
bool IsLongDirectoryMarker(const std::string& field);
// The side file's bytes for a record: the directory and a line end; empty when the
// record holds its directory itself.
std::string LongDirectoryText(const ConfigRecord& record);
// Puts the side file's directory in place of the record's marker when they belong
// together. False, the marker kept, when they do not.
bool ResolveLongDirectory(ConfigRecord& record, const std::string& sideBytes);

std::string ConfigFileName();  // ProgramDirectory + "TAVRO.CFG"

// Start-up: create the file with the defaults when missing, then read it (the
// start-up applies it). Failures are fatal with their own texts; the program's
// entry point ends on them (EndFatally).
FatalOutcome EnsureConfig();
FatalOutcome WriteDefaultConfig();
FatalOutcome ReadConfig();
FatalOutcome WriteConfig();
