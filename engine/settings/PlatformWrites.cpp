// The platform side's waiting writes. Only one piece of work is ever posted to
// the game's thread for them, however many writes arrive before it runs, so
// neither the table nor the posted work grows with the number of calls.
#include "engine/settings/PlatformWrites.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/GameThread.h"

namespace lum {

PlatformWrites& PlatformWrites::get()
{
    // Never destroyed: a platform thread may still write while the process exits.
    static PlatformWrites* writes = new PlatformWrites;
    return *writes;
}

bool PlatformWrites::markPosted()
{
    if (posted_) return false;
    posted_ = true;
    return true;
}

void PlatformWrites::post()
{
    // Outside the lock: on the game's thread the work runs at once.
    runOnGameThread([] { PlatformWrites::get().apply(); });
}

void PlatformWrites::set(std::string key, Settings::Value v)
{
    std::unique_lock lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) {
        it->second.value = std::move(v);  // the last value of a key wins
    } else {
        if (values_.size() >= kMaxKeys) {
            auto oldest = std::min_element(values_.begin(), values_.end(), [](const auto& a, const auto& b) {
                return a.second.order < b.second.order;
            });
            values_.erase(oldest);
            ++keysDropped_;
        }
        values_.emplace(std::move(key), Waiting{std::move(v), next_++});
    }
    bool first = markPosted();
    lock.unlock();
    if (first) post();
}

void PlatformWrites::flush()
{
    std::unique_lock lock(mutex_);
    flush_ = true;
    bool first = markPosted();
    lock.unlock();
    if (first) post();
}

void PlatformWrites::note(std::string line)
{
    std::unique_lock lock(mutex_);
    if (lines_.size() < kMaxLines) lines_.push_back(std::move(line));
    else ++linesDropped_;
    bool first = markPosted();
    lock.unlock();
    if (first) post();
}

void PlatformWrites::apply()
{
    std::map<std::string, Waiting> values;
    std::vector<std::string> lines;
    size_t linesDropped = 0, keysDropped = 0;
    bool flush = false;
    {
        std::lock_guard lock(mutex_);
        values.swap(values_);
        lines.swap(lines_);
        std::swap(linesDropped, linesDropped_);
        std::swap(keysDropped, keysDropped_);
        std::swap(flush, flush_);
        posted_ = false;
    }
    for (const std::string& line : lines) logPrint(kGameLogTag, "%s", line.c_str());
    if (linesDropped > 0) logPrint(kGameLogTag, "settings: %zu more refused values not logged", linesDropped);
    if (keysDropped > 0)
        logPrint(kGameLogTag, "settings: more than %zu keys written in one frame: the oldest %zu dropped", kMaxKeys,
                 keysDropped);

    // In the order they were first written, as they would have landed one by one.
    std::vector<std::pair<const std::string*, Waiting*>> ordered;
    ordered.reserve(values.size());
    for (auto& [key, w] : values) ordered.emplace_back(&key, &w);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    Settings& store = Settings::get();
    bool stored = false;
    for (auto& [key, w] : ordered) stored = store.platformPut(*key, std::move(w->value)) || stored;
    if (stored || flush) store.platformFlush();
}

size_t PlatformWrites::waitingKeys() const
{
    std::lock_guard lock(mutex_);
    return values_.size();
}

}  // namespace lum
