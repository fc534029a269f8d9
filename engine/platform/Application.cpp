// The current application: the last one constructed, until it is destroyed.
#include "engine/platform/Application.h"

namespace lum {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application() { current = this; }

Application::~Application()
{
    if (current == this) current = nullptr;
}

Application* Application::get() { return current; }

}  // namespace lum
