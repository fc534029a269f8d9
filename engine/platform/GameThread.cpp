/*
 * Runs work at once on the adopted thread and queues it from any other, under a mutex, until
 * runPostedWork() takes the batch. Before adoptGameThread() stores an id no thread matches, so
 * everything is queued.
 */
#include "engine/platform/GameThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace lum {

namespace {

struct Posted {
    std::atomic<std::thread::id> game{};
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

// Never destroyed: a platform thread may still post while the process exits.
Posted& posted()
{
    static Posted* p = new Posted;
    return *p;
}

}  // namespace

void adoptGameThread() { posted().game = std::this_thread::get_id(); }

bool onGameThread() { return posted().game.load() == std::this_thread::get_id(); }

void runOnGameThread(std::function<void()> work)
{
    if (!work) return;
    if (onGameThread()) {
        work();
        return;
    }
    Posted& p = posted();
    std::lock_guard lock(p.mutex);
    p.work.push_back(std::move(work));
}

size_t runPostedWork()
{
    Posted& p = posted();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(p.mutex);
        // Taken under the lock but run outside it, so other threads can post meanwhile, for the
        // next call.
        batch.swap(p.work);
    }
    for (auto& w : batch) w();
    return batch.size();
}

}  // namespace lum
