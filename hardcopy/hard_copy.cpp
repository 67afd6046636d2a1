#include "hardcopy/hard_copy.h"

#include <cmath>
#include <filesystem>

#include "graphics/model_draw.h"
#include "graphics/result_palette.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "hardcopy/print_job.h"
#include "hardcopy/printer_drivers.h"
#include "hardcopy/printer_registry.h"
#include "hardcopy/printer_tables.h"
#include "hardcopy/screen_image.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/io_result.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

constexpr int AnswerX = 82;
constexpr int NumberWidth = 3;
constexpr int SizeWidth = 7;
constexpr int FileNameWidth = 14;

// A value out of range becomes lo, not the nearest limit: 9 in the range 1 to 4 gives 1.
int InRange(int value, int lo, int hi) { return value >= lo && value <= hi ? value : lo; }

// One whole-number question; false after Esc.
bool AskNumber(int y, int lo, int hi, int defaultValue, int& value) {
    ActivateMessageWindow(false);
    std::string text = std::to_string(InRange(defaultValue, lo, hi));
    return Answered(AskWhole(GraphicRenderer(), AnswerX, MessageRow(y), NumberWidth, "", text, lo, hi),
                    value);
}

void ShowChoice(int y, const std::string& name) {
    ActivateMessageWindow(false);
    DrawText(AnswerX, MessageRow(y), name);
}

bool AskDevice(HardCopyRequest& a) {
    const DisplaySettings& c = Settings();
    TitleMessageWindow("Hard Copy");
    const char* labels[] = {"Printer > ", "   Mode > ", "   Port > ", " Orient > ", "   Size > ", "  FFeed > "};
    for (int k = 0; k < 6; ++k) ShowMessageAt(false, MessageRow(20 + 10 * k), labels[k]);
    if (!AskNumber(20, 1, PrinterCount, c.printer, a.printer)) return false;
    ShowChoice(20, PrinterName(a.printer).name);
    const int modes = PrinterName(a.printer).modeCount;
    if (!AskNumber(30, 1, modes, a.printer == c.printer ? c.printerMode : 1, a.mode)) return false;
    ShowChoice(30, ModeName(a.printer, a.mode));
    if (!AskNumber(40, 1, PortCount, c.port, a.port)) return false;
    ShowChoice(40, PortName(a.port));
    if (!AskNumber(50, 1, OrientationCount, c.orientation, a.orientation)) return false;
    ShowChoice(50, OrientationName(a.orientation));
    const double maxSize = MaxPrintSize(a.printer, a.mode, a.orientation);
    std::string text = RealToFixed(maxSize, 2);
    ActivateMessageWindow(false);
    if (!Answered(AskReal(GraphicRenderer(), AnswerX, MessageRow(60), SizeWidth, "", text, 1.0, maxSize),
                  a.size))
        return false;
    char ff = 'Y';
    ActivateMessageWindow(false);
    if (!AskKey(GraphicRenderer(), AnswerX, MessageRow(70), "", "YN", ff)) return false;
    a.formFeed = ff == 'Y';
    return true;
}

// A name with a directory part is taken as a path; any other goes into the
// file directory.
std::string OutputPath(const std::string& name, const std::string& fileDirectory) {
    // For a plain name the two strings are joined with nothing between them, so fileDirectory has
    // to end with its separator.
    if (name.find('/') != std::string::npos) return ExpandPath(name);
    return fileDirectory + name;
}

bool DirectoryExists(const std::string& dir) {
    std::error_code ec;
    return dir.empty() || std::filesystem::is_directory(ResolveCase(dir), ec);
}

// The output file is tried once to see that it can be written; an existing file
// keeps its content until the finished output replaces it, a new one is not made. False after
// Esc; `opened` tells whether the file could be opened.
bool AskOutputFile(HardCopyRequest& a, const HardCopyPlaces& places, Status& opened) {
    std::string text = places.modelBaseName + ".000";
    ActivateMessageWindow(false);
    // The default comes from a model name that may be longer than a typed one.
    const std::optional<std::string> name =
        AskFileName(GraphicRenderer(), 5, MessageRow(80), FileNameWidth, "PlotFile> ", text,
                    {.upper = true, .maxLength = MaxPathEditLength});
    if (!name) return false;
    a.outputFile = OutputPath(*name, places.fileDirectory);
    a.outputExisted = FileExistsAt(a.outputFile);
    IOResult();
    ProbeWritable(a.outputFile);  // no empty file is left for a signal to strand
    opened = IoStatus();
    // A name in a directory that does not exist is reported as such, not as a
    // missing file.
    if (opened.IoCode() == 2 && !DirectoryExists(SplitPath(a.outputFile).dir)) opened = Status::Io(3);
    return true;
}

// The small font is required for every printer, and printer 8 also needs its prolog file.
bool PrinterFilesPresent(int printer) {
    bool present = !FindDataFile(gr::SmallFontFile).empty();
    if (printer == 8) present = present && !FindDataFile("PSBGI.PS").empty();
    return present;
}

// Holds copies, since printing overwrites both originals. PrintView fills it by position, so the
// order of the members matters.
struct SavedView {
    TitledWindow window;
    ViewState view;
};

// Steps while the printer driver draws: page set-up, the view window moved onto
// the page, the kept view applied, colours for the printer, frame, title, layers.
void DrawOnPrinter(const HardCopyRequest& a, const SavedView& saved) {
    const DeviceColours& dc = CurrentDeviceColours();
    ResetDrawing(true);
    // The page starts as paper: the PaintJet's colour modes and the bitmap
    // have a paper colour other than 0.
    if (a.printer == 12 || dc.background != 0) {
        gr::SetFillStyle(gr::SolidFill, dc.background);
        gr::Bar(0, 0, gr::MaxX(), gr::MaxY());
    }
    const double screenAspect = Graphics().aspect;
    int xa = 1, ya = 1;
    gr::GetAspectRatio(xa, ya);
    const double printerAspect = double(xa) / double(ya);
    Graphics().aspect = printerAspect;
    KeepView();
    const TitledWindow& s = saved.window;
    // The bitmap is made as wide as the asked size, so its picture fills it;
    // on paper the size is a part of the page.
    const double maxSize = a.printer == 12 ? a.size : MaxPrintSize(a.printer, a.mode, a.orientation);
    PrintWindow pw = PrintWindowFor(gr::MaxX(), gr::MaxY(), a.size, maxSize, printerAspect, s.x2 - s.x1, s.y2 - s.y1,
                                    screenAspect);
    SetWindowGeometry(ViewWindow, 1, 1, pw.x2, pw.y2, pw.titleHeight, 2);
    ViewState& v = View();
    v.width = std::max<int>(1, ViewWindow.innerWidth);
    v.height = std::max<int>(1, ViewWindow.innerHeight);
    v.aspect = printerAspect;
    SetWorldWindow(v, KeptView.min, KeptView.max, 0);
    SetOrientation(v, KeptView.angles[0], KeptView.angles[1], KeptView.angles[2]);
    ChooseDrawingColours();
    ChooseResultPalette();
    DrawWindowFrame(ViewWindow);
    Redraw();
}

// The screen comes back as it was: driver, picture, window and view.
bool BackToScreen(ScreenImage& image, const SavedView& saved, const HardCopyPlaces& places) {
    // Graphics must be running on the screen again before the picture can be put back. The colours
    // come last, chosen anew for the screen device.
    if (!StartGraphics(places.programDirectory)) return false;
    RestoreScreenImage(image);
    ViewWindow = saved.window;
    View() = saved.view;
    ChooseDrawingColours();
    ChooseResultPalette();
    return true;
}

}  // namespace

Status PrintView(const HardCopyRequest& a, const HardCopyPlaces& places) {
    ResetOutputDevice();
    ChangeDir(places.programDirectory);
    TAVRO_TRY(IoStatus());
    ShowProcessing();
    ResetDrawing(false);
    ScreenImage image;
    TAVRO_TRY(SaveScreenImage(image));
    const DriverChoice driver = DriverFor(a.printer, a.mode);
    const int number = driver.baseMode < 0 ? -1 : gr::InstallDriver(driver.name);
    gr::GraphResult();
    OutputDevice& device = CurrentOutputDevice();
    device = {a.printer, a.mode, a.port, a.orientation, a.toFile};
    if (number < 0) return Status::Message("Cannot load printer");
    int mode = ComposeDriverMode(driver.baseMode, a.port, a.orientation, a.formFeed);
    const SavedView saved{ViewWindow, View()};
    gr::CloseGraph();
    PrintJob& job = HardCopySession().job;
    job = PrintJob{};
    if (a.toFile) job.outputFile = a.outputFile;
    if (a.printer == 12) {
        job.bitmapWidth = int(std::lround(a.size));
        job.bitmapHeight = int(std::lround(a.size / Graphics().aspect));
        job.bitmapColours = a.mode == 1 ? 2 : 16;
    }
    job.prologPath = FindDataFile("PSBGI.PS");
    int driverNumber = number;
    gr::OpenGraph(driverNumber, mode, places.programDirectory);
    const bool opened = gr::GraphResult() == gr::Ok;
    if (opened) {
        DrawOnPrinter(a, saved);
        gr::CloseGraph();
    }
    Graphics().aspect = saved.view.aspect;
    // Without the screen back its start-up failure has been shown already.
    if (!BackToScreen(image, saved, places)) return Status();
    // A driver that could not open says why only when the page had no memory.
    if (!opened && job.outcome.Ok()) return Status::Message("Cannot load printer");
    return job.outcome;
}

// Tries narrower and narrower windows until both sides fit. With page limits 1001 by 600, full
// size, square pixels and a 640 by 480 screen window, the first try is 1000 by 749, too high;
// twenty steps later 800 by 599 fits, with a title height of 12.
PrintWindow PrintWindowFor(int pageMaxX, int pageMaxY, double size, double maxSize, double printerAspect,
                           int screenWidth, int screenHeight, double screenAspect) {
    PrintWindow w;
    // Height over width of the screen window as it looks to the eye, with the pixel shape taken
    // into account.
    const double shape = double(screenHeight) / (double(std::max(1, screenWidth)) * screenAspect);
    for (int m = pageMaxX; m > 1; m -= 10) {
        w.x2 = int(std::lround((m - 1) * size / maxSize));
        w.y2 = int(std::lround((w.x2 - 1) * printerAspect * shape));
        if (w.x2 <= pageMaxX && w.y2 <= pageMaxY) break;
    }
    w.titleHeight = int(std::lround((w.y2 - 1) * 0.02));
    return w;
}

bool HardCopy(const HardCopyPlaces& places) {
    HardCopyRequest a;
    if (!AskDevice(a)) return true;
    Status outcome;
    if (!PrinterFilesPresent(a.printer)) outcome = Status::Message("Cannot find printer files");
    a.toFile = a.port == 5 || a.printer == 12;
    if (outcome.Ok()) CurrentOutputDevice() = {a.printer, a.mode, a.port, a.orientation, a.toFile};
    if (outcome.Ok() && a.toFile && !AskOutputFile(a, places, outcome)) return true;
    if (outcome.Ok()) outcome = PrintView(a, places);
    // A screen that did not come back has shown its start-up failure.
    if (outcome.Ok()) return !ErrorShown;
    ShowStatus(outcome);
    // A failed print leaves no file of its own making behind.
    if (a.toFile && !a.outputExisted && FileSizeAt(a.outputFile) == 0) {
        EraseFile(a.outputFile);
        IOResult();
    }
    return false;
}

void InstallHardCopy(std::function<HardCopyPlaces()> places) {
    RegisterPrinterDrivers();
    SetHardCopyCommand([places]() {
        const HardCopyPlaces p = places();
        const bool done = HardCopy(p);
        ChangeDir(p.fileDirectory);
        IOResult();
        return done;
    });
}
