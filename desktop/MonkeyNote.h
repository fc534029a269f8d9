// Every monkey event, screen entry and failure is also a trace line of kind
// "monkey", so a trace shows what was pressed before a failure.
#pragma once
#include <string>

#include "engine/Engine.h"

namespace lumora::desktop {

inline void monkeyNote(const std::string& what)
{
    if (lum::Trace::get().enabled()) lum::Trace::get().emit(lum::TraceKind::Monkey, what);
}

}  // namespace lumora::desktop
