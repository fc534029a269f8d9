// Headless backends: a renderer that draws nothing but knows every picture's
// size (from the PNG header), a device that plays no sound, the in-memory
// registry of platform classes, and a log sink that writes nowhere.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace lum::headless {

// headless renderer: reads sizes, draws nothing (drawsPixels() is false).
std::unique_ptr<Renderer> createNullRenderer();
// headless audio: plays nothing; a file that is missing or empty fails like a
// real device would, so the core logs it.
std::unique_ptr<AudioDevice> createSilentAudio();
std::unique_ptr<LogSink> createNullLog();
// Log lines to standard error ("TAG: TEXT").
std::unique_ptr<LogSink> createStderrLog();

// Static "()V" methods by class path and name: the desktop stand-in for the
// platform side registers its classes here.
class PlatformRegistry : public PlatformCalls {
public:
    void add(const std::string& classPath, const std::string& method, std::function<void()> fn);
    bool callStaticVoid(const std::string& classPath, const std::string& method) override;

private:
    std::map<std::pair<std::string, std::string>, std::function<void()>> methods_;
};

}  // namespace lum::headless
