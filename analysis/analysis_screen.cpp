/*
 * Forwards the calls an analysis run makes on its screen to the console, key and prompt routines,
 * through one shared object that holds no data of its own.
 */
#include "analysis/analysis_screen.h"

#include "platform/keys.h"
#include "ui/console.h"
#include "ui/prompts.h"

namespace {

class ConsoleScreen final : public AnalysisScreen {
public:
    void Begin(const std::string& modelBase) override {
        ClearTextScreen();
        ShowBanner(1, "  -  RUN ANALYSIS", true);
        SetTextColors(Green, Black);
        WriteCentered(2, modelBase);
        // The green is for the model name alone; what follows starts from white on black.
        SetTextColors(White, Black);
    }
    void Write(int x, int y, const std::string& text) override { WriteAt(x, y, text); }
    void WriteCentred(int y, const std::string& text) override { WriteCentered(y, text); }
    std::optional<bool> AskYesNo(int x, int y, const std::string& prompt, char& current) override {
        const std::optional<char> c = AskKey(x, y, prompt, "YN", current);
        // Esc stays distinct from N: an empty result abandons the run, while false only declines
        // one output.
        if (!c) return std::nullopt;
        return *c == 'Y';
    }
    void Error(const std::string& text) override { ShowError(text); }
    void Success(const std::string& text) override { ShowNotice(text, true); }
    void Tone(int frequency, int milliseconds) override { Beep(frequency, milliseconds); }
    void StartClock() override { StartTimer(); }
    std::string Elapsed() override { return ElapsedText(); }
    bool EscWaiting() override { return KeyIs(Key::Esc); }
};

}  // namespace

AnalysisScreen& ConsoleAnalysisScreen() {
    // Built on the first call and kept until the program ends, so callers must not delete it.
    static ConsoleScreen screen;  // stateless: the console is the state
    return screen;
}
