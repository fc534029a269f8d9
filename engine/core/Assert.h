// LUM_ASSERT(cond, "how to fix it"): misuse of the engine (an unpaired begin,
// a node added twice). Aborts in debug builds; in release it logs one line and
// the caller goes on with a safe fallback.
#pragma once
#include <cstdlib>

#include "engine/core/Log.h"

#ifdef NDEBUG
#define LUM_ASSERT(cond, msg)                                                         \
    do {                                                                              \
        if (!(cond)) ::lum::logPrint("assert", "%s:%d: %s", __FILE__, __LINE__, msg); \
    } while (0)
#else
#define LUM_ASSERT(cond, msg)                                                \
    do {                                                                     \
        if (!(cond)) {                                                       \
            ::lum::logPrint("assert", "%s:%d: %s", __FILE__, __LINE__, msg); \
            std::abort();                                                    \
        }                                                                    \
    } while (0)
#endif
