/*
 * Holds the life cycle and the settings of the graphics library, all kept in the one state that
 * S() returns. OpenGraph loads the stroked font, makes a canvas from the mode table or an
 * installed factory, then resets the settings and clears the device, each step needing the one
 * before. The setters mask or check their arguments and store them, and the drawing code reads
 * them from the same state. A change of viewport or canvas has to be followed by UpdateClip,
 * because drawing tests only the stored clip rectangle. Failures are left in the result, which
 * GraphResult hands out once.
 */
#include "platform/graph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/dos_system.h"
#include "platform/graph_state.h"
#include "platform/raster.h"

namespace gr {
namespace detail {

// Works as a mask only for colour counts that are powers of two, as in the mode table: 16 gives
// 15. A factory that reported 10 would get 9 (binary 1001), and colour 2 would turn into 0.
int ColourMask() { return S().device.colours - 1; }

// The 0xFF holds the index to 255 even when a device reports more than 256 colours.
uint8_t Displayed(int colour) { return S().palette[size_t(colour & ColourMask() & 0xFF)]; }

// The reverse of Displayed by linear search, where the lowest match wins. In a 256-colour mode
// with the default palette, logical 17 is displayed as 1 and so reads back as 1.
int Logical(uint8_t displayed) {
    const State& s = S();
    int n = std::min(s.device.colours, 256);
    for (int c = 0; c < n; ++c)
        if (s.palette[size_t(c)] == displayed) return c;
    // Reached when the palette no longer holds the colour, for example after SetPalette. In a
    // four-colour mode an unlisted 5 becomes 5 & 3 = 1.
    return displayed & ColourMask();
}

// Without a canvas the size is 0 by 0 and the rectangle becomes 0..-1, which is empty, so line and
// span drawing stops at its clip test.
void UpdateClip() {
    State& s = S();
    int w = s.canvas ? s.canvas->Width() : 0, h = s.canvas ? s.canvas->Height() : 0;
    s.clipX1 = 0, s.clipY1 = 0, s.clipX2 = w - 1, s.clipY2 = h - 1;
    if (s.viewport.clip) {
        s.clipX1 = std::max(s.clipX1, s.viewport.x1);
        s.clipY1 = std::max(s.clipY1, s.viewport.y1);
        s.clipX2 = std::min(s.clipX2, s.viewport.x2);
        s.clipY2 = std::min(s.clipY2, s.viewport.y2);
    }
}

}  // namespace detail

using detail::S;

namespace {

// Resolutions, colour counts and pixel aspect ratios (x over y, y = 10000) of the
// emulated cards. The 4:3 screens give 4 * height / (3 * width); the 350-line
// modes use the aspect their monitors were adjusted to.
const ModeInfo kModes[] = {
    {CGA, 0, 320, 200, 4, 8333, 10000, "CGAC0"},      {CGA, 1, 320, 200, 4, 8333, 10000, "CGAC1"},
    {CGA, 2, 320, 200, 4, 8333, 10000, "CGAC2"},      {CGA, 3, 320, 200, 4, 8333, 10000, "CGAC3"},
    {CGA, 4, 640, 200, 2, 4167, 10000, "CGAHi"},      {MCGA, 0, 320, 200, 4, 8333, 10000, "MCGAC0"},
    {MCGA, 1, 320, 200, 4, 8333, 10000, "MCGAC1"},    {MCGA, 2, 320, 200, 4, 8333, 10000, "MCGAC2"},
    {MCGA, 3, 320, 200, 4, 8333, 10000, "MCGAC3"},    {MCGA, 4, 640, 200, 2, 4167, 10000, "MCGAMed"},
    {MCGA, 5, 640, 480, 2, 10000, 10000, "MCGAHi"},   {EGA, 0, 640, 200, 16, 4167, 10000, "EGALo"},
    {EGA, 1, 640, 350, 16, 7750, 10000, "EGAHi"},     {EGA64, 0, 640, 200, 16, 4167, 10000, "EGA64Lo"},
    {EGA64, 1, 640, 350, 4, 7750, 10000, "EGA64Hi"},  {EGAMono, 3, 640, 350, 2, 7750, 10000, "EGAMonoHi"},
    {IBM8514, 0, 640, 480, 256, 10000, 10000, "IBM8514Lo"},
    {IBM8514, 1, 1024, 768, 256, 10000, 10000, "IBM8514Hi"},
    {HercMono, 0, 720, 348, 2, 6444, 10000, "HercMonoHi"},
    {ATT400, 0, 320, 200, 4, 8333, 10000, "ATT400C0"}, {ATT400, 1, 320, 200, 4, 8333, 10000, "ATT400C1"},
    {ATT400, 2, 320, 200, 4, 8333, 10000, "ATT400C2"}, {ATT400, 3, 320, 200, 4, 8333, 10000, "ATT400C3"},
    {ATT400, 4, 640, 200, 2, 4167, 10000, "ATT400Med"}, {ATT400, 5, 640, 400, 2, 8333, 10000, "ATT400Hi"},
    {VGA, 0, 640, 200, 16, 4167, 10000, "VGALo"},     {VGA, 1, 640, 350, 16, 7750, 10000, "VGAMed"},
    {VGA, 2, 640, 480, 16, 10000, 10000, "VGAHi"},    {PC3270, 0, 720, 350, 2, 6481, 10000, "PC3270Hi"},
};

// Indexed by driver number, so the order must follow the constants CGA to PC3270; the blank fills
// the slot of Detect.
const char* const kDriverNames[] = {"", "CGA", "MCGA", "EGA", "EGA64", "EGAMONO", "IBM8514",
                                    "HERC", "ATT", "VGA", "PC3270"};

// The position in the list plus FirstInstalledDriver is the driver number handed to callers, so
// entries may be appended but not removed or reordered.
struct InstalledDriver {
    std::string name;
    CanvasFactory factory;
};
// Built on first use, so a factory can be registered even while another file's static objects are
// being initialised.
std::map<std::string, CanvasFactory>& Factories() {
    static std::map<std::string, CanvasFactory> f;
    return f;
}
std::vector<InstalledDriver>& Installed() {
    static std::vector<InstalledDriver> d;
    return d;
}

// Changes ASCII letters only. Registration and installation both pass names through it, which
// makes the look-up ignore case.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The displayed colours of the logical ones: 16-colour palette as is; two
// colours black and white; four colours a set closed under exclusive or.
void DefaultPalette(int colours) {
    auto& p = S().palette;
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i & 15);
    if (colours == 2) p[1] = 15;
    // Logical 1 ^ 2 = 3 agrees with displayed 3 ^ 12 = 15, so both ways of combining colours give
    // the same result.
    if (colours == 4) p[1] = 3, p[2] = 12, p[3] = 15;
}

// The stroked font from the start-up directory, else the read-only data
// directories (beside the executable, the installed share directories), so a
// program directory without font files still gets its graphics.
int LoadSmallFont(const std::string& directory) {
    std::vector<std::string> dirs = DataDirs();
    // The first place in the list gives the start-up directory precedence over the data
    // directories; an empty name means the current directory.
    dirs.insert(dirs.begin(), directory.empty() ? std::string("./") : directory);
    std::string path = FindDataFileIn(SmallFontFile, dirs);
    // Set before the first failing return, because GraphErrorText puts this name into the font
    // messages.
    S().lastFile = SmallFontFile;
    if (path.empty()) return FontNotFound;
    // Parsed into a fresh object, so a malformed file leaves the font already loaded in place.
    auto font = std::make_unique<StrokeFont>();
    if (!LoadStrokeFont(path, *font)) return InvalidFont;
    S().smallFont = std::move(font);
    return Ok;
}

int MakeCanvas(int driver, int mode) {
    detail::State& s = S();
    if (driver >= FirstInstalledDriver) {
        size_t k = size_t(driver - FirstInstalledDriver);
        if (k >= Installed().size()) return InvalidDriver;
        DeviceInfo info;
        s.lastFile = Installed()[k].name;
        auto canvas = Installed()[k].factory(mode, info);
        // A refusal returns before device and canvas are assigned, so neither is half changed.
        if (!canvas) return InvalidMode;
        s.device = info;
        s.canvas = std::move(canvas);
        // RawLine and FillSpan write through this pointer, so it must be renewed whenever the
        // canvas changes.
        s.direct = s.canvas->DirectRaster();
        return Ok;
    }
    const ModeInfo* m = FindMode(driver, mode);
    // Separates an unknown driver from a known one without that mode: EGAMono has only mode 3, so
    // mode 0 gives InvalidMode.
    if (!m) return (driver < CGA || driver > PC3270) ? InvalidDriver : InvalidMode;
    s.device = {m->width, m->height, m->colours, m->xAspect, m->yAspect};
    ScreenRaster().Resize(m->width, m->height);
    s.canvas = std::make_unique<RasterCanvas>(ScreenRaster());
    s.direct = s.canvas->DirectRaster();
    return Ok;
}

}  // namespace

const ModeInfo* FindMode(int driver, int mode) {
    for (const ModeInfo& m : kModes)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

// Leaves lo and hi untouched when it returns false, which includes installed drivers, as they have
// no table entries. CGA gives 0 and 4.
bool ModeRange(int driver, int& lo, int& hi) {
    bool any = false;
    for (const ModeInfo& m : kModes)
        if (m.driver == driver) {
            lo = any ? std::min(lo, m.mode) : m.mode;
            hi = any ? std::max(hi, m.mode) : m.mode;
            any = true;
        }
    return any;
}

void DetectGraph(int& driver, int& mode) {
    driver = VGA;
    mode = 2;
}

void OpenGraph(int& driver, int& mode, const std::string& directory) {
    detail::State& s = S();
    // Closing first lets an installed driver finish its output before its canvas is replaced. If a
    // later step fails, graphics stay closed and the reason is in the result.
    if (s.open) CloseGraph();
    if (driver == Detect) DetectGraph(driver, mode);
    s.result = LoadSmallFont(directory);
    if (s.result != Ok) return;
    s.result = MakeCanvas(driver, mode);
    if (s.result != Ok) return;
    s.driver = driver;
    s.mode = mode;
    s.open = true;
    // Needs the device set by MakeCanvas, and must precede ClearDevice, which paints with the
    // background colour and palette set here.
    ResetGraphDefaults();
    ClearDevice();
}

// Only the canvas goes; device size, palette and styles keep their last values, so MaxX still
// answers for the closed mode.
void CloseGraph() {
    detail::State& s = S();
    s.canvas.reset();  // an installed driver writes its output as its canvas goes
    s.direct = nullptr;
    s.open = false;
    detail::UpdateClip();
}

bool GraphOpen() { return S().open; }

// Successful setters don't clear an earlier error, so it stays until it is read here or OpenGraph
// overwrites it.
int GraphResult() {
    int r = S().result;
    S().result = Ok;
    return r;
}

std::string GraphErrorText(int code) {
    // The name belongs to the latest font or driver look-up, so ask for the text before starting
    // another.
    const std::string file = " (" + S().lastFile + ")";
    switch (code) {
    case Ok: return "No error";
    case NoInitGraph: return "Graphics not initialized";
    case NotDetected: return "Graphics hardware not detected";
    case FileNotFound: return "Device driver file not found" + file;
    case InvalidDriver: return "Invalid device driver file" + file;
    case NoLoadMem: return "Not enough memory to load driver";
    case NoScanMem: return "Out of memory in scan fill";
    case NoFloodMem: return "Out of memory in flood fill";
    case FontNotFound: return "Font file not found" + file;
    case NoFontMem: return "Not enough memory to load font";
    case InvalidMode: return "Invalid graphics mode for selected driver";
    case Error: return "Graphics error";
    case IOError: return "Graphics I/O error";
    case InvalidFont: return "Invalid font file" + file;
    case InvalidFontNum: return "Invalid font number";
    case InvalidDeviceNum: return "Invalid device number";
    default: return "Graphics error #" + std::to_string(code);
    }
}

// Doesn't touch the stored user fill and user line patterns, nor an aspect ratio changed by
// SetAspectRatio.
void ResetGraphDefaults() {
    detail::State& s = S();
    DefaultPalette(s.device.colours);
    s.viewport = {0, 0, s.device.width - 1, s.device.height - 1, true};
    detail::UpdateClip();
    s.colour = MaxColor();
    s.bkColour = 0;
    s.writeMode = CopyPut;
    s.fillPattern = SolidFill;
    s.fillColour = MaxColor();
    s.lineStyle = SolidLine;
    s.linePattern = 0xFFFF;
    s.thickness = NormalWidth;
    s.cpX = s.cpY = 0;
    s.text = TextSettings{};
    s.multX = s.divX = s.multY = s.divY = 1;
}

int MaxX() { return S().device.width - 1; }
int MaxY() { return S().device.height - 1; }
int MaxColor() { return std::min(S().device.colours, 256) - 1; }
int CurrentDriver() { return S().driver; }
int CurrentMode() { return S().mode; }

std::string DriverName() {
    int d = S().driver;
    if (d >= CGA && d <= PC3270) return kDriverNames[d];
    size_t k = size_t(d - FirstInstalledDriver);
    // For numbers below 11 the subtraction wraps to a huge k, but the first test already fails and
    // k isn't used.
    return d >= FirstInstalledDriver && k < Installed().size() ? Installed()[k].name : "";
}

void GetAspectRatio(int& xAspect, int& yAspect) {
    xAspect = S().device.xAspect;
    yAspect = S().device.yAspect;
}

void SetAspectRatio(int xAspect, int yAspect) {
    // A ratio that isn't positive is ignored without setting the result.
    if (xAspect <= 0 || yAspect <= 0) return;
    S().device.xAspect = xAspect;
    S().device.yAspect = yAspect;
}

void SetViewport(int x1, int y1, int x2, int y2, bool clip) {
    detail::State& s = S();
    // Corners are absolute device pixels. A rejected call keeps the old viewport and position; a
    // viewport of a single pixel is accepted.
    if (x1 < 0 || y1 < 0 || x2 > MaxX() || y2 > MaxY() || x1 > x2 || y1 > y2) {
        s.result = Error;
        return;
    }
    s.viewport = {x1, y1, x2, y2, clip};
    detail::UpdateClip();
    s.cpX = s.cpY = 0;
}

ViewportInfo GetViewport() { return S().viewport; }

void ClearViewport() {
    detail::State& s = S();
    if (!s.canvas) return;
    const ViewportInfo& v = s.viewport;
    uint8_t bk = detail::Displayed(s.bkColour);
    int x1 = std::max(v.x1, 0), x2 = std::min(v.x2, MaxX());
    // Calls Span with the viewport's own bounds, not the clip rectangle, and holds them to the
    // device.
    for (int y = std::max(v.y1, 0); y <= std::min(v.y2, MaxY()); ++y) s.canvas->Span(x1, x2, y, bk);
    if (s.canvas->WantsVectors() && x1 <= x2) {
        // Clearing paints the paper over the viewport whatever the clip setting.
        int saved[4] = {s.clipX1, s.clipY1, s.clipX2, s.clipY2};
        s.clipX1 = x1, s.clipY1 = std::max(v.y1, 0), s.clipX2 = x2, s.clipY2 = std::min(v.y2, MaxY());
        const Point box[4] = {{x1, s.clipY1}, {x2, s.clipY1}, {x2, s.clipY2}, {x1, s.clipY2}};
        detail::EmitVectorArea(box, 4, bk, true);
        // EmitVectorArea copies the clip from the state, which is why it was swapped for the call
        // and has to be put back for later drawing.
        s.clipX1 = saved[0], s.clipY1 = saved[1], s.clipX2 = saved[2], s.clipY2 = saved[3];
    }
    s.cpX = s.cpY = 0;
}

void ClearDevice() {
    detail::State& s = S();
    // The corners go back to the full device while the clip flag keeps its setting.
    s.viewport = {0, 0, MaxX(), MaxY(), s.viewport.clip};
    detail::UpdateClip();
    ClearViewport();
}

// Out-of-range colours wrap instead of failing: 17 in a 16-colour mode becomes 1.
void SetColor(int colour) { S().colour = colour & MaxColor(); }
int GetColor() { return S().colour; }
void SetBkColor(int colour) { S().bkColour = colour & MaxColor(); }
int GetBkColor() { return S().bkColour; }

void SetPalette(int index, int colour) {
    if (index < 0 || index > MaxColor()) {
        S().result = Error;
        return;
    }
    S().palette[size_t(index)] = uint8_t(colour & 15);
}

int GetPaletteEntry(int index) { return index < 0 || index > MaxColor() ? -1 : S().palette[size_t(index)]; }

void SetWriteMode(int mode) { S().writeMode = mode == XorPut ? XorPut : CopyPut; }

void SetFillStyle(int pattern, int colour) {
    if (pattern < EmptyFill || pattern > UserFill) {
        S().result = Error;
        return;
    }
    S().fillPattern = pattern;
    S().fillColour = colour & MaxColor();
}

// The eight rows are copied, so the caller's array may go away afterwards.
void SetFillPattern(const uint8_t pattern[8], int colour) {
    std::copy(pattern, pattern + 8, S().userFill);
    S().fillPattern = UserFill;
    S().fillColour = colour & MaxColor();
}

void GetFillStyle(int& pattern, int& colour) {
    pattern = S().fillPattern;
    colour = S().fillColour;
}

void SetLineStyle(int style, uint16_t userPattern, int thickness) {
    // Dotted, centre line and dashed repeat every 16 pixels along the line.
    static const uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
    detail::State& s = S();
    // Checked before anything is stored, so a bad call changes no setting; it also keeps the index
    // into the four-entry table in range.
    if (style < SolidLine || style > UserBitLine || (thickness != NormalWidth && thickness != ThickWidth)) {
        s.result = Error;
        return;
    }
    s.lineStyle = style;
    // Kept for the standard styles too, so GetLineStyle returns what was passed.
    s.userLinePattern = userPattern;
    s.linePattern = style == UserBitLine ? userPattern : kPatterns[style];
    s.thickness = thickness;
}

void GetLineStyle(int& style, uint16_t& userPattern, int& thickness) {
    style = S().lineStyle;
    userPattern = S().userLinePattern;
    thickness = S().thickness;
}

// Registering a name again replaces the factory for later installs; a driver already installed
// keeps its own copy of the old one.
void RegisterDriverFactory(const std::string& name, CanvasFactory factory) {
    Factories()[Upper(name)] = std::move(factory);
}

// Installing the same name twice returns the same number. Only a failure writes the result, and
// the negative code is also returned.
int InstallDriver(const std::string& name) {
    std::string key = Upper(name);
    auto& installed = Installed();
    for (size_t k = 0; k < installed.size(); ++k)
        if (installed[k].name == key) return FirstInstalledDriver + int(k);
    auto it = Factories().find(key);
    S().lastFile = key;
    if (it == Factories().end()) return S().result = FileNotFound;
    installed.push_back({key, it->second});
    return FirstInstalledDriver + int(installed.size() - 1);
}

Canvas* CurrentCanvas() { return S().open ? S().canvas.get() : nullptr; }

}  // namespace gr
