// The fuzz corpora replayed through the same entry points that libFuzzer
// drives, built here with the normal compiler: every input kept (the seeds
// and whatever a fuzzer once found) must still be handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/FuzzTargets.h"
#include "support/Scenario.h"

namespace {

namespace fs = std::filesystem;

using Entry = std::string (*)(const uint8_t*, size_t);

struct Corpus {
    const char* name;
    Entry entry;
};

constexpr Corpus kCorpora[] = {
    {"particles", &lumora::fuzz::particles},
    {"settings", &lumora::fuzz::settings},
    {"script", &lumora::fuzz::script},
};

using scenario::readFile;

TEST(FuzzCorpus, EveryKeptInputIsHandled)
{
    for (const Corpus& c : kCorpora) {
        fs::path folder = fs::path(LUMORA_SOURCE_DIR) / "tests/fuzz/corpus" / c.name;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        EXPECT_GE(files.size(), 5u) << c.name << ": the seed corpus is missing";
        for (const fs::path& f : files) {
            SCOPED_TRACE(f.string());
            std::string data = readFile(f);
            EXPECT_EQ(c.entry(reinterpret_cast<const uint8_t*>(data.data()), data.size()), "");
        }
    }
}

}  // namespace
