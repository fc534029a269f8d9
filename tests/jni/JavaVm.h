// The one Java VM of the JNI test binary, started before the first test with
// -Xcheck:jni. That option only prints WARNING lines on standard error and lets
// the process carry on, so standard error goes to a file and every test fails
// on any warning that its own calls printed.
//
// Its class path: a probe class compiled by the environment
// (org/lumora/probe/AppActivity: counters, a method that throws, the settings
// natives and ways to call them from threads of its own; and a class without
// natives, org/lumora/probe/Plain) and the desktop's
// Java stand-in (org/lumora/app/AppActivity), whose rewarded video pays out
// after lumora.videoSeconds = 0.05.
#pragma once
#include <jni.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace jnitest {

constexpr const char* kProbe = "org/lumora/probe/AppActivity";
constexpr const char* kStandIn = "org/lumora/app/AppActivity";

// Captures the game's log lines.
struct CapturingLog : lum::LogSink {
    std::vector<std::string> lines;
    void write(const char* tag, const char* text) override { lines.push_back(std::string(tag) + ": " + text); }
};

JavaVM* vm();
JNIEnv* env();  // the test thread's, which is the game's thread
// The log of the backends installed last.
CapturingLog& log();

// Hands the director headless backends with these platform calls (and files,
// else the local ones) and a fresh log.
void useBackends(std::unique_ptr<lum::PlatformCalls> platform, std::shared_ptr<lum::FileSystem> files = nullptr);

// Standard error printed since `offset`.
std::streamoff stderrSize();
std::string stderrSince(std::streamoff offset);

int staticInt(const char* classPath, const char* field);

}  // namespace jnitest
