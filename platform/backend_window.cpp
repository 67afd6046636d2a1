#include "platform/backend_window.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/close_request.h"
#include "platform/display_probe.h"
#include "platform/font.h"
#include "platform/keys.h"
#include "platform/raster.h"
#include "platform/text_screen.h"
#include "platform/window_icon.h"

namespace {

constexpr int CellW = 8, CellH = 16;
constexpr int TextW = TextCols * CellW, TextH = TextRows * CellH;  // 640 x 400
// Length of one phase: shown for 267 ms, then hidden for 267 ms.
constexpr int BlinkMs = 267;        // text blink and cursor phase
constexpr int PollPresentMs = 15;   // key tests redraw at most this often

uint32_t Argb(int colour) {
    const Rgb& c = PaletteRgb[colour & 15];
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// ---- key translation ----

int Ext(int scan) { return Key::OfScan(scan); }

// Extended keys with their plain, Shift, Ctrl and Alt scan codes (0: none).
struct ExtKey { SDL_Keycode sym; int plain, shift, ctrl, alt; };
// Shift leaves the navigation keys' codes unchanged, while the function keys have four separate
// ranges: F1 is 59, 84, 94 or 104.
const ExtKey kExtKeys[] = {
    {SDLK_UP, 72, 72, 141, 152},     {SDLK_DOWN, 80, 80, 145, 160},   {SDLK_LEFT, 75, 75, 115, 155},
    {SDLK_RIGHT, 77, 77, 116, 157},  {SDLK_HOME, 71, 71, 119, 151},   {SDLK_END, 79, 79, 117, 159},
    {SDLK_PAGEUP, 73, 73, 132, 153}, {SDLK_PAGEDOWN, 81, 81, 118, 161}, {SDLK_INSERT, 82, 82, 146, 162},
    {SDLK_DELETE, 83, 83, 147, 163}, {SDLK_F1, 59, 84, 94, 104},      {SDLK_F2, 60, 85, 95, 105},
    {SDLK_F3, 61, 86, 96, 106},      {SDLK_F4, 62, 87, 97, 107},      {SDLK_F5, 63, 88, 98, 108},
    {SDLK_F6, 64, 89, 99, 109},      {SDLK_F7, 65, 90, 100, 110},     {SDLK_F8, 66, 91, 101, 111},
    {SDLK_F9, 67, 92, 102, 112},     {SDLK_F10, 68, 93, 103, 113},
};

// The keypad's navigation keys while Num Lock is off.
SDL_Keycode KeypadNavigation(SDL_Keycode sym) {
    // Keypad keys not listed, such as 5 and Enter, pass through unchanged.
    switch (sym) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return sym;
    }
}

}  // namespace

void CursorLines(int start, int end, int& first, int& last) {
    // Only the low five bits hold a scan line.
    start &= 0x1F, end &= 0x1F;
    bool eightLine = start < 8 && end < 8;
    first = std::min(eightLine ? start * 2 : start, CellH - 1);
    last = std::min(eightLine ? end * 2 + 1 : end, CellH - 1);
}

// Returns -1 for keys that have no code of their own. Handle then waits for the text event, which
// carries the character with the keyboard layout and Shift applied.
int WindowKeyCode(int keycode, int modifiers) {
    bool shift = modifiers & KMOD_SHIFT, ctrl = modifiers & KMOD_CTRL, alt = modifiers & KMOD_ALT;
    // With Num Lock on, keypad digits match nothing below and so arrive as text.
    SDL_Keycode sym = (modifiers & KMOD_NUM) ? SDL_Keycode(keycode) : KeypadNavigation(keycode);
    for (const ExtKey& e : kExtKeys)
        if (e.sym == sym) {
            // When several modifiers are held, Alt wins over Ctrl, and Ctrl over Shift.
            int scan = alt ? e.alt : ctrl ? e.ctrl : shift ? e.shift : e.plain;
            return scan ? Ext(scan) : -1;
        }
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Esc;
    case SDLK_BACKSPACE: return ctrl ? Key::CtrlBackspace : Key::Backspace;
    case SDLK_TAB: return shift ? Key::ShiftTab : Key::Tab;
    default: break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        char letter = char('A' + (sym - SDLK_a));
        // Tested before Ctrl, in the same order of precedence as for the extended keys.
        if (alt) return Key::AltOfLetter(letter);
        if (ctrl) return sym - SDLK_a + 1;  // Ctrl-A is 1
    }
    // Alt-1 is 120 and Alt-9 is 128; Alt-0 follows them as 129, although its key code lies before
    // '1'.
    if (alt && sym >= SDLK_1 && sym <= SDLK_9) return Ext(120 + int(sym - SDLK_1));
    if (alt && sym == SDLK_0) return Ext(129);
    return -1;
}

bool ParseWindowScale(const char* text, int& scale) {
    if (!text || !*text || std::strlen(text) > 1 || *text < '1' || *text > '8') return false;
    scale = *text - '0';
    return true;
}

int FittingScale(int wanted, int w, int h, int availW, int availH) {
    int s = std::max(wanted, 1);
    while (s > 1 && (w * s > availW || h * s > availH)) --s;
    return s;
}

WindowRect PlaceInside(WindowRect window, WindowRect usable, int top, int left, int bottom, int right) {
    // The frame's right and bottom edges first, so that when the window is larger
    // than the room its title bar and left edge stay reachable.
    window.x = std::min(window.x, usable.x + usable.w - window.w - right);
    window.y = std::min(window.y, usable.y + usable.h - window.h - bottom);
    window.x = std::max(window.x, usable.x + left);
    window.y = std::max(window.y, usable.y + top);
    return window;
}

bool TextIsItsOwn(int keycode, const std::string& text) {
    uint32_t cp = 0;
    const int n = DecodeUtf8(text.data(), text.size(), cp);
    if (n <= 0) return false;
    if (size_t(n) != text.size()) return true;  // a composed text, no key's own
    auto lower = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    // The key's own character (Alt-M gives "m" on some systems) is the command.
    return keycode <= 0 || lower(cp) != lower(uint32_t(keycode));
}

namespace {

// ---- speaker ----

bool PathExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// ALSA names its playback devices like pcmC0D0p, and capture devices end in 'c', so a machine with
// just a microphone does not count. A missing directory means no ALSA.
bool HasAlsaPlayback() {
    DIR* d = opendir("/dev/snd");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.rfind("pcmC", 0) == 0 && n.back() == 'p') found = true;
    }
    closedir(d);
    return found;
}

// A square wave of the requested frequency while samples remain.
struct Speaker {
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    // Atomic because Start sets these on the program's thread while SDL's audio thread reads them
    // in Fill.
    std::atomic<int> frequency{0};
    std::atomic<int> remaining{0};
    // Position within the wave, from 0 to 1. It carries over between buffers, so a tone continues
    // without a jump.
    double phase = 0;

    static void Fill(void* self, Uint8* stream, int len) {
        auto* s = static_cast<Speaker*>(self);
        auto* out = reinterpret_cast<int16_t*>(stream);
        int n = len / int(sizeof(int16_t));
        int f = s->frequency.load();
        for (int i = 0; i < n; ++i) {
            // Silence is written once the samples run out; the device keeps running between tones.
            int16_t v = 0;
            if (s->remaining.load() > 0 && f > 0) {
                // At 441 Hz and 44100 samples a second the step is 0.01, so about 50 samples are
                // high and the next 50 low.
                s->phase += double(f) / s->rate;
                if (s->phase >= 1) s->phase -= 1;
                v = s->phase < 0.5 ? 6000 : -6000;
                s->remaining.fetch_sub(1);
            }
            out[i] = v;
        }
    }

    // Without a sound device the tone is silent; the program never fails for it.
    // A driver the user names in SDL_AUDIODRIVER still wins over this hint.
    void Open() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, AudioDriverOrder(ProbeSound()).c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &Speaker::Fill;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
    }
    // Pausing stops the callbacks at once; the device itself stays open.
    void Silence() {
        if (device) SDL_PauseAudioDevice(device, 1);
        remaining = 0;
    }
    void Start(int f, int ms) {
        frequency = f;
        remaining = device ? int(int64_t(rate) * std::max(ms, 0) / 1000) : 0;
    }
};

// ---- the backend ----

class WindowBackend : public Backend {
public:
    bool Open(std::string& problem);
    ~WindowBackend() override { Shutdown(); }

    BackendKind Kind() const override { return BackendKind::Window; }
    void Present() override;
    void PresentFrame() override;
    int ReadKey() override;
    bool KeyPressed() override;
    void Tone(int frequency, int milliseconds) override;
    void Delay(int milliseconds) override;
    bool MouseAvailable() const override { return true; }
    MouseState ReadMouse() override;
    bool MouseButtonHeld() override {
        // SDL updates its button state while events are pumped, so a loop that tests this alone
        // would otherwise see an old state.
        Pump();
        return SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    }
    void SetMousePosition(int x, int y) override;
    void ShowMousePointer(bool on) override { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }
    bool GraphicsAvailable() const override { return true; }
    void SetGraphicsMode(bool on) override;
    void Shutdown() override;

private:
    void Pump();
    void Handle(const SDL_Event& e);
    void Render();
    void RenderText(bool blinkOn);
    void RenderRaster();
    void WaitSlice(int ms);
    SDL_Rect Placement() const;
    // The minimum of 1 keeps Placement and ReadMouse from dividing by zero while the raster has no
    // size yet.
    int ImageW() const { return graphics_ ? std::max(ScreenRaster().width, 1) : TextW; }
    int ImageH() const { return graphics_ ? std::max(ScreenRaster().height, 1) : TextH; }
    // Low rasters are drawn with doubled rows: 200 rows take 400 lines of the image. Mouse
    // coordinates have to undo the doubling.
    int RowRepeat() const { return graphics_ && ScreenRaster().height <= 240 ? 2 : 1; }

    SDL_Window* window_ = nullptr;
    SDL_Surface* image_ = nullptr;  // the emulated screen at 1:1
    Speaker speaker_;
    std::deque<int> keys_;
    bool dropText_ = false;  // the key press was translated; its text event is not a key
    // A press with Ctrl or Alt, waiting to see whether it typed a character.
    struct ModifiedKey {
        bool pending = false;
        int code = -1;  // its command code, -1 when it has none
        int sym = 0;
    };
    ModifiedKey modified_;
    void FlushModifiedKey();
    bool graphics_ = false;
    bool dirty_ = true;
    bool shownBlink_ = true;
    Uint32 lastPresent_ = 0;
    Uint64 nextFrame_ = 0;  // performance-counter time of the next animation frame
    std::vector<TextCell> shownCells_;
    TextScreen shownMeta_{};
    std::vector<uint8_t> shownRaster_;
    bool leftLatched_ = false, rightLatched_ = false;
    WindowRect textPlace_;  // the text-mode size and place while graphics are shown
    void FitWindow(int w, int h);
};

// The room a window may take on its display: the usable bounds (without panels),
// less a tenth of the height for the frame the window manager adds.
SDL_Rect UsableBounds(int display) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 0, 0};
    return usable;
}

// Starts at the largest whole scale whose graphics screen fits the desktop, or
// at the one TAVRO_WINDOW_SCALE names, lowered when that one does not fit.
int InitialScale() {
    const SDL_Rect usable = UsableBounds(0);
    const bool known = usable.w > 0 && usable.h > 0;
    const int roomW = usable.w, roomH = usable.h * 9 / 10;
    const char* text = std::getenv("TAVRO_WINDOW_SCALE");
    int forced = 0;
    if (text && !ParseWindowScale(text, forced)) {
        std::fprintf(stderr, "tavro: TAVRO_WINDOW_SCALE=%s is not a whole number from 1 to 8; the automatic scale is used\n",
                     text);
        forced = 0;
    }
    if (forced > 0) {
        const int fits = known ? FittingScale(forced, 640, 480, roomW, roomH) : forced;
        if (fits < forced)
            std::fprintf(stderr, "tavro: TAVRO_WINDOW_SCALE=%d does not fit the display (%dx%d usable); scale %d is used\n",
                         forced, usable.w, usable.h, fits);
        return fits;
    }
    return known ? FittingScale(4, 640, 480, roomW, roomH) : 1;
}

bool WindowBackend::Open(std::string& problem) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem = std::string("the display cannot be used: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "x11" && name != "wayland") {
        problem = "the video driver '" + name + "' shows no window";
        SDL_Quit();
        return false;
    }
    int scale = InitialScale();
    window_ = SDL_CreateWindow("TAVRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, TextW * scale,
                               TextH * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        problem = std::string("the window cannot be opened: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    std::vector<uint32_t> icon = IconPixels();
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), IconSize, IconSize, 32, IconSize * 4,
                                                             SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
    SDL_StartTextInput();
    speaker_.Open();
    Render();
    return true;
}

void WindowBackend::Shutdown() {
    if (!window_) return;
    // Closing the sound device waits for the sound server (0.7 s with PulseAudio,
    // over a second with PipeWire) after the user has already quit. Silenced, it
    // calls nothing of ours any more and goes with the process.
    speaker_.Silence();
    if (image_) SDL_FreeSurface(image_);
    image_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Gives the image's place in the window: the largest whole scale that fits, centred. ReadMouse and
// SetMousePosition use the same rectangle, so pointer and picture agree.
SDL_Rect WindowBackend::Placement() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    int w = ImageW(), h = ImageH() * RowRepeat();
    // A 1000 x 900 window holds the 640 x 400 text screen once across, so the scale is 1 and the
    // borders are 180 and 250. A window that is too small still gets scale 1 and cuts the edges
    // off.
    int scale = std::max(1, std::min(ww / w, wh / h));
    return {(ww - w * scale) / 2, (wh - h * scale) / 2, w * scale, h * scale};
}

void WindowBackend::RenderText(bool blinkOn) {
    const TextScreen& scr = Screen();
    auto* px = static_cast<uint32_t*>(image_->pixels);
    // SDL gives the pitch in bytes; the rows are addressed in 4-byte pixels.
    int pitch = image_->pitch / 4;
    for (int row = 0; row < TextRows; ++row)
        for (int col = 0; col < TextCols; ++col) {
            const TextCell& cell = scr.cells[row][col];
            // Only three bits are background colour, since the top bit means blinking. In the dark
            // phase the glyph is painted in the background colour.
            uint32_t bg = Argb((cell.attr >> 4) & 7);
            bool hide = (cell.attr & 0x80) && !blinkOn;
            uint32_t fg = hide ? bg : Argb(cell.attr & 15);
            const uint8_t* g = Glyph8x16(cell.ch);
            for (int y = 0; y < CellH; ++y) {
                uint32_t* line = px + size_t(row * CellH + y) * pitch + col * CellW;
                // Bit 7 of a glyph row is its leftmost pixel.
                for (int x = 0; x < CellW; ++x) line[x] = (g[y] >> (7 - x)) & 1 ? fg : bg;
            }
        }
    // The hardware cursor, blinking. Scan lines within an 8-line cell are
    // doubled, as the video BIOS does for the 16-line cell; others are taken as
    // they are (a block of lines 0 to 13).
    if (scr.CursorHidden() || !blinkOn) return;
    int cx = scr.cursorX - 1, cy = scr.cursorY - 1;
    // The program may have put the cursor outside the screen; it is then not drawn.
    if (cx < 0 || cx >= TextCols || cy < 0 || cy >= TextRows) return;
    uint32_t fg = Argb(scr.cells[cy][cx].attr & 15);
    int first = 0, last = 0;
    CursorLines(scr.cursorStart, scr.cursorEnd, first, last);
    for (int y = first; y <= last; ++y) {
        uint32_t* line = px + size_t(cy * CellH + y) * pitch + cx * CellW;
        for (int x = 0; x < CellW; ++x) line[x] = fg;
    }
}

void WindowBackend::RenderRaster() {
    const Raster& r = ScreenRaster();
    auto* px = static_cast<uint32_t*>(image_->pixels);
    int pitch = image_->pitch / 4, rep = RowRepeat();
    // Colours are converted once for the whole picture instead of once per pixel.
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = Argb(i);
    for (int y = 0; y < r.height; ++y)
        for (int k = 0; k < rep; ++k) {
            uint32_t* line = px + size_t(y * rep + k) * pitch;
            const uint8_t* src = &r.pixels[size_t(y) * r.width];
            for (int x = 0; x < r.width; ++x) line[x] = lut[src[x] & 15];
        }
}

void WindowBackend::Render() {
    if (!window_) return;
    int w = ImageW(), h = ImageH() * RowRepeat();
    if (!image_ || image_->w != w || image_->h != h) {
        if (image_) {
            FitWindow(w, h);
            SDL_FreeSurface(image_);
        }
        image_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!image_) return;
    }
    bool blinkOn = (SDL_GetTicks() / BlinkMs) % 2 == 0;
    if (graphics_) RenderRaster();
    else RenderText(blinkOn);
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_Rect dest = Placement();
    SDL_BlitScaled(image_, nullptr, out, &dest);
    SDL_UpdateWindowSurface(window_);
    shownBlink_ = blinkOn;
    lastPresent_ = SDL_GetTicks();
    dirty_ = false;
    // Remember what is shown, so unchanged screens are not drawn again.
    const TextScreen& scr = Screen();
    shownCells_.assign(&scr.cells[0][0], &scr.cells[0][0] + TextRows * TextCols);
    shownMeta_.cursorX = scr.cursorX, shownMeta_.cursorY = scr.cursorY;
    shownMeta_.cursorStart = scr.cursorStart, shownMeta_.cursorEnd = scr.cursorEnd;
    if (graphics_) shownRaster_ = ScreenRaster().pixels;
}

void WindowBackend::Present() {
    if (!window_) return;
    const TextScreen& scr = Screen();
    bool changed = dirty_;
    if (graphics_) {
        // Blinking plays no part here, since RenderRaster draws the same picture in both phases.
        changed = changed || shownRaster_ != ScreenRaster().pixels;
    } else {
        // The size is tested first: before the first Render the copy is empty, and memcmp would
        // read beyond it.
        changed = changed || shownCells_.size() != size_t(TextRows * TextCols) ||
                  std::memcmp(shownCells_.data(), &scr.cells[0][0], sizeof(TextCell) * TextRows * TextCols) != 0 ||
                  shownMeta_.cursorX != scr.cursorX || shownMeta_.cursorY != scr.cursorY ||
                  shownMeta_.cursorStart != scr.cursorStart || shownMeta_.cursorEnd != scr.cursorEnd ||
                  shownBlink_ != ((SDL_GetTicks() / BlinkMs) % 2 == 0);
    }
    if (changed) Render();
}

// One frame per refresh of the display the window is on (60 Hz when unknown):
// waits for the frame's time, then shows it whole.
void WindowBackend::PresentFrame() {
    if (!window_) return;
    SDL_DisplayMode mode{};
    int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // In counter ticks: at a frequency of 1,000,000,000 and 60 Hz, a frame lasts 16,666,666 ticks.
    const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / Uint64(hz);
    const Uint64 now = SDL_GetPerformanceCounter();
    // After a pause (the first frame, a slow frame) the clock starts again from now.
    if (nextFrame_ == 0 || now > nextFrame_ + period) nextFrame_ = now;
    for (;;) {
        const Uint64 t = SDL_GetPerformanceCounter();
        if (t >= nextFrame_) break;
        // Sleeps up to about a millisecond before the due time and spins through the rest, because
        // SDL_Delay may wake late.
        const Uint64 ms = (nextFrame_ - t) * 1000 / freq;
        if (ms > 1) SDL_Delay(Uint32(ms - 1));
    }
    // Counted from the planned time, not from now, so small delays do not add up and slow the
    // animation.
    nextFrame_ += period;
    Pump();
    Present();
}

void WindowBackend::SetGraphicsMode(bool on) {
    graphics_ = on;
    dirty_ = true;
    Present();  // a raster of another size refits the window (FitWindow)
}

// The emulated screen changed size (graphics on or off): the window takes it at
// the scale it had, lowered until it fits the display, and is moved into the
// display's usable area; back in text mode it returns to its text-mode size and place.
void WindowBackend::FitWindow(int w, int h) {
    int ww = 0, wh = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowPosition(window_, &x, &y);
    if (w == TextW && h == TextH && textPlace_.w > 0) {
        SDL_SetWindowSize(window_, textPlace_.w, textPlace_.h);
        SDL_SetWindowPosition(window_, textPlace_.x, textPlace_.y);
        textPlace_ = {};
        return;
    }
    if (image_ && image_->w == TextW && image_->h == TextH) textPlace_ = {x, y, ww, wh};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    const SDL_Rect u = UsableBounds(display < 0 ? 0 : display);
    int scale = image_ ? std::max(1, std::min(ww / image_->w, wh / image_->h)) : 1;
    if (u.w > 0 && u.h > 0) scale = FittingScale(scale, w, h, u.w - left - right, u.h - top - bottom);
    WindowRect place{x, y, w * scale, h * scale};
    if (u.w > 0 && u.h > 0) place = PlaceInside(place, {u.x, u.y, u.w, u.h}, top, left, bottom, right);
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
}

void WindowBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        FlushModifiedKey();
        const int mod = e.key.keysym.mod;
        const int code = WindowKeyCode(e.key.keysym.sym, mod);
        if (mod & (KMOD_CTRL | KMOD_ALT)) {
            // Alt or Ctrl with a key may be AltGr making a character: the text
            // event that follows in the same batch decides (FlushModifiedKey).
            modified_ = {true, code, int(e.key.keysym.sym)};
            dropText_ = false;
        } else {
            dropText_ = code >= 0;
            if (code >= 0) keys_.push_back(code);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        const std::string text = e.text.text;
        if (modified_.pending) {
            const ModifiedKey k = modified_;
            modified_ = {};
            if (!TextIsItsOwn(k.sym, text)) {
                if (k.code >= 0) keys_.push_back(k.code);
                break;
            }
        } else if (dropText_) {
            dropText_ = false;
            break;
        }
        std::vector<int> typed;
        AppendTypedKeys(text, typed);
        keys_.insert(keys_.end(), typed.begin(), typed.end());
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) leftLatched_ = true;
        if (e.button.button == SDL_BUTTON_RIGHT) rightLatched_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            dirty_ = true;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
        break;
    case SDL_QUIT:
        // The close button or the window manager's close: leave as the menus do,
        // asking the save questions on the way.
        RequestClose();
        break;
    default:
        break;
    }
}

void WindowBackend::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    FlushModifiedKey();  // a key's text comes in the same batch as its press, or never
}

void WindowBackend::FlushModifiedKey() {
    if (modified_.pending && modified_.code >= 0) keys_.push_back(modified_.code);
    modified_ = {};
}

// Waits up to ms for events, keeping the blink and any exposed window current.
void WindowBackend::WaitSlice(int ms) {
    SDL_Event e;
    // Returns at the first event, possibly well before ms is over, so callers loop on their own
    // condition.
    if (SDL_WaitEventTimeout(&e, std::max(ms, 1))) Handle(e);
    Pump();
    Present();
}

int WindowBackend::ReadKey() {
    Present();
    Pump();
    while (keys_.empty() || Closing()) {
        if (Closing()) return CloseAnswer();
        WaitSlice(BlinkMs / 4);
    }
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

bool WindowBackend::KeyPressed() {
    Pump();
    if (SDL_GetTicks() - lastPresent_ >= Uint32(PollPresentMs)) Present();
    return !keys_.empty() || Closing();
}

void WindowBackend::Delay(int milliseconds) {
    Present();
    // The end time is compared through a signed difference, which also survives a wrap of the tick
    // counter. Keys pressed meanwhile stay queued for ReadKey.
    Uint32 end = SDL_GetTicks() + Uint32(std::max(milliseconds, 0));
    while (int(end - SDL_GetTicks()) > 0) WaitSlice(std::min<int>(int(end - SDL_GetTicks()), 20));
}

void WindowBackend::Tone(int frequency, int milliseconds) {
    // Start returns at once and the audio thread plays the tone; the Delay after it makes the call
    // last as long as the sound, with or without a device.
    speaker_.Start(frequency, milliseconds);
    Delay(milliseconds);
}

MouseState WindowBackend::ReadMouse() {
    Pump();
    int wx = 0, wy = 0;
    Uint32 buttons = SDL_GetMouseState(&wx, &wy);
    SDL_Rect dest = Placement();
    int scale = std::max(1, dest.w / ImageW());
    // Takes off the border, divides by the scale and clamps, so a pointer in the border counts as
    // the nearest edge.
    int ix = std::clamp((wx - dest.x) / scale, 0, ImageW() - 1);
    int iy = std::clamp((wy - dest.y) / (scale * RowRepeat()), 0, ImageH() - 1);
    MouseState m;
    // Graphics positions are pixels from 0, text positions are cells from 1. Image pixel 50 lies
    // in column 50 / 8 + 1 = 7.
    m.x = graphics_ ? ix : ix / CellW + 1;
    m.y = graphics_ ? iy : iy / CellH + 1;
    // A click between two reads still counts once.
    m.left = (buttons & SDL_BUTTON_LMASK) || leftLatched_;
    m.right = (buttons & SDL_BUTTON_RMASK) || rightLatched_;
    leftLatched_ = rightLatched_ = false;
    return m;
}

void WindowBackend::SetMousePosition(int x, int y) {
    SDL_Rect dest = Placement();
    int scale = std::max(1, dest.w / ImageW());
    // The reverse of ReadMouse. In text mode it aims at the middle of the cell, so cell 1, 1
    // becomes pixel 4, 8 and reads back as the same cell.
    int ix = graphics_ ? x : (x - 1) * CellW + CellW / 2, iy = graphics_ ? y : (y - 1) * CellH + CellH / 2;
    SDL_WarpMouseInWindow(window_, dest.x + ix * scale, dest.y + iy * scale * RowRepeat());
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(std::string& problem) {
    const DisplayProbe& probe = RunDisplays();
    if (probe.drivers.empty()) {
        problem = probe.problem;
        return nullptr;
    }
    // Only the servers that answered: SDL would otherwise go on to an offscreen
    // driver, whose window nobody can see. SDL_VIDEODRIVER still wins; Open
    // refuses it unless it is one of the two.
    std::string order;
    for (const std::string& d : probe.drivers) order += (order.empty() ? "" : ",") + d;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
    auto w = std::make_unique<WindowBackend>();
    if (!w->Open(problem)) return nullptr;
    return w;
}

// Looks for sockets and device files without connecting to a sound server or opening a device.
// What it finds decides which drivers SDL is told to try.
SoundFacts ProbeSound() {
    SoundFacts f;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // The usual per-user directory stands in when the variable is unset or empty.
    std::string runtime = xdg && *xdg ? xdg : "/run/user/" + std::to_string(getuid());
    const char* server = std::getenv("PULSE_SERVER");
    f.pulse = (server && *server) || PathExists(runtime + "/pulse/native") || PathExists("/run/pulse/native");
    f.pipewire = PathExists(runtime + "/pipewire-0");
    f.alsa = HasAlsaPlayback();
    f.oss = PathExists("/dev/dsp");
    return f;
}

// SDL tries the names from left to right. Pulse and ALSA together give "pulseaudio,alsa,dummy";
// the silent driver comes last, so the list is not empty even when nothing was found.
std::string AudioDriverOrder(const SoundFacts& facts) {
    std::string order;
    if (facts.pulse) order += "pulseaudio,";
    if (facts.pipewire) order += "pipewire,";
    if (facts.alsa) order += "alsa,";
    if (facts.oss) order += "dsp,";
    return order + "dummy";
}
