// A phone's files: the package serves the asset folder, read-only; the
// device's own files (the settings store) are untouched by it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/PackageFiles.h"
#include "support/MemoryFiles.h"

namespace {

// A package in memory, as the phone's asset manager serves one.
struct MemoryPackage : lum::Package {
    std::map<std::string, std::string> files;
    std::string shortRead;  // a file whose read stops early
    std::optional<uint64_t> size(const std::string& name) override
    {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second.size();
    }
    bool read(const std::string& name, std::string& out) override
    {
        // at() throws for an unknown name, so a caller has to ask size() first and stop at
        // nullopt.
        out = files.at(name);
        // The cut is not reported: read still returns true, so the only sign is that fewer bytes
        // came than size() promised. For torn.png size() says 10 and 5 arrive, which has to end as
        // Failed.
        if (name == shortRead) out.resize(out.size() / 2);
        return true;
    }
    bool readStart(const std::string& name, std::string& out, size_t bytes) override
    {
        // substr stops at the end of the file, so 1000 bytes of pop.mp3 gives all 9. Asking for 8
        // of torn.png takes 8, and the next line cuts them to 4.
        out = files.at(name).substr(0, bytes);
        if (name == shortRead) out.resize(out.size() / 2);
        return true;
    }
};

struct Phone {
    std::shared_ptr<support::MemoryFiles> device = std::make_shared<support::MemoryFiles>();
    // Borrowed: the package belongs to files once the constructor has moved it there. The pointer
    // stays so a test can look at its content afterwards.
    MemoryPackage* package = nullptr;
    std::shared_ptr<lum::FileSystem> files;
    Phone()
    {
        auto p = std::make_unique<MemoryPackage>();
        package = p.get();
        // Names here are relative to the asset root: assets/pop.mp3 is looked up as pop.mp3.
        p->files = {{"pop.mp3", "mp3 bytes"}, {"big.png", std::string(100, 'x')}, {"torn.png", "0123456789"}};
        p->shortRead = "torn.png";
        files = lum::packageFiles(std::move(p), "assets", device);
        // The names are chosen to mislead: assets-old only begins like the root, and
        // assets/pop2.mp3 lies under the root but has no entry in the package.
        device->files = {{"assets-old/pop.mp3", "old"}, {"/data/settings.json", "{}"}, {"assets/pop2.mp3", "disk"}};
    }
};

TEST(PhonePackage, ReadsUnderTheRootComeFromThePackageAndNothingElseDoes)
{
    struct Case {
        const char* path;
        size_t maxBytes;
        lum::ReadResult result;
        // nullptr leaves the content unchecked. An empty string is checked, and shows that a
        // failed read clears the stale text put in out.
        const char* content;
    };
    // The two big.png rows bracket the limit: 100 bytes are refused at 99 and taken at 100, so
    // maxBytes is inclusive.
    const Case cases[] = {
        {"assets/pop.mp3", 1000, lum::ReadResult::Ok, "mp3 bytes"},
        {"assets/pop2.mp3", 1000, lum::ReadResult::Missing, nullptr},  // not in the package, though on the disk
        {"assets/big.png", 99, lum::ReadResult::TooLarge, nullptr},
        {"assets/big.png", 100, lum::ReadResult::Ok, nullptr},
        {"assets/torn.png", 1000, lum::ReadResult::Failed, ""},    // a short read is no file
        {"assets-old/pop.mp3", 1000, lum::ReadResult::Ok, "old"},  // only the root folder itself
        {"/data/settings.json", 1000, lum::ReadResult::Ok, "{}"},
    };
    Phone phone;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out = "stale";
        EXPECT_EQ(phone.files->read(c.path, out, c.maxBytes), c.result);
        if (c.content) {
            EXPECT_EQ(out, c.content);
        }
    }
    // Just the two paths outside assets/ reached the device, in row order; a miss in the package
    // did not fall back to the disk.
    EXPECT_EQ(phone.device->reads, (std::vector<std::string>{"assets-old/pop.mp3", "/data/settings.json"}));
    EXPECT_EQ(phone.files->info("assets/big.png").size, 100u);
    EXPECT_TRUE(phone.files->info("assets/big.png").regular);
    EXPECT_FALSE(phone.files->info("assets/none.png").exists);
}

// A header read takes the file's first bytes alone, from where a whole read
// would take them.
TEST(PhonePackage, TheStartOfAFileComesFromWhereTheWholeWould)
{
    struct Case {
        const char* path;
        size_t bytes;
        lum::ReadResult result;
        const char* content;
    };
    const Case cases[] = {
        {"assets/pop.mp3", 3, lum::ReadResult::Ok, "mp3"},
        {"assets/pop.mp3", 1000, lum::ReadResult::Ok, "mp3 bytes"},  // a shorter file: all of it
        {"assets/pop2.mp3", 3, lum::ReadResult::Missing, nullptr},
        {"assets/torn.png", 8, lum::ReadResult::Failed, ""},  // fewer than it has: no start either
        {"assets-old/pop.mp3", 2, lum::ReadResult::Ok, "ol"},
    };
    Phone phone;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out = "stale";
        EXPECT_EQ(phone.files->readStart(c.path, out, c.bytes), c.result);
        if (c.content) {
            EXPECT_EQ(out, c.content);
        }
    }
    EXPECT_TRUE(phone.device->reads.empty());  // the device's file, only its start
    ASSERT_EQ(phone.device->startReads.size(), 1u);
    EXPECT_EQ(phone.device->startReads[0], (std::pair<std::string, size_t>{"assets-old/pop.mp3", 2}));
}

TEST(PhonePackage, ThePackageIsReadOnlyAndTheStoreLivesOnTheDevice)
{
    Phone phone;
    lum::FileError error;
    EXPECT_FALSE(phone.files->writeAtomically("assets/pop.mp3", "new", error));
    EXPECT_EQ(error.reason, "the package is read-only");
    // A rename is refused whichever end lies in the package, going in or coming out.
    EXPECT_FALSE(phone.files->rename("/data/settings.json", "assets/settings.json", error));
    EXPECT_FALSE(phone.files->rename("assets/pop.mp3", "/data/pop.mp3", error));
    EXPECT_EQ(phone.package->files.at("pop.mp3"), "mp3 bytes");
    EXPECT_EQ(phone.device->files.count("assets/pop.mp3") + phone.device->files.count("/data/pop.mp3"), 0u);

    lum::Backends b;
    b.files = phone.files;
    lum::Director::get().setBackends(std::move(b));
    lum::Settings& store = lum::Settings::get();
    store.open("/data/settings.json");
    store.platformSetBool("AllowApplovin", true);
    // The text is there with no flush() call, so platformSetBool has to write through on its own.
    EXPECT_NE(phone.device->files["/data/settings.json"].find("\"AllowApplovin\": true"), std::string::npos);
    // The store and the director are shared through get(), so the store is reopened while the
    // memory files are still set, and only then are empty backends handed over.
    store.open("");
    lum::Director::get().setBackends({});
}

}  // namespace
