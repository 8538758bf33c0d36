// The settings file under the faults a phone meets: the process killed in the middle of a write,
// a full disk, a folder it may not write, a data path that is a file, a settings file that is a
// folder. What loads afterwards is the old file or the new one, never a torn or empty one; each
// fault gives one clear line, and the game goes on with its values in memory.

#include "engine/storage/SettingsStore.h"

#include "../support/LogCapture.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The steps of a write, in order; the process dies just before the named one (or after the last).
enum class Step { Create, Write, Sync, Close, Rename, SyncFolder, Done, Never };

// The real file system, with the process killed (SIGKILL: no clean-up, as the system would) when
// it reaches one step, or a step failing with an errno.
class FaultyFileOps final : public FileOps {
public:
    Step killAt = Step::Never;
    Step failAt = Step::Never;
    int failWith = 0;

    int create(const fs::path& file) override { return reach(Step::Create) ? real().create(file) : -1; }
    bool write(int fd, const char* data, std::size_t size) override
    {
        return reach(Step::Write) && real().write(fd, data, size);
    }
    bool sync(int fd) override { return reach(Step::Sync) && real().sync(fd); }
    bool close(int fd) override { return reach(Step::Close) && real().close(fd); }
    bool rename(const fs::path& from, const fs::path& to) override
    {
        return reach(Step::Rename) && real().rename(from, to);
    }
    void remove(const fs::path& file) override { real().remove(file); }
    void syncFolder(const fs::path& folder) override
    {
        if (reach(Step::SyncFolder))
            real().syncFolder(folder);
        reach(Step::Done);
    }

private:
    static FileOps& real() { return FileOps::posix(); }
    bool reach(Step step)
    {
        if (step == killAt)
            ::raise(SIGKILL);
        if (step == failAt) {
            errno = failWith;
            return false;
        }
        return true;
    }
};

class SettingsFaults : public ::testing::Test {
protected:
    void writeOld()
    {
        SettingsStore old;
        old.open(dir.path());
        old.setString("name", "old");
        old.setInt("level", 3);
        ASSERT_TRUE(old.flush());
    }
    test::TempDir dir;
    test::LogCapture log;
};

class KilledWrite : public SettingsFaults, public ::testing::WithParamInterface<Step> {};

TEST_P(KilledWrite, LeavesTheOldFileOrTheNewOneWhole)
{
    writeOld();
    const Step killAt = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store;
        store.open(dir.path());
        FaultyFileOps files;
        files.killAt = killAt;
        store.setFileOps(&files);
        store.setString("name", "new");
        store.flush();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was to die";

    SettingsStore loaded;
    loaded.open(dir.path());
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    const std::string name = loaded.getString("name");
    EXPECT_EQ(name, killAt > Step::Rename ? "new" : "old") << "a write is in the file from its rename on";
    EXPECT_EQ(loaded.getInt("level"), 3) << "the other values are there either way";
}

// Where the process dies, for the test's name and its printed parameter.
const char* killedAt(Step step)
{
    static const char* const kNames[] = {"BeforeCreate", "BeforeWrite", "BeforeSync", "BeforeClose",
                                         "BeforeRename", "AfterRename", "AfterTheWrite"};
    return kNames[int(step)];
}

void PrintTo(Step step, std::ostream* os)
{
    *os << killedAt(step);
}

std::string stepName(const ::testing::TestParamInfo<Step>& info)
{
    return killedAt(info.param);
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledWrite,
                         ::testing::Values(Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename,
                                           Step::SyncFolder, Step::Done),
                         stepName);

struct WriteFault {
    const char* what;
    Step at;
    int error;
    const char* says; // part of the one line
};
void PrintTo(const WriteFault& c, std::ostream* os)
{
    *os << c.what;
}

class FailedWrite : public SettingsFaults, public ::testing::WithParamInterface<WriteFault> {};

// A full disk or a folder that may not be written: one line, the values kept in memory, the old
// file untouched; once the fault is gone the values are written.
TEST_P(FailedWrite, GivesOneLineKeepsTheValuesAndTheOldFile)
{
    writeOld();
    SettingsStore store;
    store.open(dir.path());
    FaultyFileOps files;
    files.failAt = GetParam().at;
    files.failWith = GetParam().error;
    store.setFileOps(&files);
    store.setString("name", "new");
    for (int frame = 0; frame < 300; ++frame)
        store.flushIfDue();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(GetParam().says), std::string::npos) << log.errors[0];
    EXPECT_EQ(store.getString("name"), "new") << "the game goes on with what it set";
    {
        SettingsStore disk;
        disk.open(dir.path());
        EXPECT_EQ(disk.getString("name"), "old");
    }
    files.failAt = Step::Never;
    EXPECT_TRUE(store.flush());
    SettingsStore disk;
    disk.open(dir.path());
    EXPECT_EQ(disk.getString("name"), "new");
    store.setFileOps(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedWrite,
                         ::testing::Values(WriteFault{"full disk", Step::Write, ENOSPC, "No space left on device"},
                                           WriteFault{"read-only folder", Step::Create, EROFS, "Read-only file system"},
                                           WriteFault{"no permission", Step::Create, EACCES, "Permission denied"},
                                           WriteFault{"full at sync", Step::Sync, ENOSPC, "No space left"}),
                         [](const auto& fault) {
                             std::string name = fault.param.what;
                             std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
                             return name;
                         });

TEST_F(SettingsFaults, ADataPathThatIsAFileKeepsTheSettingsInMemoryWithOneLine)
{
    const fs::path notAFolder = dir / "data";
    test::writeFile(notAFolder, "a file where the folder should be");
    SettingsStore store;
    store.open(notAFolder);
    store.setInt("level", 4);
    for (int frame = 0; frame < 300; ++frame)
        store.flushIfDue();
    EXPECT_EQ(store.getInt("level"), 4);
    EXPECT_GE(log.errors.size(), 1u);
    EXPECT_LE(log.errors.size(), 2u) << "not a line every frame";
    EXPECT_EQ(test::readFile(notAFolder), "a file where the folder should be") << "the file is left alone";
}

TEST_F(SettingsFaults, ASettingsFileThatIsAFolderIsSetAsideAndTheNextWriteGoesThrough)
{
    fs::create_directories(dir / SettingsStore::kFileName / "inside");
    SettingsStore store;
    store.open(dir.path());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(store.getInt("level", 7), 7) << "defaults";
    store.setInt("level", 4);
    EXPECT_TRUE(store.flush());
    SettingsStore again;
    again.open(dir.path());
    EXPECT_EQ(again.getInt("level"), 4);
}

} // namespace
} // namespace engine
