/*
 * Converts the in-memory configuration to a fixed byte layout and back, and carries it between
 * Config() and the file on disk. The Put and Get helpers work at the offsets of one shared table,
 * so encoding and decoding have to change together. Start-up goes through EnsureConfig, which
 * writes the defaults if the file is missing and then reads it like any other. Reading decodes
 * into Config() first and mends doubtful view fields and property names afterwards. A failure at
 * any stage comes back as a fatal outcome for the caller to pass on.
 */
#include "shell/config.h"

#include <cmath>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/math_helpers.h"
#include "shell/shell_state.h"
#include "ui/prompts.h"

namespace {

// A text field takes 80 bytes: one length byte and up to 79 characters.
constexpr int MaxTextLength = 79;

// Shifting instead of copying memory fixes the byte order whatever the host: 258 is stored as 2,
// 1, 0, 0. The caller must have sized the string beforehand, as nothing here extends it.
void PutInt32(std::string& out, size_t at, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out[at + i] = char((u >> (8 * i)) & 0xFF);
}

int32_t GetInt32(const std::string& in, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return int32_t(u);
}

// The bit pattern goes through an integer of the same size, so fractions, infinities and NaN come
// back unchanged.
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

// Longer text is cut without an error. Bytes after the text are left alone and stay zero only
// because EncodeConfig starts from a zeroed string.
void PutText(std::string& out, size_t at, const std::string& text) {
    size_t n = std::min<size_t>(text.size(), MaxTextLength);
    out[at] = char(n);
    for (size_t i = 0; i < n; ++i) out[at + 1 + i] = text[i];
}

std::string GetText(const std::string& in, size_t at) {
    size_t n = std::min<size_t>(uint8_t(in[at]), MaxTextLength);
    return in.substr(at + 1, n);
}

void PutTriple(std::string& out, size_t at, const double v[3]) {
    for (int i = 0; i < 3; ++i) PutDouble(out, at + 8 * i, v[i]);
}

void GetTriple(const std::string& in, size_t at, double v[3]) {
    for (int i = 0; i < 3; ++i) v[i] = GetDouble(in, at + 8 * i);
}

// Offsets of the record.
constexpr size_t OffCard = 0, OffPrinter = 4, OffMode = 8, OffOrient = 12, OffPort = 16;
// Each offset is the previous one plus that field's size: 20 + 80 = 100 for texts, 260 + 24 = 284
// for triples. The last switch at 335 ends the record at 336.
constexpr size_t OffDir = 20, OffMaterial = 100, OffGeometry = 180;
constexpr size_t OffViewMin = 260, OffViewMax = 284, OffAngles = 308;
constexpr size_t OffAutoFit = 332, OffAutoId = 333, OffAutoInfo = 334, OffLoadId = 335;

// Writes the record through a temporary file.
Status WriteRecord(const ConfigRecord& record) {
    std::string bytes = EncodeConfig(record);
    BinaryFile f;
    f.Assign(ConfigFileName());
    f.Rewrite();
    if (Status s = IoStatus(); !s.Ok()) return s;
    f.Write(bytes.data(), bytes.size());
    if (Status s = IoStatus(); !s.Ok()) return s;
    f.Close();
    return IoStatus();
}

// The configuration's failures end the program with their own text; the I/O
// failure behind them is not shown.
FatalOutcome FatalUnless(const Status& s, const char* text) {
    // An empty outcome means success, so callers can test it in an if and return it as it is.
    if (s.Ok()) return std::nullopt;
    return FatalFailure{Status(), text};
}

}  // namespace

std::string EncodeConfig(const ConfigRecord& r) {
    std::string out(ConfigFileSize, '\0');
    PutInt32(out, OffCard, r.card);
    PutInt32(out, OffPrinter, r.printer);
    PutInt32(out, OffMode, r.printerMode);
    PutInt32(out, OffOrient, r.orientation);
    PutInt32(out, OffPort, r.port);
    PutText(out, OffDir, r.fileDirectory);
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
    // Tested before the first assignment, so a refused record leaves r untouched. Bytes beyond the
    // record are ignored.
    if (in.size() < size_t(ConfigFileSize)) return false;
    r.card = GetInt32(in, OffCard);
    r.printer = GetInt32(in, OffPrinter);
    r.printerMode = GetInt32(in, OffMode);
    r.orientation = GetInt32(in, OffOrient);
    r.port = GetInt32(in, OffPort);
    r.fileDirectory = GetText(in, OffDir);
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

// Infinities are replaced as well as NaN, and the finite test comes first so that NormalizeAngle
// only gets finite angles.
void MendViewFields(ConfigRecord& r) {
    const ConfigRecord d;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(r.viewMin[i])) r.viewMin[i] = d.viewMin[i];
        if (!std::isfinite(r.viewMax[i])) r.viewMax[i] = d.viewMax[i];
        r.viewAngles[i] = std::isfinite(r.viewAngles[i]) ? NormalizeAngle(r.viewAngles[i]) : d.viewAngles[i];
    }
}

// Bytes above 126 fail whether char is signed or not: they are either negative, hence below the
// space, or above the tilde. The split must give back the whole name, which rules out anything
// with a part cut off.
bool PropertyNameAcceptable(const std::string& name) {
    for (char c : name)
        if (c < ' ' || c > '~') return false;
    return FileNameAcceptable(name) && SplitFileName(name).name == name;
}

void MendPropertyNames(ConfigRecord& r) {
    const ConfigRecord d;
    if (!PropertyNameAcceptable(r.materialName)) r.materialName = d.materialName;
    if (!PropertyNameAcceptable(r.geometryName)) r.geometryName = d.geometryName;
}

// Everything but the directory comes from the member initializers.
ConfigRecord DefaultConfig(const std::string& programDir) {
    ConfigRecord r;
    r.fileDirectory = programDir;
    return r;
}

std::string ConfigFileName() { return Shell().programDirectory + "TAVRO.CFG"; }

FatalOutcome WriteDefaultConfig() {
    return FatalUnless(WriteRecord(DefaultConfig(Shell().programDirectory)),
                       "Cannot initialize default parameter!");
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
    // The status is taken before closing, and the file is closed even after a failed read. The
    // buffer already has its full length, so a short file has to show in this status, not in the
    // decoder's size test.
    Status read = IoStatus();
    f.Close();
    Status closed = IoStatus();
    // The tests short-circuit, so Config() keeps its old values when reading or closing failed.
    if (!read.Ok() || !closed.Ok() || !DecodeConfig(bytes, Config())) return FatalFailure{Status(), failed};
    MendViewFields(Config());
    MendPropertyNames(Config());
    return std::nullopt;
}

FatalOutcome EnsureConfig() {
    if (!FileExistsAt(ConfigFileName())) {
        if (FatalOutcome fatal = WriteDefaultConfig()) return fatal;
    }
    // Writing the defaults does not fill Config(); this read does, on a first start too.
    return ReadConfig();
}
