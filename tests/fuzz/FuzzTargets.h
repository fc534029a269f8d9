// The parsers of outside input, each behind one entry point that libFuzzer
// drives (clang, build-asan) and that the corpus replay runs in ./test (g++).
// An entry returns "" when the input was handled as it must be, otherwise what
// went wrong; the fuzz drivers abort on a non-empty answer.
//
//   particles  a particle effect's property list: parsed, and when accepted
//              played for a few seconds and drawn as the game would
//   settings   the settings file: parsed, and when accepted written back and
//              read again to the same values
//   script     the runner's script: parsed; every command accepted is in range
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumora::fuzz {

std::string particles(const uint8_t* data, size_t size);
std::string settings(const uint8_t* data, size_t size);
std::string script(const uint8_t* data, size_t size);

}  // namespace lumora::fuzz
