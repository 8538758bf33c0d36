// The settings kept in the page's storage: written whole at the store's rename and never in part,
// read back at the next start, and a refusing storage handled as a full disk.

#include "hosts/web/StoredFileOps.h"

#include "engine/storage/SettingsStore.h"

#include "engine/support/LogCapture.h"
#include "engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace web {
namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

class FakeStorage final : public TextStorage {
public:
    std::optional<std::string> get(const std::string& key) override
    {
        // A missing key gives nullopt, which keeps it apart from a key that holds an empty text.
        const auto it = texts.find(key);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool put(const std::string& key, const std::string& text, std::string& why) override
    {
        // A refusal returns before the map or the count is touched, so the text stored earlier
        // stays as it was.
        if (refuse) {
            why = "QuotaExceededError";
            return false;
        }
        texts[key] = text;
        ++puts;
        return true;
    }
    std::map<std::string, std::string> texts;
    bool refuse = false;
    int puts = 0;
};

class StoredFileOpsTest : public ::testing::Test {
protected:
    void SetUp() override { store.setFileOps(&ops); }
    void TearDown() override
    {
        // Closed while ops is still attached and detached afterwards: the store is a singleton,
        // and ops dies with the fixture.
        store.close();
        store.setFileOps(nullptr);
    }
    // The page's next start: a fresh in-memory file system, filled from the storage.
    void reload()
    {
        // The folder is removed so that what the store reads can only have come from the storage,
        // and restore() runs before open() so that the file is there to be read.
        store.close();
        fs::remove_all(dir / "data");
        ops.restore(dir / "data");
        store.open(dir / "data");
    }

    engine::test::TempDir dir;
    engine::test::LogCapture log;
    FakeStorage storage;
    // Built on storage, so it has to be declared after it. The prefix goes in front of the file's
    // name: settings.json is kept under the key dayloop/settings.json.
    StoredFileOps ops{storage, "dayloop/"};
    SettingsStore& store = SettingsStore::instance();
};

TEST_F(StoredFileOpsTest, TheWholeFileGoesIntoTheStorageAndComesBackAtTheNextStart)
{
    store.open(dir / "data");
    store.setBool("soundState", true);
    store.setString("name", "Ada");
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(storage.texts.count("dayloop/settings.json"), 1u);
    EXPECT_EQ(storage.texts.size(), 1u) << "the temporary file never reaches the storage";
    // Two values were set, but one flush makes one put.
    EXPECT_EQ(storage.puts, 1);

    reload();
    EXPECT_TRUE(store.getBool("soundState"));
    EXPECT_EQ(store.getString("name"), "Ada");
    EXPECT_TRUE(log.errors.empty());
}

// The storage only ever holds what a rename put there whole: until then, the old file.
TEST_F(StoredFileOpsTest, TheStorageHoldsTheOldFileUntilTheNewOneIsWhole)
{
    store.open(dir / "data");
    store.setInt("level", 1);
    ASSERT_TRUE(store.flush());
    const std::string first = storage.texts.at("dayloop/settings.json");

    const fs::path temp = dir / "data" / "settings.json.tmp";
    // The temporary file is written by hand and never renamed, which leaves 10 bytes of unfinished
    // JSON, as if the store had been stopped halfway.
    const int fd = ops.create(temp);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ops.write(fd, "{\"level\": ", 10)); // the page is closed here
    EXPECT_EQ(storage.texts.at("dayloop/settings.json"), first);
    ops.close(fd);
    reload();
    EXPECT_EQ(store.getInt("level"), 1);
}

TEST_F(StoredFileOpsTest, ARefusingStorageIsAFullDiskTheValuesStayAndAreWrittenLater)
{
    store.open(dir / "data");
    store.setInt("level", 1);
    ASSERT_TRUE(store.flush());
    storage.refuse = true;
    store.setInt("level", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(engine::test::LogCapture::anyContains(log.errors, "No space left")) << log.errors[0];
    EXPECT_EQ(store.getInt("level"), 2);
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.json.tmp"));

    storage.refuse = false;
    // No value is set again before this flush: the failed one left the change pending, so the 2
    // still gets written.
    EXPECT_TRUE(store.flush());
    reload();
    EXPECT_EQ(store.getInt("level"), 2);
}

TEST_F(StoredFileOpsTest, AnEmptyStorageRestoresNothingAndDamagedTextGivesDefaults)
{
    EXPECT_EQ(ops.restore(dir / "data"), 0);
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.json"));

    // The text breaks off after the 3, so it does not parse. getInt then gives the caller's
    // default of 9 and not the 3, and the damage is logged as one error.
    storage.texts["dayloop/settings.json"] = "{\"level\": 3,";
    reload();
    EXPECT_EQ(store.getInt("level", 9), 9);
    EXPECT_EQ(log.errors.size(), 1u);
    store.setInt("level", 4);
    ASSERT_TRUE(store.flush());
    reload();
    EXPECT_EQ(store.getInt("level"), 4) << "the next write made a good file";
}

} // namespace
} // namespace web
