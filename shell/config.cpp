/*
 * Turns the configuration in memory into a fixed 336-byte record and back, and keeps it on disk.
 * Writing encodes the record and, for a directory over 79 characters, adds a side file tied to it
 * by a check value. Reading decodes straight into the shared Config(), then mends unusable view
 * values and names, and last resolves the directory marker. EnsureConfig must come first at
 * start-up, because it creates a missing file before reading it.
 */
#include "shell/config.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/math_helpers.h"
#include "shell/shell_state.h"
#include "ui/prompts.h"

namespace {

// A text field takes 80 bytes, one for the length and 79 for characters, which is why the text
// offsets below lie 80 apart.
constexpr int MaxTextLength = 79;

// Shifting makes the bytes little-endian on any host: 258 is stored as 2, 1, 0, 0. The Put
// functions write in place, so the string must already have its full size.
void PutInt32(std::string& out, size_t at, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out[at + i] = char((u >> (8 * i)) & 0xFF);
}

int32_t GetInt32(const std::string& in, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return int32_t(u);
}

// The bit pattern is copied unchanged, so a value that is not a number survives the round trip and
// is dealt with by MendViewFields.
void PutDouble(std::string& out, size_t at, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) out[at + i] = char((u >> (8 * i)) & 0xFF);
}

double GetDouble(const std::string& in, size_t at) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(uint8_t(in[at + i])) << (8 * i);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Only the length byte and the characters are written; the rest of the field keeps the zeros
// EncodeConfig filled in.
void PutText(std::string& out, size_t at, const std::string& text) {
    size_t n = std::min<size_t>(text.size(), MaxTextLength);
    out[at] = char(n);
    for (size_t i = 0; i < n; ++i) out[at + 1 + i] = text[i];
}

// The length byte is read as unsigned, so a damaged 200 becomes 79 and the text cannot run into
// the next field.
std::string GetText(const std::string& in, size_t at) {
    size_t n = std::min<size_t>(uint8_t(in[at]), MaxTextLength);
    return in.substr(at + 1, n);
}

void PutTriple(std::string& out, size_t at, const Vec3& v) {
    for (int i = 0; i < 3; ++i) PutDouble(out, at + 8 * i, v[i]);
}

void GetTriple(const std::string& in, size_t at, Vec3& v) {
    for (int i = 0; i < 3; ++i) v[i] = GetDouble(in, at + 8 * i);
}

// Offsets of the record.
constexpr size_t OffCard = 0, OffPrinter = 4, OffMode = 8, OffOrient = 12, OffPort = 16;
constexpr size_t OffDir = 20, OffMaterial = 100, OffGeometry = 180;
// Each triple takes 24 bytes, three doubles of 8: 260, 284, 308, then the four switches from 332
// to 335.
constexpr size_t OffViewMin = 260, OffViewMax = 284, OffAngles = 308;
constexpr size_t OffAutoFit = 332, OffAutoId = 333, OffAutoInfo = 334, OffLoadId = 335;

std::string LongDirectoryFileName() { return Shell().programDirectory + LongDirectoryFile; }

// Opens a rewrite of a file and writes all of its bytes.
Status StartRewrite(BinaryFile& f, const std::string& name, const std::string& bytes) {
    // On success the file is left open, so that the caller decides when it is closed and, with a
    // side file, closes both at once.
    f.Assign(name);
    f.Rewrite();
    TAVRO_TRY(IoStatus());
    f.Write(bytes.data(), bytes.size());
    return IoStatus();
}

// Writes the record through a temporary file. A directory the record cannot hold
// goes into the side file, and both replace their old files together; a record
// that holds its directory leaves no side file behind.
Status WriteRecord(const ConfigRecord& record) {
    const std::string side = LongDirectoryText(record);
    BinaryFile f, d;
    TAVRO_TRY(StartRewrite(f, ConfigFileName(), EncodeConfig(record)));
    if (side.empty()) {
        // The record is closed before the side file is erased: if closing fails, the long
        // directory of the earlier record is still there.
        f.Close();
        TAVRO_TRY(IoStatus());
        if (FileExistsAt(LongDirectoryFileName())) EraseFile(LongDirectoryFileName());
        IOResult();  // a stale side file is ignored anyway
        return Status();
    }
    TAVRO_TRY(StartRewrite(d, LongDirectoryFileName(), side));
    CloseTogether(f.Core(), d.Core());
    return IoStatus();
}

// 64-bit FNV-1a: a check value that ties the side file to its record.
uint64_t CheckValue(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // The unsigned char matters: a signed byte above 127 would be extended to 64 bits and change
    // the result. The product wraps modulo 2 to the 64th.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// With the 16 hexadecimal digits that follow, a marker has 27 characters and fits the directory
// field.
constexpr const char* MarkerPrefix = "*TAVRO.DIR ";

// The configuration's failures end the program with their own text; the I/O
// failure behind them is not shown.
FatalOutcome FatalUnless(const Status& s, const char* text) {
    // An empty outcome means carry on. A status that names no file is reported against the
    // configuration file.
    if (s.Ok()) return std::nullopt;
    return FatalFailure{Status(), text, s.File().empty() ? ConfigFileName() : s.File()};
}

}  // namespace

std::string EncodeConfig(const ConfigRecord& r) {
    // Zero filling makes equal records give equal bytes, so encodings can be compared to find out
    // whether anything was changed.
    std::string out(ConfigFileSize, '\0');
    PutInt32(out, OffCard, r.card);
    PutInt32(out, OffPrinter, r.printer);
    PutInt32(out, OffMode, r.printerMode);
    PutInt32(out, OffOrient, r.orientation);
    PutInt32(out, OffPort, r.port);
    // A directory of exactly 79 characters is stored as it is; one of 80 becomes a marker.
    PutText(out, OffDir, r.fileDirectory.size() > size_t(MaxTextLength) ? LongDirectoryMarker(r.fileDirectory)
                                                                         : r.fileDirectory);
    PutText(out, OffMaterial, r.materialName);
    PutText(out, OffGeometry, r.geometryName);
    PutTriple(out, OffViewMin, r.viewMin);
    PutTriple(out, OffViewMax, r.viewMax);
    PutTriple(out, OffAngles, r.viewAngles);
    out[OffAutoFit] = char(r.autoFit);
    out[OffAutoId] = char(r.autoId);
    out[OffAutoInfo] = char(r.autoInfo);
    out[OffLoadId] = char(r.loadId);
    return out;
}

bool DecodeConfig(const std::string& in, ConfigRecord& r) {
    // Checked before anything is assigned, so a short input leaves the record untouched. Bytes
    // beyond the record are ignored.
    if (in.size() < size_t(ConfigFileSize)) return false;
    r.card = GetInt32(in, OffCard);
    r.printer = GetInt32(in, OffPrinter);
    r.printerMode = GetInt32(in, OffMode);
    r.orientation = GetInt32(in, OffOrient);
    r.port = GetInt32(in, OffPort);
    // A directory cut from a longer one would be another directory: a field that
    // claims more than it can hold names none, and counts as not found.
    r.fileDirectory = uint8_t(in[OffDir]) > MaxTextLength ? std::string(MarkerPrefix) + "damaged" : GetText(in, OffDir);
    r.materialName = GetText(in, OffMaterial);
    r.geometryName = GetText(in, OffGeometry);
    GetTriple(in, OffViewMin, r.viewMin);
    GetTriple(in, OffViewMax, r.viewMax);
    GetTriple(in, OffAngles, r.viewAngles);
    r.autoFit = in[OffAutoFit] != 0;
    r.autoId = in[OffAutoId] != 0;
    r.autoInfo = in[OffAutoInfo] != 0;
    r.loadId = in[OffLoadId] != 0;
    return true;
}

void MendViewFields(ConfigRecord& r) {
    const ConfigRecord d;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(r.viewMin[i])) r.viewMin[i] = d.viewMin[i];
        if (!std::isfinite(r.viewMax[i])) r.viewMax[i] = d.viewMax[i];
        r.viewAngles[i] = std::isfinite(r.viewAngles[i]) ? NormalizeAngle(r.viewAngles[i]) : d.viewAngles[i];
    }
}

bool PropertyNameAcceptable(const std::string& name) {
    // Bytes above 127 are refused whether char is signed or not: they are either negative or
    // greater than the tilde.
    for (char c : name)
        if (c < ' ' || c > '~') return false;
    // The name must equal its own base name, which refuses a directory or an extension, as in
    // SUB/STEEL or STEEL.PRO.
    return FileNameAcceptable(name) && SplitFileName(name).name == name;
}

void MendPropertyNames(ConfigRecord& r) {
    const ConfigRecord d;
    if (!PropertyNameAcceptable(r.materialName)) r.materialName = d.materialName;
    if (!PropertyNameAcceptable(r.geometryName)) r.geometryName = d.geometryName;
}

std::string LongDirectoryMarker(const std::string& dir) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(CheckValue(dir)));
    return MarkerPrefix + std::string(hex);
}

bool IsLongDirectoryMarker(const std::string& field) {
    return field.compare(0, std::strlen(MarkerPrefix), MarkerPrefix) == 0;
}

std::string LongDirectoryText(const ConfigRecord& r) {
    // The line end also marks completeness: a side file cut short lacks it and is refused by
    // ResolveLongDirectory.
    return r.fileDirectory.size() > size_t(MaxTextLength) ? r.fileDirectory + "\n" : std::string();
}

// A field that is no marker already holds its directory, so the call succeeds without looking at
// the side bytes.
bool ResolveLongDirectory(ConfigRecord& r, const std::string& side) {
    if (!IsLongDirectoryMarker(r.fileDirectory)) return true;
    if (side.size() < 2 || side.size() > MaxDirectoryLength + 1 || side.back() != '\n') return false;
    std::string dir = side.substr(0, side.size() - 1);
    if (dir.find('\0') != std::string::npos || dir.find('\n') != std::string::npos) return false;
    // The check value is computed again and compared as a whole marker. The "damaged" marker from
    // DecodeConfig has no hexadecimal digits, so no side file can match it.
    if (dir.size() <= size_t(MaxTextLength) || LongDirectoryMarker(dir) != r.fileDirectory) return false;
    r.fileDirectory = dir;
    return true;
}

ConfigRecord DefaultConfig(const std::string& fileDirectory) {
    ConfigRecord r;
    r.fileDirectory = fileDirectory;
    return r;
}

std::string ConfigFileName() { return Shell().programDirectory + "TAVRO.CFG"; }

// Writes the defaults to disk only; Config() does not take them until ReadConfig runs.
FatalOutcome WriteDefaultConfig() {
    return FatalUnless(WriteRecord(DefaultConfig()), "Cannot initialize default parameter!");
}

FatalOutcome WriteConfig() { return FatalUnless(WriteRecord(Config()), "Cannot write default parameter!"); }

FatalOutcome ReadConfig() {
    const char* const failed = "Cannot read default parameter!";
    BinaryFile f;
    f.Assign(ConfigFileName());
    f.Reset();
    if (FatalOutcome fatal = FatalUnless(IoStatus(), failed)) return fatal;
    std::string bytes(ConfigFileSize, '\0');
    f.Read(bytes.data(), bytes.size());
    // The read status is kept while the file is closed, so the file is closed after a failed read
    // too. Either failure ends here before Config() is changed.
    Status read = IoStatus();
    f.Close();
    Status closed = IoStatus();
    if (!read.Ok() || !closed.Ok() || !DecodeConfig(bytes, Config()))
        return FatalFailure{Status(), failed, ConfigFileName()};
    MendViewFields(Config());
    MendPropertyNames(Config());
    // A side file that is missing, unreadable or not this record's leaves the
    // marker, which the start-up reports as a directory not found.
    if (IsLongDirectoryMarker(Config().fileDirectory)) {
        const std::string sideName = LongDirectoryFileName();
        const int64_t size = FileSizeAt(sideName);
        std::string side;
        // The size is checked first, so an oversized file is never loaded; the extra byte allows
        // for the line end.
        if (size >= 0 && size <= int64_t(MaxDirectoryLength) + 1 && ReadWholeFile(sideName, side))
            ResolveLongDirectory(Config(), side);
    }
    // Takes up an error the side file may have left, so that a later status check does not report
    // it as its own.
    IOResult();
    return std::nullopt;
}

FatalOutcome EnsureConfig() {
    if (!FileExistsAt(ConfigFileName())) {
        if (FatalOutcome fatal = WriteDefaultConfig()) return fatal;
    }
    // A file just created is read back as well, so Config() is filled and mended the same way in
    // both cases.
    return ReadConfig();
}
