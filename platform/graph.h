#pragma once
// The raster graphics library: driver and mode table, start-up with result codes,
// viewports with clipping, colours, fill and line styles, lines, rectangles, bars,
// polygons, circles and ellipses, justified text in the 8 x 8 bitmap font and the
// small stroked font, text size, image size/save/restore and extra (printer)
// drivers installed by name.
//
// One graphics state, global to the program, like the PC library it stands in
// for. Coordinates are pixels relative to the current viewport; every drawing
// call is clipped to the viewport while clipping is on, and always to the device.
// Drawing goes to a Canvas: the screen raster for the built-in drivers, or the
// canvas an installed driver makes (printer pages, vector recorders).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace gr {

// Driver numbers (the graphic card settings 1..10 map onto them one to one).
constexpr int Detect = 0;
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMono = 5;
constexpr int IBM8514 = 6;
constexpr int HercMono = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;
constexpr int FirstInstalledDriver = 11;  // InstallDriver hands out 11, 12, ...

// Result codes of the last operation.
constexpr int Ok = 0;
constexpr int NoInitGraph = -1;
constexpr int NotDetected = -2;
constexpr int FileNotFound = -3;
constexpr int InvalidDriver = -4;
constexpr int NoLoadMem = -5;
constexpr int NoScanMem = -6;
constexpr int NoFloodMem = -7;
constexpr int FontNotFound = -8;
constexpr int NoFontMem = -9;
constexpr int InvalidMode = -10;
constexpr int Error = -11;
constexpr int IOError = -12;
constexpr int InvalidFont = -13;
constexpr int InvalidFontNum = -14;
constexpr int InvalidDeviceNum = -15;

// Line styles and thickness.
constexpr int SolidLine = 0;
constexpr int DottedLine = 1;
constexpr int CenterLine = 2;
constexpr int DashedLine = 3;
constexpr int UserBitLine = 4;
constexpr int NormalWidth = 1;
constexpr int ThickWidth = 3;

// The 12 standard fill patterns and the user pattern.
constexpr int EmptyFill = 0;        // background colour
constexpr int SolidFill = 1;
constexpr int LineFill = 2;         // ---
constexpr int LtSlashFill = 3;      // ///
constexpr int SlashFill = 4;        // /// thick
constexpr int BkSlashFill = 5;      // \\\ thick
constexpr int LtBkSlashFill = 6;    // \\\ light
constexpr int HatchFill = 7;
constexpr int XHatchFill = 8;
constexpr int InterleaveFill = 9;
constexpr int WideDotFill = 10;
constexpr int CloseDotFill = 11;
constexpr int UserFill = 12;

// Fonts, text direction and justification.
constexpr int BitmapFont = 0;  // built-in 8 x 8
constexpr int SmallFont = 2;   // stroked, from the font file
constexpr int HorizDir = 0;
constexpr int VertDir = 1;
constexpr int UserCharSize = 0;  // char size 0: scale by SetUserCharSize
constexpr int LeftText = 0, CenterText = 1, RightText = 2;   // horizontal
constexpr int BottomText = 0, TopText = 2;                   // vertical (CenterText = 1)

// PutImage and line write operations.
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

// The stroked font's data file, looked up in the start-up directory, then the
// read-only data directories (DataDirs).
constexpr const char* SmallFontFile = "LITT.CHR";

struct ModeInfo {
    int driver = 0, mode = 0;
    int width = 0, height = 0;  // pixels
    int colours = 0;            // 2, 4, 16 or 256
    int xAspect = 0, yAspect = 0;
    const char* name = "";
};

// The mode table entry, or nullptr for a pair the table does not hold.
const ModeInfo* FindMode(int driver, int mode);
// Modes of a driver: lowest and highest mode number (false for an unknown driver).
bool ModeRange(int driver, int& lo, int& hi);

// Detection: the emulated adapter is always VGA in its 640 x 480 x 16 mode.
void DetectGraph(int& driver, int& mode);

// Opens graphics. driver Detect detects first (and writes the chosen pair back).
// The stroked font file must be found in directory or a data directory;
// otherwise the result is FontNotFound and graphics stay closed.
void OpenGraph(int& driver, int& mode, const std::string& directory);
void CloseGraph();
bool GraphOpen();
// The result of the last operation; reading it resets it to Ok.
int GraphResult();
// The message text of a result code.
std::string GraphErrorText(int code);

// Resets every drawing setting to its default (viewport full screen, colours,
// styles, text settings, current position 0,0) without clearing the screen.
void ResetGraphDefaults();

int MaxX();
int MaxY();
int MaxColor();
int CurrentDriver();
int CurrentMode();
std::string DriverName();
void GetAspectRatio(int& xAspect, int& yAspect);
void SetAspectRatio(int xAspect, int yAspect);

// Viewports.
struct ViewportInfo {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // absolute device corners
    bool clip = true;
};
void SetViewport(int x1, int y1, int x2, int y2, bool clip);
ViewportInfo GetViewport();
void ClearViewport();  // fills it with the background colour, position to 0,0
void ClearDevice();    // the whole device, viewport and position reset

// Colours.
void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
// Palette: logical colour index to the displayed 16-colour palette entry.
void SetPalette(int index, int colour);
int GetPaletteEntry(int index);
void SetWriteMode(int mode);  // CopyPut or XorPut, for lines

// Fill and line styles.
void SetFillStyle(int pattern, int colour);
void SetFillPattern(const uint8_t pattern[8], int colour);  // user pattern (rows, MSB left)
void GetFillStyle(int& pattern, int& colour);
void SetLineStyle(int style, uint16_t userPattern, int thickness);
void GetLineStyle(int& style, uint16_t& userPattern, int& thickness);

// Pixels and lines. The current position moves with MoveTo, LineTo, LineRel and
// OutText.
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void Line(int x1, int y1, int x2, int y2);
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Rectangle(int x1, int y1, int x2, int y2);

// Areas: bars have no outline; Bar3D (depth 0) adds one.
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
struct Point { int x = 0, y = 0; };
void DrawPoly(std::span<const Point> points);  // open unless first == last
void FillPoly(std::span<const Point> points);  // outline in the line style, filled with the fill style

// Circles and ellipses; the y radius of a circle follows the aspect ratio so that
// it looks round. Angles in degrees, counter-clockwise from 3 o'clock.
void Circle(int x, int y, int radius);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);

// Text.
struct TextSettings {
    int font = BitmapFont;
    int direction = HorizDir;
    int charSize = 1;
    int horiz = LeftText;
    int vert = TopText;
};
void SetTextStyle(int font, int direction, int charSize);
void SetTextJustify(int horiz, int vert);
// With char size UserCharSize the stroked font is scaled by multX/divX, multY/divY
// of its own size; the bitmap font keeps size 1.
void SetUserCharSize(int multX, int divX, int multY, int divY);
TextSettings GetTextSettings();
void OutText(const std::string& text);  // at the current position (advances it when left-justified)
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Images. ImageSize is the byte count GetImage needs for the rectangle, or 0 when
// it would exceed 64 kB. GetImage fails (false) when the buffer is too small.
// PutImage puts it with its top-left corner at (x, y), clipped to the viewport.
unsigned ImageSize(int x1, int y1, int x2, int y2);
bool GetImage(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer);
void PutImage(int x, int y, std::span<const uint8_t> buffer, int op);

// Extra drivers (printers). A driver file name (without extension) is bound to a
// factory that makes the canvas for a mode; InstallDriver returns the driver
// number to open it with, or a negative result code. The factory may refuse a
// mode by returning nullptr (InvalidMode).
struct DeviceInfo {
    int width = 0, height = 0, colours = 16, xAspect = 10000, yAspect = 10000;
};
using CanvasFactory = std::function<std::unique_ptr<Canvas>(int mode, DeviceInfo& info)>;
void RegisterDriverFactory(const std::string& name, CanvasFactory factory);
int InstallDriver(const std::string& name);

// The canvas drawn on while graphics are open (nullptr when closed).
Canvas* CurrentCanvas();

}  // namespace gr
