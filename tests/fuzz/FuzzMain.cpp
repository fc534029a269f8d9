// The libFuzzer driver of one entry of FuzzTargets.h, named at compile time by
// LUMORA_FUZZ_TARGET. A wrong answer aborts, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = lumora::fuzz::LUMORA_FUZZ_TARGET(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
