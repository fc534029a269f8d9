// The runner's script: one command a line, '#' starts a comment.
//
//   wait S | frames N | down|move|up|cancel X Y | tap X Y | drag X1 Y1 X2 Y2 N
//   key C | background | foreground | setting KEY bool|float|string VALUE
//   shot FILE.png | dump
//
// The whole script is parsed before anything runs, so a malformed line anywhere
// stops the run before its first frame.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace lumora::desktop {

struct Command {
    enum class Kind {
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Key,
        Background,
        Foreground,
        Setting,
        Shot,
        Dump
    };
    enum class ValueType { Bool, Float, String };

    Kind kind = Kind::Dump;
    int line = 0;
    long long frames = 0;  // wait (already rounded up to frames), frames, drag steps
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int key = 0;
    std::string name;  // setting key, shot file
    ValueType type = ValueType::String;
    bool boolValue = false;
    float floatValue = 0;
    std::string stringValue;
};

struct ScriptError {
    int line = 0;
    std::string message;
    // Control bytes of the script escaped as in the trace: a message goes to a terminal.
    std::string text() const;
};

// Bounds that keep a hostile script from running away: its size, a line's
// length, and the frames one command may run (an hour of virtual time).
inline constexpr size_t kMaxScriptBytes = size_t(4) << 20;
inline constexpr size_t kMaxLineBytes = 65536;
inline constexpr long long kMaxFrames = 60LL * 3600;
inline constexpr double kMaxWaitSeconds = 3600;

// Reads a script file of at most kMaxScriptBytes; false with one line in `error`
// (a folder, a read error, too large).
bool readScript(const std::string& path, std::string& out, std::string& error);

// False with the first malformed line in `error`.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error);

// Frames for S seconds of virtual time at 60 a second, rounded up; the small
// tolerance keeps "wait 0.1" at 6 frames despite binary rounding.
long long framesForSeconds(double seconds);

}  // namespace lumora::desktop
