// Any text typed at a numeric prompt: the evaluator returns a value or an error kind,
// never crashes or hangs, and its results hold together.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    EvalError realError = EvalError::None;
    double real = EvalReal(text, realError);
    if (realError == EvalError::None && !std::isfinite(real)) std::abort();
    EvalError wholeError = EvalError::None;
    int32_t whole = EvalWhole(text, wholeError);
    // A whole expression is a real expression too, of the same value.
    if (wholeError == EvalError::None && text.find('e') == std::string::npos &&
        text.find('E') == std::string::npos) {
        if (realError != EvalError::None || real != double(whole)) std::abort();
    }
    EvalErrorText(realError);
    return 0;
}
