// The settings natives against the real VM: what the platform side writes
// reaches the store the game reads, on the game's thread, and nothing else does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "activities/puzzles/Level2Content.h"
#include "activities/puzzles/Level6Content.h"
#include "app/GameApp.h"
#include "app/PlatformContract.h"
#include "app/ScreenTable.h"
#include "desktop/Relaunch.h"
#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"
#include "engine/Engine.h"
#include "engine/backends/headless/Headless.h"
#include "engine/backends/jni/JniPlatform.h"
#include "engine/backends/jni/SettingsNatives.h"
#include "engine/platform/GameThread.h"
#include "engine/settings/PlatformWrites.h"
#include "jni/JavaVm.h"
#include "support/Scenario.h"
#include "support/Steps.h"
#include "support/Targets.h"

namespace {

using jnitest::env;
using jnitest::kProbe;
using jnitest::kStandIn;
namespace platform = lumora::platform;
using scenario::kFrame;

// Runs again for each test that uses the class, so registering the same natives a second time has
// to succeed. A failed ASSERT leaves only this helper; the caller carries on.
void registerOnce(const char* classPath)
{
    std::string error;
    ASSERT_TRUE(lum::jni::registerSettingsNatives(env(), classPath, error)) << error;
}

// A settings file with a few values, opened as the store.
class SettingsNatives : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOnce(kProbe);
        path_ = (dir_.path / "settings.json").string();
        // The 0.9 for scaleRate is the value that the tests with a refused NaN expect to find
        // untouched.
        scenario::writeFile(path_,
                            R"({"PackageNameKestrel": "org/lumora/app", "scaleRate": 0.9, "banner_pos_top": true})");
        lum::Settings::get().open(path_);
        // The log is cleared and the offset taken last, so that neither the registration nor the
        // opening of the store counts against the test.
        jnitest::log().lines.clear();
        stderrAt_ = jnitest::stderrSize();
    }
    void TearDown() override
    {
        EXPECT_EQ(jnitest::stderrSince(stderrAt_).find("WARNING"), std::string::npos)
            << jnitest::stderrSince(stderrAt_);
        // The store is shared by the whole process and outlives the fixture, so it is taken off
        // the file before dir_ goes away.
        lum::Settings::get().open("");
    }

    // Calls one of the probe's natives as Java code would.
    template <typename... Args>
    void callNative(const char* name, const char* signature, Args... args)
    {
        jclass cls = env()->FindClass(kProbe);
        jmethodID id = env()->GetStaticMethodID(cls, name, signature);
        // Leaves only callNative when it fails, so the test itself continues.
        ASSERT_NE(id, nullptr) << name;
        // The arguments go through C varargs and must match the signature exactly, as nothing
        // checks them at compile time. A float travels as a double and a jboolean as an int, which
        // is what JNI expects for F and Z.
        env()->CallStaticVoidMethod(cls, id, args...);
        EXPECT_FALSE(env()->ExceptionCheck());
        env()->DeleteLocalRef(cls);
    }
    void setString(jstring key, jstring value)
    {
        callNative("nativeSetString", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
    }
    void setFloat(jstring key, float value) { callNative("nativeSetFloat", "(Ljava/lang/String;F)V", key, value); }
    void setBool(jstring key, bool value)
    {
        callNative("nativeSetBool", "(Ljava/lang/String;Z)V", key, static_cast<jboolean>(value));
    }
    void flush() { callNative("nativeFlush", "()V"); }

    // NewStringUTF reads modified UTF-8, which is the same as plain text for ASCII keys; other
    // text goes through utf16 below.
    jstring key(const char* k) { return env()->NewStringUTF(k); }
    jstring utf16(const std::u16string& s)
    {
        // The length is passed along, so an empty string or a lone surrogate reaches Java unit for
        // unit, with no conversion that could repair or reject it first.
        return env()->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()));
    }

    scenario::TempDir dir_;
    std::string path_;
    std::streamoff stderrAt_ = 0;
};

TEST_F(SettingsNatives, GoodValuesLandInTheStoreAndItsFile)
{
    setString(key(platform::kPackageKey), utf16(u"org/l\u00fcmora/\U0001F600"));  // a surrogate pair
    setFloat(key(platform::kBannerScaleKey), 0.85f);
    setBool(key(platform::kRewardKey), true);
    flush();
    auto& store = lum::Settings::get();
    // U+1F600 is the pair D83D DE00 in Java. JNI's modified UTF-8 would give three bytes for each
    // half, six in all; the store must hold the four bytes F0 9F 98 80 of standard UTF-8.
    EXPECT_EQ(store.getString(platform::kPackageKey), "org/l\xc3\xbcmora/\xf0\x9f\x98\x80");
    EXPECT_EQ(store.getFloat(platform::kBannerScaleKey), 0.85f);
    EXPECT_TRUE(store.getBool(platform::kRewardKey));
    EXPECT_TRUE(jnitest::log().lines.empty());

    std::map<std::string, lum::Settings::Value> onDisk;
    ASSERT_TRUE(lum::Settings::parse(scenario::readFile(path_), onDisk));
    // Compares all the values, so the float has to survive being written as text and read back
    // without losing a bit.
    EXPECT_EQ(onDisk, store.values());
}

TEST_F(SettingsNatives, BadValuesAreRefusedInOneLineAndChangeNothing)
{
    // 1 << 20 is 1048576 characters, the number the refusal must quote, against a limit of 4096.
    // The long key is one past its own limit: 257 against 256.
    const std::u16string megabyte(1 << 20, u'x');
    const std::u16string longKey(lum::jni::kMaxKeyChars + 1, u'k');
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    // The refusal names the key only when the key itself is acceptable; for a null, empty or
    // overlong key the parentheses stay empty. The calls are lambdas, so their Java strings are
    // made when the case runs, and they refer to megabyte and longKey above, which must outlive
    // the loop.
    const Case cases[] = {
        {"null string", [&] { setString(key(platform::kPackageKey), nullptr); },
         "settings: refused nativeSetString(PackageNameKestrel): a null string"},
        {"null key", [&] { setBool(nullptr, true); }, "settings: refused nativeSetBool(): a null key"},
        {"empty key", [&] { setString(utf16(u""), utf16(u"x")); }, "settings: refused nativeSetString(): an empty key"},
        {"NaN", [&] { setFloat(key(platform::kBannerScaleKey), std::numeric_limits<float>::quiet_NaN()); },
         "settings: refused nativeSetFloat(scaleRate): not a number"},
        {"infinity", [&] { setFloat(key(platform::kBannerScaleKey), -std::numeric_limits<float>::infinity()); },
         "settings: refused nativeSetFloat(scaleRate): an infinite number"},
        {"1 MB string", [&] { setString(key(platform::kPackageKey), utf16(megabyte)); },
         "settings: refused nativeSetString(PackageNameKestrel): a string of 1048576 characters (at most 4096)"},
        {"long key", [&] { setBool(utf16(longKey), true); },
         "settings: refused nativeSetBool(): a key of 257 characters (at most 256)"},
        {"lone surrogate", [&] { setString(key(platform::kPackageKey), utf16(u"org/\xd800")); },
         "settings: refused nativeSetString(PackageNameKestrel): a string with a lone surrogate"},
    };
    // One snapshot serves all the cases, because none of them may change anything; a case that did
    // would also fail the ones after it.
    const auto before = lum::Settings::get().values();
    const std::string fileBefore = scenario::readFile(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jnitest::log().lines.clear();
        c.call();
        EXPECT_EQ(lum::Settings::get().values(), before);
        EXPECT_EQ(scenario::readFile(path_), fileBefore);
        ASSERT_EQ(jnitest::log().lines.size(), 1u);
        EXPECT_EQ(jnitest::log().lines[0], std::string("lumora: ") + c.line);
    }
}

TEST_F(SettingsNatives, WritesFromAnotherThreadWaitForTheGameThread)
{
    // The probe's thread writes a string, a NaN and a flush, and is joined
    // before the call returns: nothing of it has happened on that thread.
    callNative("writeFromAnotherThread", "()V");
    // The thread has already been joined, so this does not depend on timing: the writes are
    // waiting, and reading the key gives the empty default.
    EXPECT_EQ(lum::Settings::get().getString("fromThread"), "");
    EXPECT_TRUE(jnitest::log().lines.empty());
    EXPECT_EQ(scenario::readFile(path_).find("fromThread"), std::string::npos);

    lum::Director::get().mainLoop(kFrame);  // the next frame, on the game's thread
    EXPECT_EQ(lum::Settings::get().getString("fromThread"), "yes");
    // The NaN came between the string and the flush; it is refused by itself and does not hold up
    // the other two.
    EXPECT_EQ(lum::Settings::get().getFloat(platform::kBannerScaleKey), 0.9f);
    EXPECT_NE(scenario::readFile(path_).find("\"fromThread\": \"yes\""), std::string::npos);
    EXPECT_EQ(jnitest::log().lines,
              std::vector<std::string>{"lumora: settings: refused nativeSetFloat(scaleRate): not a number"});
}

// The local files, counting the store's writes.
struct CountingFiles : lum::FileSystem {
    std::shared_ptr<lum::FileSystem> disk = lum::localFiles();
    // Atomic, so the count stays right whichever thread the store writes from. The other
    // operations pass straight through to the local files.
    std::atomic<int> writes{0};
    lum::ReadResult read(const std::string& p, std::string& out, size_t max) override
    {
        return disk->read(p, out, max);
    }
    lum::ReadResult readStart(const std::string& p, std::string& out, size_t bytes) override
    {
        return disk->readStart(p, out, bytes);
    }
    lum::FileInfo info(const std::string& p) override { return disk->info(p); }
    bool writeAtomically(const std::string& p, std::string_view data, lum::FileError& e) override
    {
        // Counted before the write is tried, so a failed attempt counts too.
        ++writes;
        return disk->writeAtomically(p, data, e);
    }
    bool rename(const std::string& f, const std::string& t, lum::FileError& e) override
    {
        return disk->rename(f, t, e);
    }
};

// The same fixture, the store's writes counted.
class SettingsFlood : public SettingsNatives {
protected:
    void SetUp() override
    {
        // The counting files go in before the base SetUp, which opens the store and clears the log
        // of the backends installed last; the other way round the log would be replaced after it
        // was cleared.
        jnitest::useBackends(std::make_unique<lum::headless::PlatformRegistry>(), files_);
        SettingsNatives::SetUp();
        // Starts the count after the setup, so that only writes caused by the test are in it.
        files_->writes = 0;
    }
    void TearDown() override
    {
        // The base closes the store while the counting files are still installed; after that the
        // default backends return for the next test.
        SettingsNatives::TearDown();
        jnitest::useBackends(std::make_unique<lum::headless::PlatformRegistry>());
    }
    bool floodRunning()
    {
        jclass cls = env()->FindClass(kProbe);
        jmethodID id = env()->GetStaticMethodID(cls, "floodRunning", "()Z");
        bool running = env()->CallStaticBooleanMethod(cls, id) == JNI_TRUE;
        EXPECT_FALSE(env()->ExceptionCheck());
        env()->DeleteLocalRef(cls);
        return running;
    }
    std::shared_ptr<CountingFiles> files_ = std::make_shared<CountingFiles>();
};

TEST_F(SettingsFlood, ManyThreadsLeaveTheLastValueOfEachKeyAndOneWriteAFrame)
{
    // 80000 string writes in all, with 16 * 79 = 1264 refused NaNs and 16 * 50 = 800 flushes among
    // them.
    constexpr int kThreads = 16, kWrites = 5000;
    callNative("startFlood", "(II)V", static_cast<jint>(kThreads), static_cast<jint>(kWrites));
    int frames = 0;
    size_t mostWaiting = 0;
    bool running = true;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // only stops a runaway
    while (running && std::chrono::steady_clock::now() < giveUp) {
        running = floodRunning();  // before the frame: nothing written after it is missed
        // Sampled before the posted work runs, which takes the waiting writes away. Repeated
        // writes of a key share one place, so the 16 threads can fill at most 16, and a refused
        // scaleRate must not take another.
        mostWaiting = std::max(mostWaiting, lum::PlatformWrites::get().waitingKeys());
        // The next frame: one piece of posted work, however many writes came.
        EXPECT_LE(lum::runPostedWork(), 1u);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(running);
    // The 800 flushes must collapse into at most one file write a frame; a frame in which nothing
    // waited need not write at all.
    EXPECT_LE(files_->writes.load(), frames);
    EXPECT_LE(mostWaiting, static_cast<size_t>(kThreads));
    auto& store = lum::Settings::get();
    std::map<std::string, lum::Settings::Value> onDisk;
    ASSERT_TRUE(lum::Settings::parse(scenario::readFile(path_), onDisk));
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        const std::string key = "flood" + std::to_string(i);
        EXPECT_EQ(store.getString(key), std::to_string(kWrites - 1));
        // Each thread flushes for the last time at n = 4900, so its final 4999 has to reach the
        // disk without a later flush of its own.
        EXPECT_EQ(onDisk[key], lum::Settings::Value(std::to_string(kWrites - 1)));
    }
    EXPECT_EQ(store.getFloat(platform::kBannerScaleKey), 0.9f);  // every NaN refused
    // A few refusal lines a frame, the rest counted.
    EXPECT_FALSE(jnitest::log().lines.empty());
    // In each frame at most kMaxLines refusals may be spelled out, plus one line that counts the
    // others.
    EXPECT_LE(jnitest::log().lines.size(), static_cast<size_t>(frames) * (lum::PlatformWrites::kMaxLines + 1));
}

TEST_F(SettingsFlood, PastTheBoundTheOldestKeysGoInOneLine)
{
    constexpr int kKeyPos = 1000;
    callNative("writeManyKeys", "(I)V", static_cast<jint>(kKeyPos));
    // writeManyKeys joins its thread and no frame has run yet, so the queue is exactly full here,
    // with the excess already dropped.
    EXPECT_EQ(lum::PlatformWrites::get().waitingKeys(), lum::PlatformWrites::kMaxKeys);
    EXPECT_EQ(lum::runPostedWork(), 1u);
    // The probe sends no flush here, yet the batch is saved, and in one write for all 256 keys.
    EXPECT_EQ(files_->writes.load(), 1);
    // 1000 - 256 = 744: many0 to many743 are dropped, many744 to many999 are kept. The two checks
    // below look at both sides of that edge, a dropped key reading as false.
    const int firstKept = kKeyPos - static_cast<int>(lum::PlatformWrites::kMaxKeys);
    auto& store = lum::Settings::get();
    EXPECT_FALSE(store.getBool("many" + std::to_string(firstKept - 1)));
    for (int i = firstKept; i < kKeyPos; ++i) EXPECT_TRUE(store.getBool("many" + std::to_string(i))) << i;
    EXPECT_EQ(jnitest::log().lines,
              std::vector<std::string>{"lumora: settings: more than 256 keys written in one frame: the oldest " +
                                       std::to_string(firstKept) + " dropped"});
}

TEST(SettingsNativesRegistration, AClassWithoutTheNativesIsRefused)
{
    std::string error;
    // Plain exists but has no such methods, while the next class does not exist at all; each gets
    // its own message, written over the last one. Neither failure may leave a Java exception
    // pending for the next JNI call.
    EXPECT_FALSE(lum::jni::registerSettingsNatives(env(), "org/lumora/probe/Plain", error));
    EXPECT_EQ(error, "org/lumora/probe/Plain does not declare the settings natives");
    EXPECT_FALSE(lum::jni::registerSettingsNatives(env(), "org/lumora/Missing", error));
    EXPECT_EQ(error, "no class org/lumora/Missing");
    EXPECT_FALSE(env()->ExceptionCheck());
}

// The game in this process over the JNI bridge, its platform side the
// desktop's Java stand-in, launched as the runner does it.
class GameOverJni {
public:
    // The offset is taken in the initialiser list, ahead of everything else, so the destructor
    // also sees warnings from the launch itself.
    explicit GameOverJni(const char* scene) : stderrAt_(jnitest::stderrSize())
    {
        registerOnce(kStandIn);
        jnitest::useBackends(lum::jni::createJniPlatformCalls(jnitest::vm()));
        lumora::desktop::forgetTheLastLaunch(false);
        auto& d = lum::Director::get();
        d.setAssetRoot(LUMORA_ASSETS_DIR);
        // A fixed seed, so that whatever the game draws from this generator comes out the same in
        // every run.
        lum::Random::get().seed(3);
        lum::Settings::get().open((dir_.path / "settings.json").string());
        // Goes through the director's platform calls, so the JNI ones must already be installed,
        // and the store is open on this game's own file before Java is launched.
        EXPECT_TRUE(d.platformCalls().callStaticVoid(kStandIn, "launch"));
        lumora_app_init(env());
        lum::Application::get()->didFinishLaunching();
        d.replaceScene(lumora::screenByName(scene));
        // Lets the new scene run for two frames, so that tapOn finds it as the running scene.
        play("frames 2\n");
    }
    ~GameOverJni()
    {
        EXPECT_EQ(jnitest::stderrSince(stderrAt_).find("WARNING"), std::string::npos)
            << jnitest::stderrSince(stderrAt_);
        // The director is reset while the JNI platform is still in place, then the store leaves
        // the file in dir_, and the headless platform comes back last for the tests that follow.
        lum::Director::get().reset();
        lum::Settings::get().open("");
        jnitest::useBackends(std::make_unique<lum::headless::PlatformRegistry>());
    }

    void play(const std::string& script)
    {
        std::vector<lumora::desktop::Command> commands;
        lumora::desktop::ScriptError error;
        // A script that does not parse fails the test and plays nothing, but only this method is
        // left; the test goes on.
        ASSERT_TRUE(lumora::desktop::parseScript(script, commands, error)) << error.text();
        lumora::desktop::ScriptHost host;
        host.frame = [] {
            lum::Director::get().mainLoop(kFrame);
            return true;
        };
        lumora::desktop::playScript(commands, host);
    }

    // A tap at the centre of the first visible sprite showing `file`.
    std::string tapOn(const char* file)
    {
        const lum::Node* n = findSprite(lum::Director::get().runningScene(), file);
        if (!n) {
            ADD_FAILURE() << "no sprite " << file;
            // The failure is already recorded, and an empty piece of script can still be joined to
            // others and played.
            return "";
        }
        lum::Size s = n->contentSize();
        // The centre is in the sprite's own coordinates; converting it to world space takes the
        // placement of its parents into account.
        lum::Vec2 c = n->convertToWorldSpace({s.width / 2, s.height / 2});
        // The extra frame lets the tap take effect before the next search of the scene.
        return scenario::tap(c) + "frames 1\n";
    }

    // Frames until `done` holds; the reward comes from a Java thread in real
    // time, so this waits for it (a generous bound only stops a runaway).
    bool framesUntil(const std::function<bool()>& done)
    {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The condition is tested before the clock and before any frame, so a state already
        // reached returns true at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            lum::Director::get().mainLoop(kFrame);
            // Gives the Java thread real time to finish; the frames alone would only move the
            // game's clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    static const lum::Node* findSprite(lum::Node* n, const char* file)
    {
        // A hidden node hides everything below it, so its children are not searched.
        if (!n || !n->isVisible()) return nullptr;
        // A node is tested before its children, and children in their order, so the first match is
        // the one nearest the front of that walk.
        if (auto* s = dynamic_cast<lum::Sprite*>(n); s && s->file() == file) return s;
        for (lum::Node* c : n->children())
            if (const lum::Node* found = findSprite(c, file)) return found;
        return nullptr;
    }

    std::streamoff stderrAt_;
    scenario::TempDir dir_;
};

TEST(RewardOverJni, TheStandInsVideoPaysOutTheWordSearchHints)
{
    GameOverJni game("Level2");
    // One tap more than the free hints, as the bound is inclusive; that last tap brings up the
    // offer of a video instead of a hint.
    for (int i = 0; i <= lumora::wordsearch::kHintsBeforeVideo; ++i)
        game.play(game.tapOn(lumora::wordsearch::kHintButtonImage));
    // The wait gives the popup time to appear. tapOn searches the scene while this string is being
    // built, so the button must already be a visible sprite by then, before the wait is played.
    game.play("wait 0.5\n" + game.tapOn("MoreHintBtn_2.png"));
    // Asked for, not yet paid: the counter still shows the hints used up.
    EXPECT_EQ(lumora::GameApp::current()->state().HintCount, lumora::wordsearch::kHintsBeforeVideo);
    ASSERT_TRUE(game.framesUntil(
        [] { return lumora::GameApp::current()->state().HintCount == lumora::wordsearch::kHintCountAfterVideo; }));
    EXPECT_FALSE(lum::Settings::get().getBool(platform::kRewardKey));  // granted and cleared
}

TEST(RewardOverJni, TheStandInsVideoPaysOutTheSpellingHints)
{
    GameOverJni game("Level6");
    // Three hints, then the popup.
    for (int i = 0; i < 4; ++i) game.play(scenario::tap(target::spellingHint) + "wait 0.1\n");
    // This counter holds what is left, so it reads 0 once the three hints are spent and
    // kRewardHints after the payout. HintCount in the word search holds the hints used instead.
    EXPECT_EQ(lumora::GameApp::current()->state().totalHint, 0);
    game.play("wait 0.5\n" + scenario::tap(target::spellingVideo) + "wait 0.1\n");
    ASSERT_TRUE(game.framesUntil(
        [] { return lumora::GameApp::current()->state().totalHint == lumora::spelling::kRewardHints; }));
    // The reward flag is used up by the payout; left set, it could be taken for a second reward.
    EXPECT_FALSE(lum::Settings::get().getBool(platform::kRewardKey));
}

}  // namespace
