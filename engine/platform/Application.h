// The application base: the game derives from it (GameApp) and the platform
// layer calls its lifecycle. Constructing one registers it as the current app.
//
// Platform layer, in order: start hook (creates the app) -> initGLContextAttrs()
// -> window and GL context from glContextAttrs() -> didFinishLaunching() ->
// frames; didEnterBackground() / willEnterForeground() around a stay away.
#pragma once

namespace lum {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* get();

    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& a) { attrs_ = a; }
    static GLContextAttrs glContextAttrs() { return attrs_; }

    // The platform's native environment handed to the start hook (the JNI
    // environment on a phone; null on the desktop's own platform side).
    static void setNativeEnvironment(void* env) { nativeEnv_ = env; }
    static void* nativeEnvironment() { return nativeEnv_; }

private:
    static inline GLContextAttrs attrs_{};
    static inline void* nativeEnv_ = nullptr;
};

}  // namespace lum
