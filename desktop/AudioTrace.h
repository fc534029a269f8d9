// --audio-trace FILE: the sound device as the listener hears it. It sits
// nearest the real device, behind the corner's music switch, and writes one
// line per call with what is then heard:
//   [T] effect ID play FILE gain G loop 0|1    (ID -1: it could not be played)
//   [T] effect ID gain G
//   [T] effect ID stop
//   [T] effects stop|pause|resume|volume V
//   [T] music play FILE loop 0|1 ok|failed
//   [T] music gain G
//   [T] music pause|resume|stop
// T is the director's clock as in the trace; FILE the asset's name.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace lumora::desktop {

// Null when the file cannot be written (the caller says so).
std::unique_ptr<lum::AudioDevice> createAudioTrace(std::unique_ptr<lum::AudioDevice> inner, const std::string& path);

}  // namespace lumora::desktop
