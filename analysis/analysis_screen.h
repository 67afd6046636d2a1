#pragma once
// What the analysis run shows and asks on its text screen, so that the run can be
// driven without the console. Columns and rows are 1-based.
#include <optional>
#include <string>

class AnalysisScreen {
public:
    virtual ~AnalysisScreen() = default;
    // Cleared screen, the run's banner, and the model's directory and base name on row 2.
    virtual void Begin(const std::string& modelBase) = 0;
    virtual void Write(int x, int y, const std::string& text) = 0;
    virtual void WriteCentred(int y, const std::string& text) = 0;
    // Y or N after the prompt, offering current (Enter takes it); nothing after Esc.
    virtual std::optional<bool> AskYesNo(int x, int y, const std::string& prompt, char& current) = 0;
    virtual void Error(const std::string& text) = 0;   // the error line; the error flag is set
    virtual void Success(const std::string& text) = 0; // the notice with its tone, then a key
    virtual void Tone(int frequency, int milliseconds) = 0;
    virtual void StartClock() = 0;
    virtual std::string Elapsed() = 0;  // since StartClock, as the screen shows it
    virtual bool EscWaiting() = 0;      // a waiting Esc; another waiting key is consumed
};

// The run's screen on the text console.
AnalysisScreen& ConsoleAnalysisScreen();
