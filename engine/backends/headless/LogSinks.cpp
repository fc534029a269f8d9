// Log sinks without a device: nowhere (headless runs read the trace) and
// standard error ("TAG: TEXT", one line each).
#include <cstdio>

#include "engine/backends/headless/Headless.h"

namespace lum::headless {

namespace {

class NullLog final : public LogSink {
public:
    void write(const char*, const char*) override {}
};

class StderrLog final : public LogSink {
public:
    void write(const char* tag, const char* text) override { std::fprintf(stderr, "%s: %s\n", tag, text); }
};

}  // namespace

std::unique_ptr<LogSink> createNullLog() { return std::make_unique<NullLog>(); }
std::unique_ptr<LogSink> createStderrLog() { return std::make_unique<StderrLog>(); }

}  // namespace lum::headless
