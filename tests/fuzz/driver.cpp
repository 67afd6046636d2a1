// Runs a fuzz target without libFuzzer: a fixed number of pseudo-random inputs,
// plus any files named on the command line, so the targets stay exercised in CI.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    long runs = 1000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        long n = std::strtol(argv[i], &end, 10);
        if (end && *end == 0) runs = n; else files.emplace_back(argv[i]);
    }
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> buf((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    std::mt19937 rng(12345);
    // Printable-heavy alphabet: digits, blanks and line ends reach deeper into the readers.
    const std::string alphabet = "0123456789 .-+E\r\n\t,()*/^PIabc";
    for (long r = 0; r < runs; ++r) {
        size_t len = rng() % 600;
        std::vector<uint8_t> buf(len);
        bool text = rng() % 4 != 0;
        for (auto& b : buf) b = text ? alphabet[rng() % alphabet.size()] : uint8_t(rng());
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    std::printf("%ld random inputs, %zu files: no crash\n", runs, files.size());
    return 0;
}
