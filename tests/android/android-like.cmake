# What the NDK's toolchain file tells a project (ANDROID, the ABI, the API
# level, the C++ library), over Debian's aarch64 cross compiler: how ./test
# configures android/app/jni here, where no NDK can be installed. The
# libraries are the distribution's arm64 packages (LUMORA_SDL_FROM_SOURCE=OFF).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/aarch64-linux-gnu.cmake)
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a)
set(ANDROID_PLATFORM android-21)
set(ANDROID_STL c++_static)
# jni.h is in the NDK's sysroot; here the JDK's (the same interface).
set(CMAKE_C_FLAGS_INIT "-isystem /usr/lib/jvm/java-17-openjdk-amd64/include -isystem /usr/lib/jvm/java-17-openjdk-amd64/include/linux")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
