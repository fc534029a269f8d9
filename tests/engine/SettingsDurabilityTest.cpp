// A child process rewrites the settings store in a loop and is killed with
// SIGKILL at a random moment, many times over. Whenever it dies, the file must
// be a whole store: one that parses and whose values belong to one write; and
// the temporary files the kills left are gone once the store opens again.
// LUMORA_KILLS sets the number of kills (tests/soak/run asks for 1,000).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using lum::Settings;

// What write number `round` stores under "payload": its length and letter
// change with the round, so a file mixing two writes is caught.
std::string payloadFor(long round)
{
    return std::string(static_cast<size_t>(round * 37 % 5000), static_cast<char>('a' + round % 26));
}

// Says on `ready` when its first write is done, then writes on until killed.
[[noreturn]] void rewriteForever(const std::string& path, int ready)
{
    Settings& s = Settings::get();
    s.open(path);
    for (long round = static_cast<long>(s.getFloat("round")) + 1;; ++round) {
        s.setFloat("round", static_cast<float>(round));
        s.setString("payload", payloadFor(round));
        s.setBool("odd", round % 2 == 1);
        s.flush();
        if (ready >= 0) {
            (void)!::write(ready, "w", 1);
            ::close(ready);
            ready = -1;
        }
    }
}

TEST(SettingsDurability, KilledWhileWritingLeavesTheOldOrTheNewFile)
{
    std::string t = (fs::temp_directory_path() / "lumora-durable-XXXXXX").string();
    fs::path dir = ::mkdtemp(t.data());
    fs::path path = dir / "settings.json";
    std::ofstream(path) << "{\"round\": 0, \"payload\": \"\", \"odd\": false}\n";

    std::mt19937 rng(2024);
    long lastRound = 0;
    const char* kills = std::getenv("LUMORA_KILLS");
    const int kRounds = kills ? std::atoi(kills) : 400;
    for (int i = 0; i < kRounds; ++i) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            rewriteForever(path.string(), ready[1]);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer died before its first write";
        ::close(ready[0]);
        // Then a kill somewhere in the following writes.
        ::usleep(rng() % 4000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no settings file after kill " << i;
        std::stringstream ss;
        ss << in.rdbuf();
        std::map<std::string, Settings::Value> values;
        ASSERT_TRUE(Settings::parse(ss.str(), values)) << "torn file after kill " << i << ":\n" << ss.str();
        ASSERT_TRUE(std::holds_alternative<double>(values["round"]));
        long round = static_cast<long>(std::get<double>(values["round"]));
        // The first write of every writer is done before the kill.
        ASSERT_GT(round, lastRound);
        EXPECT_EQ(values["payload"], Settings::Value(payloadFor(round))) << "mixed writes after kill " << i;
        EXPECT_EQ(values["odd"], Settings::Value(round % 2 == 1));
        lastRound = round;
    }
    // A kill may leave a temporary file behind, never a corrupt store; a clean
    // start takes the leftovers away.
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "settings.json" || name.rfind("settings.json.tmp.", 0) == 0) << name;
    }
    ASSERT_TRUE(Settings::get().open(path.string()));
    Settings::get().open("");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
    fs::remove_all(dir);
}

// Writes `count` keys PREFIX0 ... one write of the file each, opening the store
// anew before each write when `reopen` (a process started again and again);
// exits with the number of writes that failed.
[[noreturn]] void writeKeys(const std::string& path, const std::string& prefix, int count, bool reopen, int go)
{
    char c;
    (void)!::read(go, &c, 1);  // both start together
    Settings& s = Settings::get();
    s.open(path);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (reopen) s.open(path);
        s.platformPut(prefix + std::to_string(i), true);
        if (!s.platformFlush()) ++failed;
    }
    ::_exit(std::min(failed, 100));
}

// Two processes on one file: a writer, and a process started beside it again
// and again. Neither removes the other's temporary file, and no write replaces
// a value the other wrote after it read the file: every key of both is kept.
TEST(SettingsDurability, TwoProcessesOnOneFileKeepEveryWrite)
{
    // On a memory file system where there is one: what counts here is the
    // lock and the merge, not the disk's fsync, and thousands of writes stay quick.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string t = (base / "lumora-shared-XXXXXX").string();
    fs::path dir = ::mkdtemp(t.data());
    fs::path path = dir / "settings.json";
    constexpr int kWrites = 3000, kStarts = 300;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t writer = fork();
    if (writer == 0) writeKeys(path.string(), "w", kWrites, false, go[0]);
    pid_t starter = fork();
    if (starter == 0) writeKeys(path.string(), "s", kStarts, true, go[0]);
    ASSERT_GT(writer, 0);
    ASSERT_GT(starter, 0);
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (pid_t pid : {writer, starter}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (pid == writer ? "the writer" : "the starter") << "'s failed writes";
    }
    ::close(go[0]);
    ::close(go[1]);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<std::string, Settings::Value> values;
    ASSERT_TRUE(Settings::parse(ss.str(), values));
    int missing = 0;
    // Keys built by appending: g++ 12 misreads "w" + std::to_string(i) as an overlapping copy.
    auto key = [](char kind, int i) { return std::string(1, kind).append(std::to_string(i)); };
    for (int i = 0; i < kWrites; ++i) missing += !values.count(key('w', i));
    for (int i = 0; i < kStarts; ++i) missing += !values.count(key('s', i));
    EXPECT_EQ(missing, 0) << "of " << kWrites + kStarts << " keys";
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
    fs::remove_all(dir);
}

}  // namespace
