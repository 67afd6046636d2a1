// Any text typed at a numeric prompt: the evaluator returns a value or an error kind,
// never crashes or hangs, and its results hold together.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const Evaluation<double> real = EvalReal(text);
    if (real.Ok() && !std::isfinite(real.value)) std::abort();
    const Evaluation<int32_t> whole = EvalWhole(text);
    // A whole expression is a real expression too, of the same value.
    if (whole.Ok() && text.find('e') == std::string::npos && text.find('E') == std::string::npos) {
        if (!real.Ok() || real.value != double(whole.value)) std::abort();
    }
    EvalErrorText(real.error);
    return 0;
}
