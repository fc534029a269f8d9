// The settings writes the platform side makes on threads other than the game's
// (a phone's UI thread, a video's callback): held until the next frame, then
// applied on the game's thread with one write of the file at most.
//
// The table is coalesced by key, so a flood of writes (a platform side looping
// on one key, many threads at once) keeps one value a key, the last one, and
// costs one write a frame. It holds at most kMaxKeys keys: a new key past that
// replaces the oldest one waiting, and the next frame says so in one line. The
// lines the natives would log for refused values wait in the same way, a few
// kept and the rest counted.
//
// How to use, in order:
//   PlatformWrites::get().set("scaleRate", Settings::floatValue(0.85f));  // any thread
//   PlatformWrites::get().flush();                                        // any thread
//   // the next frame: runPostedWork() applies them on the game's thread
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"

namespace lum {

class PlatformWrites {
public:
    static constexpr size_t kMaxKeys = 256;
    static constexpr size_t kMaxLines = 16;  // refusal lines said a frame; the rest counted

    static PlatformWrites& get();

    // Any thread.
    void set(std::string key, Settings::Value v);
    void flush();
    void note(std::string line);  // a log line, said on the game's thread

    // The game's thread (posted by the calls above): every waiting value into
    // the store, then one write of the file if anything was stored or a flush
    // was asked for.
    void apply();

    size_t waitingKeys() const;

private:
    struct Waiting {
        Settings::Value value;
        uint64_t order = 0;  // when the key was first set since the last frame
    };
    bool markPosted();  // with the lock held: true for the first write since the last frame
    void post();

    mutable std::mutex mutex_;
    std::map<std::string, Waiting> values_;
    std::vector<std::string> lines_;
    size_t linesDropped_ = 0;
    size_t keysDropped_ = 0;
    bool flush_ = false;
    bool posted_ = false;
    uint64_t next_ = 0;
};

}  // namespace lum
