/*
 * Checks the settings store from both sides: the values a program sets and reads in memory, and
 * the JSON file they are kept in. The usual path is to open a folder, set values, flush or close,
 * then open a second store on the same folder, which stands for a restart and shows what really
 * reached the disk. Other tests put a prepared file in place before opening, to see what is kept,
 * skipped or set aside. Captured log lines are counted as strictly as values, so a change in how
 * often the store reports something shows up here too.
 */
#include "engine/storage/SettingsStore.h"

#include "../support/LogCapture.h"
#include "../support/TempDir.h"

#include <cctype>
#include <gtest/gtest.h>
#include <jansson.h>

#include <climits>
#include <cmath>
#include <cerrno>
#include <functional>
#include <limits>
#include <map>

#include <sys/stat.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;
using namespace std::string_literals;

// The real file operations, each call recorded by what it does and to which file; consecutive
// writes count as one. At the rename it also notes what the temporary file and the settings file
// hold on the disk. `failSync` makes the sync fail as a full disk would.
class RecordingFileOps final : public FileOps {
public:
    // The later calls get only a descriptor, so the file's name is remembered here under it. The
    // call is recorded before it is tried, so a create that fails is still counted; the test of
    // repeated failures relies on that.
    int create(const fs::path& file) override
    {
        record("create " + file.filename().string());
        const int fd = real().create(file);
        if (fd >= 0)
            names_[fd] = file.filename().string();
        return fd;
    }
    bool write(int fd, const char* data, std::size_t size) override
    {
        // However many pieces the contents are written in, the list shows one entry, so the
        // expected call lists don't depend on the size of a piece.
        if (calls.empty() || calls.back() != "write " + names_[fd])
            record("write " + names_[fd]);
        return real().write(fd, data, size);
    }
    bool sync(int fd) override
    {
        record("sync " + names_[fd]);
        // The failure is recorded like any other sync, but the real one isn't run; errno is set
        // because that is where a failing system call leaves its reason.
        if (failSync) {
            errno = EIO;
            return false;
        }
        return real().sync(fd);
    }
    bool close(int fd) override
    {
        record("close " + names_[fd]);
        return real().close(fd);
    }
    bool rename(const fs::path& from, const fs::path& to) override
    {
        record("rename " + from.filename().string() + " " + to.filename().string());
        // Both files are read before the real rename: after it the temporary name is gone and the
        // old contents have been replaced.
        fromAtRename = readFile(from);
        toAtRename = readFile(to);
        return real().rename(from, to);
    }
    void remove(const fs::path& file) override
    {
        record("remove " + file.filename().string());
        real().remove(file);
    }
    // Recorded only: the tests look at its place in the order, and the real folder isn't synced.
    void syncFolder(const fs::path&) override { record("sync folder"); }

    std::vector<std::string> calls;
    std::string fromAtRename, toAtRename;
    bool failSync = false;

private:
    static FileOps& real() { return FileOps::posix(); }
    void record(std::string call) { calls.push_back(std::move(call)); }
    // Entries stay after a close; when the system hands out the same number again, the next
    // successful create overwrites the name.
    std::map<int, std::string> names_;
};

// Gives each test an empty folder, a log capture and a store that isn't open yet, so a test can
// prepare files first or stay in memory. Members are destroyed in reverse order, so the store goes
// while the log and the folder are still there.
class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir / SettingsStore::kFileName; }
    fs::path damaged() const { return dir / "settings.json.damaged"; }
    // Number 1 is the newest of the older copies; a higher number is an older file.
    fs::path olderDamaged(int n) const { return dir / ("settings.json.damaged." + std::to_string(n)); }

    // The JSON type a key was written with.
    json_type writtenType(const std::string& key) const
    {
        json_error_t error;
        // Without this flag Jansson refuses a string value holding an escaped NUL, and the file
        // written by the restart test has one.
        json_t* root = json_load_file(file().c_str(), JSON_ALLOW_NUL, &error);
        EXPECT_NE(root, nullptr) << error.text;
        // The value is borrowed from the root, so its type must be read before the root is
        // released, and only the root is released.
        json_t* value = root ? json_object_get(root, key.c_str()) : nullptr;
        EXPECT_NE(value, nullptr) << key;
        json_type type = value ? json_typeof(value) : JSON_NULL;
        json_decref(root);
        return type;
    }

    test::TempDir dir;
    test::LogCapture log;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithTheirTypes)
{
    // The s suffix keeps all three characters; as a plain C string the text would end after the a.
    const std::string withNul = "a\0b"s;
    store.open(dir.path());
    store.setBool("sound", true);
    store.setBool("music", false);
    store.setInt("level", -7);
    store.setFloat("volume", 0.1f);
    store.setFloat("whole", 1.0f);
    store.setString("name", "Zoë and friends");
    store.setString("withNul", withNul);
    EXPECT_TRUE(store.dirty());
    store.close(); // flushes
    // Closing also empties the store, so the checks that follow can't be met by values left in
    // memory.
    EXPECT_FALSE(store.has("level"));

    EXPECT_EQ(writtenType("sound"), JSON_TRUE);
    EXPECT_EQ(writtenType("level"), JSON_INTEGER);
    EXPECT_EQ(writtenType("whole"), JSON_REAL); // a float stays a float even when it is whole
    EXPECT_EQ(writtenType("name"), JSON_STRING);

    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_FALSE(restarted.dirty());
    EXPECT_TRUE(restarted.getBool("sound"));
    EXPECT_FALSE(restarted.getBool("music", true));
    EXPECT_EQ(restarted.getInt("level"), -7);
    // Compared exactly: the text in the file must carry enough digits for 0.1f to come back as the
    // same float.
    EXPECT_EQ(restarted.getFloat("volume"), 0.1f);
    EXPECT_EQ(restarted.getString("whole"), "1"); // still a float: an int would also say "1", so
    EXPECT_EQ(restarted.getFloat("whole"), 1.0f); // the file type above is what tells them apart
    EXPECT_EQ(restarted.getString("name"), "Zoë and friends");
    EXPECT_EQ(restarted.getString("withNul"), withNul);
    EXPECT_TRUE(log.errors.empty());
}

// A NUL is accepted in a value, as the restart test shows, but not in a key. Refusing that one key
// keeps the file loadable for the others.
TEST_F(SettingsStoreTest, AKeyTheFileCannotHoldIsRefusedAndTheRestStillLoads)
{
    store.open(dir.path());
    store.setInt("level", 4);
    store.setInt("a\0b"s, 1);
    store.close();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("NUL"), std::string::npos) << log.errors[0];

    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getInt("level"), 4);
    EXPECT_FALSE(restarted.has("a\0b"s));
}

// Having no folder isn't a failure: a flush reports success with nowhere to write, so callers need
// no special case. Opening an empty path gives the same state and starts without values.
TEST_F(SettingsStoreTest, WithoutAFolderTheStoreIsInMemoryOnly)
{
    store.setInt("level", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_TRUE(store.filePath().empty());

    store.open("");
    EXPECT_FALSE(store.has("level")); // open drops what was there
    EXPECT_TRUE(store.flush());
}

TEST_F(SettingsStoreTest, OpenCreatesAMissingFolder)
{
    // Two levels are missing here, so creating just the last folder wouldn't be enough.
    store.open(dir / "deep/data");
    store.setInt("level", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_regular_file(dir / "deep/data" / SettingsStore::kFileName));
}

TEST_F(SettingsStoreTest, FlushReplacesTheFileThroughATemporaryFile)
{
    store.open(dir.path());
    store.setInt("level", 1);
    ASSERT_TRUE(store.flush());
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);

    store.setInt("level", 2);
    ASSERT_TRUE(store.flush());
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    // The old file still exists while the new one is being made, so the two can't share an inode
    // number. An equal number would mean the old file had been opened and overwritten.
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

// The order is what protects the settings. If the rename came before the sync, a power cut could
// leave the new name on contents that never reached the disk. The folder is synced last because
// the rename itself is a change to the folder.
TEST_F(SettingsStoreTest, AFlushPutsTheWholeNewFileOnTheDiskBeforeItReplacesTheOldOne)
{
    store.open(dir.path());
    store.setInt("level", 1);
    ASSERT_TRUE(store.flush());
    const std::string old = readFile(file());

    RecordingFileOps files;
    store.setFileOps(&files);
    store.setInt("level", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(files.calls, (std::vector<std::string>{"create settings.json.tmp", "write settings.json.tmp",
                                                     "sync settings.json.tmp", "close settings.json.tmp",
                                                     "rename settings.json.tmp settings.json", "sync folder"}));
    EXPECT_EQ(files.toAtRename, old) << "the old file is whole until the rename";
    EXPECT_EQ(files.fromAtRename, readFile(file())) << "the new one was complete before it";
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getInt("level"), 2);

    // The list is emptied first, so that what it holds afterwards comes from the second flush
    // alone.
    files.calls.clear();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(files.calls, std::vector<std::string>{}) << "nothing changed: nothing written";
    // The recorder is a local and is destroyed before the fixture's store, so the store must let
    // go of it here.
    store.setFileOps(nullptr);
}

TEST_F(SettingsStoreTest, ASyncThatFailsNeverReplacesTheOldFile)
{
    store.open(dir.path());
    store.setString("name", "old");
    ASSERT_TRUE(store.flush());
    const std::string good = readFile(file());

    RecordingFileOps files;
    files.failSync = true;
    store.setFileOps(&files);
    store.setString("name", "new");
    EXPECT_FALSE(store.flush());
    // After the failed sync the descriptor is still closed and the temporary file removed, and
    // there is no rename, so nothing half written takes the place of the good file.
    EXPECT_EQ(files.calls, (std::vector<std::string>{"create settings.json.tmp", "write settings.json.tmp",
                                                     "sync settings.json.tmp", "close settings.json.tmp",
                                                     "remove settings.json.tmp"}));
    EXPECT_EQ(readFile(file()), good);
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
    // Staying dirty is what makes the later flush write again without a new set.
    EXPECT_TRUE(store.dirty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cannot write"), std::string::npos) << log.errors[0];

    files.failSync = false; // the disk has room again: the next flush writes what was kept
    EXPECT_TRUE(store.flush());
    store.setFileOps(nullptr);
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getString("name"), "new");
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndStaysDirty)
{
    store.open(dir.path());
    store.setString("name", "old");
    ASSERT_TRUE(store.flush());
    const std::string good = readFile(file());

    // A folder in the temporary file's place makes the write fail, even for root.
    fs::create_directory(dir / "settings.json.tmp");
    store.setString("name", "new");
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(readFile(file()), good);
    // A failed write costs nothing in memory: the new value can still be read while the disk holds
    // the old one.
    EXPECT_EQ(store.getString("name"), "new");

    fs::remove(dir / "settings.json.tmp");
    EXPECT_TRUE(store.flush());
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getString("name"), "new");
}

// A write that keeps failing (here: a folder where the temporary file goes) is reported once and
// tried at a falling rate, not every frame; once it can go through it does, within a minute.
TEST_F(SettingsStoreTest, AWriteThatKeepsFailingIsReportedOnceAndTriedLessAndLessOften)
{
    store.open(dir.path());
    RecordingFileOps files;
    store.setFileOps(&files);
    fs::create_directory(dir / "settings.json.tmp");
    store.setString("name", "new");
    // One call per frame makes 270 chances to write. Between 5 and 10 tries are accepted, which
    // shows that the waits grow without tying the test to their exact lengths.
    constexpr int kFrames = 9 * 30; // nine seconds of frames
    for (int frame = 0; frame < kFrames; ++frame)
        store.flushIfDue();
    EXPECT_EQ(log.errors.size(), 1u) << "one line for the whole failing streak";
    // Each try begins by creating the temporary file, and the recorder notes that even when it
    // fails, so counting creates counts tries.
    const auto tries = std::count_if(files.calls.begin(), files.calls.end(),
                                     [](const std::string& c) { return c.starts_with("create "); });
    EXPECT_GE(tries, 5);
    EXPECT_LE(tries, 10) << "tried " << tries << " times in " << kFrames << " frames";

    fs::remove(dir / "settings.json.tmp");
    // The wait under way may have just begun, so the loop allows one longest wait plus a frame,
    // and stops early once the store is clean.
    for (int frame = 0; frame <= SettingsStore::kMaxFramesBetweenTries && store.dirty(); ++frame)
        store.flushIfDue();
    EXPECT_FALSE(store.dirty()) << "written once it could be";
    EXPECT_EQ(log.errors.size(), 1u);
    store.setFileOps(nullptr);
}

// The contents are a std::string because some cases hold NUL bytes, which would cut a C string
// short.
struct DamagedCase {
    const char* what;
    std::string contents;
    const char* reason; // part of the error line
};
// GoogleTest finds this by its name and prints just the label; otherwise it would print the
// parameter byte by byte.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.what;
}

class DamagedSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Each kind of damage must end the same way: no values, one line naming the file and the reason,
// and the original bytes moved to the damaged name. A damaged copy is already there beforehand, so
// the move also has to make room without losing it.
TEST_P(DamagedSettingsTest, StartsFromDefaultsAndSetsTheFileAside)
{
    const DamagedCase& c = GetParam();
    writeFile(file(), c.contents);
    writeFile(damaged(), "an older damaged file");

    store.open(dir.path());
    EXPECT_FALSE(store.has("level"));
    EXPECT_EQ(store.getInt("level", 5), 5);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.anyContains(log.errors, file().string())) << log.errors[0];
    EXPECT_TRUE(log.anyContains(log.errors, c.reason)) << log.errors[0];
    // The report must stay a single line even when the damaged contents have line breaks of their
    // own.
    EXPECT_EQ(log.errors[0].find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(damaged()), c.contents);
    EXPECT_EQ(readFile(olderDamaged(1)), "an older damaged file") << "the older copy is kept beside it";

    // The next write makes a good file and leaves the damaged one alone.
    store.setInt("level", 4);
    ASSERT_TRUE(store.flush());
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getInt("level"), 4);
    EXPECT_EQ(readFile(damaged()), c.contents);
    EXPECT_EQ(log.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedSettingsTest,
    ::testing::Values(
        DamagedCase{"truncated", "{\n  \"level\": 3,\n  \"name\": \"Pi", "line 3"},
        DamagedCase{"empty", "", "line"},
        DamagedCase{"array", "[{\"level\": 3}]", "an array, not an object"},
        DamagedCase{"number", "3", "an integer, not an object"},
        DamagedCase{"garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe"s, "line 3: a NUL byte"},
        DamagedCase{"raw NUL", "{\"level\": 3\0}"s, "line 1"},
        DamagedCase{"not UTF-8", "{\"level\": 3, \"name\": \"\xff\"}", "line 1"},
        DamagedCase{"trailing text", "{\"level\": 3} {}", "line 1"},
        DamagedCase{"deeply nested", "{\"level\": " + std::string(100000, '['), "depth"},
        DamagedCase{"huge", "{\"level\": 3" + std::string(17 << 20, ' ') + "}", "larger than"}),
    [](const auto& param) {
        std::string name = param.param.what;
        // GoogleTest doesn't accept spaces or hyphens in a test name, so "not UTF-8" becomes
        // notUTF8. The cast is needed because isalnum is undefined for negative values, which a
        // plain char can have.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

// The null, the array and the object cost one line each; the four values around them are kept.
// Since something was lost, the whole original is set aside too.
TEST_F(SettingsStoreTest, MembersOfAnUnusableTypeAreSkippedAndTheRestKept)
{
    const std::string contents =
        R"({"sound": true, "gone": null, "level": 3, "list": [1, 2], "name": "Ann", "box": {"a": 1},)"
        R"( "volume": 0.25})";
    writeFile(file(), contents);

    store.open(dir.path());
    ASSERT_EQ(log.errors.size(), 3u);
    // The quotes are part of the search, so the line must name the key itself and not just contain
    // the word.
    EXPECT_TRUE(log.anyContains(log.errors, "\"gone\""));
    EXPECT_TRUE(log.anyContains(log.errors, "\"list\""));
    EXPECT_TRUE(log.anyContains(log.errors, "\"box\""));
    EXPECT_FALSE(store.has("gone"));
    EXPECT_EQ(readFile(damaged()), contents);

    // Only the original is set aside, so the good values must reach a file without any new write.
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    SettingsStore restarted;
    restarted.open(dir.path());
    // Still the three lines from the first load: the file written back holds only usable values.
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_TRUE(restarted.getBool("sound"));
    EXPECT_EQ(restarted.getInt("level"), 3);
    EXPECT_EQ(restarted.getString("name"), "Ann");
    EXPECT_EQ(restarted.getFloat("volume"), 0.25f);
    EXPECT_FALSE(restarted.has("list"));
}

TEST_F(SettingsStoreTest, OutOfRangeNumbersAreSkipped)
{
    // Reals are floats in the store: just past the float range is skipped, just inside it kept.
    writeFile(file(), R"({"big": 3000000000, "far": 1e300, "past": -3.5e38, "edge": -3.4e38, "level": 3})");
    store.open(dir.path());
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_FALSE(store.has("big"));
    EXPECT_FALSE(store.has("far"));
    EXPECT_FALSE(store.has("past"));
    EXPECT_FLOAT_EQ(store.getFloat("edge"), -3.4e38f);
    EXPECT_EQ(store.getInt("level"), 3);
}

// Numbers past what Jansson can hold at all (1e400, a 30-digit integer) lose only their own key,
// not the whole file.
TEST_F(SettingsStoreTest, NumbersTheParserCannotHoldLoseOnlyTheirOwnKey)
{
    // A double ends near 1.8e308 and a 64-bit integer has at most 19 or 20 digits, so three of
    // these can't be parsed. They vary in sign, in the case of the e and in a plus sign. The last
    // value has the same text as the first number but inside quotes, where it must stay untouched.
    const std::string contents =
        R"({"sound": true, "far": 1e400, "level": 3, "long": 123456789012345678901234567890,)"
        R"( "tiny": -2E+999, "name": "1e400"})";
    writeFile(file(), contents);
    store.open(dir.path());
    ASSERT_EQ(log.errors.size(), 3u);
    // The line quotes the number as the file spells it, since no parsed value exists to print.
    EXPECT_TRUE(log.anyContains(log.errors, "\"far\": number 1e400 is out of range"));
    EXPECT_TRUE(log.anyContains(log.errors, "\"long\": number 123456789012345678901234567890 is out of range"));
    EXPECT_TRUE(log.anyContains(log.errors, "\"tiny\": number -2E+999 is out of range"));
    EXPECT_TRUE(store.getBool("sound"));
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_EQ(store.getString("name"), "1e400") << "a string is left as it is";
    EXPECT_FALSE(store.has("far"));
    EXPECT_EQ(readFile(damaged()), contents) << "the original is kept for inspection";
    ASSERT_TRUE(store.flush());
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_EQ(restarted.getInt("level"), 3);
    EXPECT_EQ(log.errors.size(), 3u) << "the file written back loads clean";
}

// However many numbers are too big (it once gave up after 64 and lost every key), each loses only
// its own key; the lines stop at a few and count the rest.
TEST_F(SettingsStoreTest, ManyNumbersTooBigLoseOnlyTheirOwnKeys)
{
    for (int tooBig : {1, 65, 5000}) {
        std::string contents = R"({"sound": true, )";
        // Long integers and huge exponents take turns, so both kinds are met in quantity; far0
        // gets the integer.
        for (int n = 0; n < tooBig; ++n)
            contents += "\"far" + std::to_string(n) + "\": " + (n % 2 ? "-2E+999" : "123456789012345678901234567890") + ", ";
        // Two numbers too big sit inside this list, one of them nested deeper, yet they cost only
        // the key list, which couldn't be used anyway.
        contents += R"("list": [1e400, {"deep": 1e999}], "level": 3})";
        writeFile(file(), contents);
        log.errors.clear();
        store.open(dir.path());
        EXPECT_TRUE(store.getBool("sound")) << tooBig;
        EXPECT_EQ(store.getInt("level"), 3) << tooBig;
        EXPECT_FALSE(store.has("far0"));
        EXPECT_FALSE(store.has("list"));
        // The list adds one skipped key to the others. One number gives 2 skipped keys and 2
        // lines. 65 numbers give 66 skipped keys: 8 lines and a ninth that counts the other 58.
        // 5000 numbers also give 9 lines, the last counting 4993.
        const std::size_t lines = std::min<std::size_t>(std::size_t(tooBig) + 1, 8) + (tooBig + 1 > 8 ? 1 : 0);
        ASSERT_EQ(log.errors.size(), lines) << tooBig;
        EXPECT_TRUE(log.anyContains(log.errors, "\"far0\": number 123456789012345678901234567890 is out of range"));
        if (tooBig > 8) {
            EXPECT_TRUE(log.anyContains(log.errors, std::to_string(tooBig + 1 - 8) + " more keys skipped"))
                << log.errors.back();
        } else {
            // Only the run with a single number comes here; in the longer ones the list falls
            // among the keys that are merely counted.
            EXPECT_TRUE(log.anyContains(log.errors, "\"list\" is an array"));
        }
        ASSERT_TRUE(store.flush());
        store.close();
    }
}

// Some editors start a UTF-8 file with a byte-order mark: the settings after it are all kept and
// nothing is set aside (the whole file once was).
TEST_F(SettingsStoreTest, AByteOrderMarkIsSkipped)
{
    writeFile(file(), "\xEF\xBB\xBF{\"level\": 3, \"name\": \"Ann\"}");
    store.open(dir.path());
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_EQ(store.getString("name"), "Ann");
    EXPECT_FALSE(fs::exists(damaged()));

    // Only at the very start: anywhere else it is damage.
    writeFile(file(), " \xEF\xBB\xBF{\"level\": 3}");
    store.open(dir.path());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_FALSE(store.has("level"));
}

// Each damaged file set aside is kept: the newest as .damaged, the earlier ones moved along to
// .damaged.1, .2, .3, the oldest beyond them dropped.
TEST_F(SettingsStoreTest, DamagedCopiesAreKeptNewestFirstUpToFour)
{
    // Each open moves the damaged file away, so every round writes a new one. After six rounds
    // copies 6, 5, 4 and 3 remain, and 1 and 2 have dropped off the end.
    for (int n = 1; n <= 6; ++n) {
        writeFile(file(), "damaged " + std::to_string(n));
        store.open(dir.path());
    }
    EXPECT_EQ(readFile(damaged()), "damaged 6");
    EXPECT_EQ(readFile(olderDamaged(1)), "damaged 5");
    EXPECT_EQ(readFile(olderDamaged(2)), "damaged 4");
    EXPECT_EQ(readFile(olderDamaged(3)), "damaged 3");
    EXPECT_FALSE(fs::exists(olderDamaged(4)));
    EXPECT_EQ(log.errors.size(), 6u);
    // The comma ends the name, so a line that named a numbered copy wouldn't match.
    EXPECT_TRUE(log.anyContains(log.errors, "set aside as settings.json.damaged,"));
}

// The store is never opened: events come from the set itself, not from a write to disk. The cases
// share one store and run in order, each giving its key a new value.
TEST_F(SettingsStoreTest, EachWriteEmitsASetEvent)
{
    struct Case {
        std::function<void(SettingsStore&)> write;
        const char* event;
    };
    const Case cases[] = {
        {[](auto& s) { s.setBool("sound", true); }, "set sound true"},
        {[](auto& s) { s.setBool("sound", false); }, "set sound false"},
        {[](auto& s) { s.setInt("level", -42); }, "set level -42"},
        {[](auto& s) { s.setFloat("volume", 0.5f); }, "set volume 0.5"},
        {[](auto& s) { s.setFloat("volume", 1.0f); }, "set volume 1"},
        {[](auto& s) { s.setFloat("volume", 0.1f); }, "set volume 0.1"},
        {[](auto& s) { s.setString("name", "two words"); }, "set name two words"},
        {[](auto& s) { s.setString("name", ""); }, "set name "},
    };
    for (const auto& c : cases) {
        // Cleared before each write, so the comparison also catches a second event from the same
        // set.
        log.clear();
        c.write(store);
        EXPECT_EQ(log.events, std::vector<std::string>{c.event});
    }
}

// A value of another type is converted where that makes sense, and the fallback is returned only
// where it doesn't. The fallbacks are chosen to differ from the converted value, so the two can be
// told apart: zero read as a bool gives false although the fallback is true.
TEST_F(SettingsStoreTest, GettersConvertOtherTypes)
{
    store.setBool("bool", true);
    store.setInt("int", 5);
    store.setInt("zero", 0);
    store.setFloat("float", 2.6f);
    store.setFloat("negative", -2.5f);
    store.setFloat("huge", 1e10f);
    store.setString("digits", "12");
    store.setString("decimal", "0.75");
    store.setString("word", "twelve");
    store.setString("yes", "true");

    EXPECT_TRUE(store.getBool("int"));
    EXPECT_FALSE(store.getBool("zero", true));
    EXPECT_TRUE(store.getBool("float"));
    EXPECT_TRUE(store.getBool("yes"));
    EXPECT_TRUE(store.getBool("word", true));

    EXPECT_EQ(store.getInt("bool"), 1);
    // Floats are rounded to the nearest int, with halves going away from zero: 2.6 gives 3 and
    // -2.5 gives -3. 1e10 is beyond an int and stops at the largest one.
    EXPECT_EQ(store.getInt("float"), 3);
    EXPECT_EQ(store.getInt("negative"), -3);
    EXPECT_EQ(store.getInt("huge"), INT_MAX);
    EXPECT_EQ(store.getInt("digits"), 12);
    // A string must be an integer as a whole: "0.75" gives the fallback, not 0, though it reads
    // well as a float below.
    EXPECT_EQ(store.getInt("decimal", -1), -1);
    EXPECT_EQ(store.getInt("word", -1), -1);

    EXPECT_EQ(store.getFloat("int"), 5.0f);
    EXPECT_EQ(store.getFloat("bool"), 1.0f);
    EXPECT_EQ(store.getFloat("decimal"), 0.75f);
    EXPECT_EQ(store.getFloat("word", -1.0f), -1.0f);

    EXPECT_EQ(store.getString("bool"), "true");
    EXPECT_EQ(store.getString("int"), "5");
    EXPECT_EQ(store.getString("float"), "2.6");

    EXPECT_EQ(store.getInt("absent", 9), 9);
    EXPECT_EQ(store.getString("absent", "none"), "none");
}

// JSON has no NaN or infinity, and its text must be UTF-8 in keys and values alike. Each such set
// is refused with its own line, so one bad value can't spoil the file for the rest.
TEST_F(SettingsStoreTest, ValuesTheFileCannotHoldAreRefused)
{
    store.open(dir.path());
    store.setInt("level", 3);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setFloat("inf", std::numeric_limits<float>::infinity());
    store.setString("bytes", "\xff\xfe");
    store.setString("\xff", "key not UTF-8");
    EXPECT_EQ(log.errors.size(), 4u);
    EXPECT_FALSE(store.has("nan"));
    EXPECT_FALSE(store.has("bytes"));
    ASSERT_TRUE(store.flush());

    // Cleared so that the four refusals don't hide a complaint from the restart.
    log.clear();
    SettingsStore restarted;
    restarted.open(dir.path());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(restarted.getInt("level"), 3);
}

// A set is compared with what is stored, by type as well as by value, so repeating a setting
// causes no disk write.
TEST_F(SettingsStoreTest, AWriteThatChangesNothingLeavesTheStoreClean)
{
    store.open(dir.path());
    store.setInt("level", 3);
    ASSERT_TRUE(store.flush());
    store.setInt("level", 3);
    EXPECT_FALSE(store.dirty());
    store.setFloat("level", 3.0f); // same number, other type: that is a change
    EXPECT_TRUE(store.dirty());
}

} // namespace
} // namespace engine
