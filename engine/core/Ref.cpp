// The autorelease pool: the first count of every created object, dropped at the
// end of the frame unless a parent (or a Ref) took one of its own.
#include "engine/core/Ref.h"

namespace lum {

AutoreleasePool& AutoreleasePool::get()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain()
{
    // Releasing may destroy a tree whose destructors create (and autorelease)
    // nothing today, but loop anyway so a late addition is not leaked.
    while (!objects_.empty()) {
        std::vector<RefCounted*> batch;
        batch.swap(objects_);
        for (RefCounted* o : batch) o->release();
    }
}

}  // namespace lum
