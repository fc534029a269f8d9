// The event trace: one line per thing the game did that a test can check (log
// lines, sounds, platform calls, scene changes, settings writes, input switch,
// lifecycle, end, node dumps). Written by the core itself, so the window and the
// headless run produce the same lines. Off unless a sink is set.
//
// Line format: "[T] KIND PAYLOAD", T the clock in seconds with three decimals.
// A payload is one line whatever it holds: a backslash is written as \\, a
// newline as \n, a carriage return as \r, a tab as \t and any other control
// character (below 0x20, and 0x7f) as \xHH, so no value can forge a line.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace lum {

// Every kind of trace line, in one place; docs/contracts.md says what each
// carries. Tests and tools read the names, so a name never changes.
enum class TraceKind { Log, Sfx, Music, Call, Scene, Settings, Input, Lifecycle, End, Dump, Monkey };

constexpr std::string_view traceKindName(TraceKind k)
{
    switch (k) {
    case TraceKind::Log:
        return "log";
    case TraceKind::Sfx:
        return "sfx";
    case TraceKind::Music:
        return "music";
    case TraceKind::Call:
        return "call";
    case TraceKind::Scene:
        return "scene";
    case TraceKind::Settings:
        return "settings";
    case TraceKind::Input:
        return "input";
    case TraceKind::Lifecycle:
        return "lifecycle";
    case TraceKind::End:
        return "end";
    case TraceKind::Dump:
        return "dump";
    case TraceKind::Monkey:
        return "monkey";
    }
    return "?";
}

class Trace {
public:
    static Trace& get();
    // FILE* sink, not owned; null switches tracing off.
    void setSink(std::FILE* f) { sink_ = f; }
    bool enabled() const { return sink_ != nullptr; }
    // Time stamp source in seconds: the director hands over its clock.
    void setClock(double (*now)()) { now_ = now; }

    void emit(TraceKind kind, std::string_view payload);
    // A raw line without a time stamp (the dump's node lines).
    void raw(std::string_view line);
    void flush();

    // Holding back lines: a new screen's creation is traced after the line that
    // asks for its scene. beginHold() returns a mark; endHold(mark) stops
    // holding (at the outermost level) and hands back the lines since the mark;
    // write() puts lines out (or back into an outer hold).
    size_t beginHold();
    std::string endHold(size_t mark);
    void write(const std::string& lines);

private:
    void out(const std::string& text);
    std::FILE* sink_ = nullptr;
    double (*now_)() = nullptr;
    int holdDepth_ = 0;
    std::string held_;
};

// Appends `s` escaped as payloads are (above); `quote` escapes '"' too (the
// dump's quoted content).
void appendEscaped(std::string& out, std::string_view s, bool quote = false);

// "%g" the way trace payloads print numbers.
std::string traceNumber(double v);

}  // namespace lum
