/*
 * Runs the file layer against a real directory on disk: finding names whatever their case, reading
 * and writing whole files, replacing a file through a temporary, listing and name patterns. The
 * fixture tests start from the small tree that SetUp builds. Many safe-write tests record the
 * bytes and the directory's names, provoke a failure or an awkward target and compare afterwards,
 * so that both damage to the old file and a leftover temporary show. They need POSIX calls and a
 * file system that tells upper from lower case.
 */
#include "platform/files.h"

#include "../testdirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kestrix::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // The mixed cases matter: a lower-case file, a directory with a capital and a file with a
    // capital extension let a lookup differ from the disk in each component.
    void SetUp() override
    {
        fs::create_directories(dir_ / "Models" / "old");
        std::ofstream(dir_ / "Models" / "model.pat") << "x";
        std::ofstream(dir_ / "Models" / "old" / "Box.PAT") << "yy";
    }
    std::string at(const std::string& relative) const { return (dir_ / relative).string(); }

    const kestrix::testing::TestDirectory dir_{"files"};
};

TEST_F(FilesTest, NamesResolveExactlyOrIgnoringCaseComponentByComponent)
{
    struct Case {
        const char* name;
        const char* resolved;  // null: not found
    };
    const Case cases[] = {
        {"Models/model.pat", "Models/model.pat"},
        {"MODELS/MODEL.PAT", "Models/model.pat"},
        {"models/OLD/box.pat", "Models/old/Box.PAT"},
        {"Models/missing.pat", nullptr},
        {"nodir/model.pat", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resolved = resolveExisting(at(c.name));
        if (c.resolved == nullptr) {
            EXPECT_FALSE(resolved.has_value());
            EXPECT_FALSE(fileExists(at(c.name)));
        } else {
            ASSERT_TRUE(resolved.has_value());
            EXPECT_EQ(*resolved, at(c.resolved));
            EXPECT_TRUE(fileExists(at(c.name)));
        }
    }
    EXPECT_FALSE(fileExists(at("MODELS")));  // a directory is not a file
}

TEST_F(FilesTest, WritingReusesAMatchOrKeepsTheNewNameInTheResolvedDirectory)
{
    // An existing file is reused in its own spelling, or the directory would end up with two files
    // that differ only in case. A new name keeps the case it was given, while its directory still
    // takes the one on disk.
    EXPECT_EQ(resolveForWriting(at("MODELS/MODEL.PAT")), at("Models/model.pat"));
    EXPECT_EQ(resolveForWriting(at("models/NEW.PAT")), at("Models/NEW.PAT"));
    ASSERT_TRUE(writeWholeFile(at("MODELS/MODEL.PAT"), {1, 2, 3}));
    EXPECT_EQ(readWholeFile(at("Models/model.pat")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(writeWholeFile(at("nodir/x.pat"), {1}));
    EXPECT_FALSE(readWholeFile(at("Models")).has_value());
}

// A safe write replaces the file whole or not at all, and touches nothing else.
class SafeWrite : public FilesTest {
protected:
    std::vector<uint8_t> bytesOf(const std::string& relative) const
    {
        // A file that cannot be read gives the same empty result as an empty file, so compare with
        // contents that are not empty.
        return readWholeFile(at(relative)).value_or(std::vector<uint8_t>{});
    }
    // Every name in the directory, so a leftover temporary file shows.
    std::vector<std::string> names(const std::string& relative) const
    {
        std::vector<std::string> all;
        for (const DirectoryEntry& e : listDirectory(at(relative)))
            all.push_back(e.name);
        return all;
    }
};

TEST_F(SafeWrite, AFailureAtAnyPointLeavesTheEarlierFileByteForByte)
{
    const std::vector<uint8_t> earlier = bytesOf("Models/model.pat");
    const std::vector<std::string> before = names("Models");
    const std::vector<uint8_t> next(100000, 7);
    for (size_t after : {size_t{0}, size_t{1}, size_t{4096}, size_t{99999}}) {
        WriteFaults faults;
        faults.failAfterBytes = after;
        EXPECT_EQ(writeFileSafely(at("Models/model.pat"), next, faults), WriteResult::CannotWrite)
            << after;
        EXPECT_EQ(bytesOf("Models/model.pat"), earlier) << after;
        EXPECT_EQ(names("Models"), before) << after;
    }
    WriteFaults dies;
    // Here the bytes have been written and only the rename is missing, the last moment at which
    // the earlier file can still be kept.
    dies.failBeforeRename = true;
    EXPECT_EQ(writeFileSafely(at("Models/model.pat"), next, dies), WriteResult::CannotWrite);
    EXPECT_EQ(bytesOf("Models/model.pat"), earlier);
    EXPECT_EQ(names("Models"), before);

    EXPECT_EQ(writeFileSafely(at("Models/model.pat"), next), WriteResult::Done);
    EXPECT_EQ(bytesOf("Models/model.pat"), next);
    EXPECT_EQ(names("Models"), before);
    EXPECT_EQ(writeFileSafely(at("nodir/x.pat"), next), WriteResult::CannotOpen);
}

TEST_F(SafeWrite, NeitherAnExistingNorAPlantedTemporaryNameIsTouched)
{
    // Both are names that a writer with a fixed temporary name might pick. Opened through the
    // link, the second would overwrite victim.
    std::ofstream(dir_ / "Models" / "model.pat.tmp") << "keep";
    std::ofstream(dir_ / "victim") << "victim";
    fs::create_symlink(dir_ / "victim", dir_ / "Models" / ".model.pat.tmp");
    ASSERT_EQ(writeFileSafely(at("Models/model.pat"), {9, 9}), WriteResult::Done);
    EXPECT_EQ(bytesOf("Models/model.pat"), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(bytesOf("Models/model.pat.tmp"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(bytesOf("victim"), (std::vector<uint8_t>{'v', 'i', 'c', 't', 'i', 'm'}));
}

TEST_F(SafeWrite, ASymlinkStaysALinkAndItsTargetIsWritten)
{
    fs::create_directories(dir_ / "real");
    std::ofstream(dir_ / "real" / "VELDRA.INI") << "old";
    // The link's target is relative, so it has to be resolved from the link's own directory,
    // Models, and not from the working directory. Renaming onto the link itself would replace it
    // and leave the real file old.
    fs::create_symlink(fs::path("..") / "real" / "VELDRA.INI", dir_ / "Models" / "VELDRA.INI");
    ASSERT_EQ(writeFileSafely(at("Models/VELDRA.INI"), {'n', 'e', 'w'}), WriteResult::Done);
    EXPECT_TRUE(fs::is_symlink(dir_ / "Models" / "VELDRA.INI"));
    EXPECT_EQ(bytesOf("real/VELDRA.INI"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(SafeWrite, TheReplacedFileKeepsItsPermissions)
{
    // A rename brings in a new inode with its own mode, so the old mode lasts only if the new file
    // is given it.
    fs::permissions(dir_ / "Models" / "model.pat", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(writeFileSafely(at("Models/model.pat"), {1}), WriteResult::Done);
    EXPECT_EQ(fs::status(dir_ / "Models" / "model.pat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// New files written on several threads at once (the render's three plane files) all get the
// permissions of any new file, and the process's creation mask is left as it was.
TEST_F(SafeWrite, NewFilesWrittenAtOnceKeepTheCreationMask)
{
    // The mask belongs to the whole process: a writer that set it to 0 just to read it would let
    // the other threads create files with wider permissions. The fixed 022 gives a known result,
    // 0666 without 022 being 0644.
    const mode_t mask = ::umask(022);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                const std::string name = "Models/new" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_EQ(writeFileSafely(at(name), {1, 2}), WriteResult::Done);
            }
        });
    }
    for (std::thread& w : writers) {
        w.join();
    }
    // umask returns the mask it replaces, so one call both checks that it is still 022 and puts
    // the first one back.
    EXPECT_EQ(::umask(mask), 022u);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            const fs::path p =
                dir_ / "Models" / ("new" + std::to_string(t) + "_" + std::to_string(i));
            EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read |
                                                       fs::perms::others_read)
                << p;
        }
    }
}

// What a reader meets in a shared directory never blocks it or runs on without end.
TEST_F(FilesTest, OnlyRegularFilesAreRead)
{
    // Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so both have
    // to be refused by their type.
    ASSERT_EQ(::mkfifo(at("Models/fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(at("Models/fifo")).has_value());
    EXPECT_FALSE(readWholeFile("/dev/zero").has_value());
    EXPECT_FALSE(readWholeFile(at("Models")).has_value());
    EXPECT_EQ(openRegularFile(at("Models/fifo")), -1);
    const int fd = openRegularFile(at("Models/model.pat"));
    EXPECT_GE(fd, 0);
    ::close(fd);
    // The second argument caps the bytes read: with 0 the one-byte file gives an empty result,
    // which is not the same as no result.
    EXPECT_EQ(readWholeFile(at("Models/model.pat"), 0), std::vector<uint8_t>{});
}

TEST_F(SafeWrite, AnExactNameIsNeverAnotherCaseOfIt)
{
    const std::vector<uint8_t> earlier = bytesOf("Models/model.pat");
    ASSERT_EQ(writeFileSafely(at("Models/MODEL.PAT"), {5}, NameLookup::Exact), WriteResult::Done);
    EXPECT_EQ(bytesOf("Models/model.pat"), earlier);
    EXPECT_EQ(bytesOf("Models/MODEL.PAT"), std::vector<uint8_t>{5});
    // Every component is taken as given: a directory of another case is not found.
    EXPECT_EQ(writeFileSafely(at("MODELS/new.pat"), {5}, NameLookup::Exact),
              WriteResult::CannotOpen);
}

TEST_F(SafeWrite, ALoopOfLinksIsRefusedAndNothingChanges)
{
    // The link a leads to b and b leads to a, so following them never reaches a file.
    fs::create_symlink("b", dir_ / "Models" / "a");
    fs::create_symlink("a", dir_ / "Models" / "b");
    const std::vector<std::string> before = names("Models");
    EXPECT_EQ(writeFileSafely(at("Models/a"), {1}), WriteResult::CannotOpen);
    EXPECT_TRUE(fs::is_symlink(dir_ / "Models" / "a"));
    EXPECT_EQ(names("Models"), before);
}

// In a shared directory such as /tmp, a link that another user planted at the name is not
// followed to the file it names (the system's own rule for such links).
TEST_F(SafeWrite, ALinkAnotherUserPlantedInASharedDirectoryIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a link to another user";
    const fs::path shared = dir_ / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::ofstream(dir_ / "secret") << "mine";
    ASSERT_EQ(::chmod((dir_ / "secret").c_str(), 0600), 0);
    fs::create_symlink(dir_ / "secret", shared / "out.bmp");
    // lchown changes the link itself; chown would follow it and give away the file instead.
    ASSERT_EQ(::lchown((shared / "out.bmp").c_str(), 65534, 65534), 0);
    EXPECT_EQ(writeFileSafely((shared / "out.bmp").string(), {1, 2}), WriteResult::CannotOpen);
    EXPECT_EQ(bytesOf("secret"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    // The user's own link there is followed.
    ASSERT_EQ(::lchown((shared / "out.bmp").c_str(), 0, 0), 0);
    EXPECT_EQ(writeFileSafely((shared / "out.bmp").string(), {1, 2}), WriteResult::Done);
    EXPECT_EQ(bytesOf("secret"), (std::vector<uint8_t>{1, 2}));
}

// A device or a FIFO given as the name is written to, never replaced by a file.
TEST_F(SafeWrite, ADeviceOrAFifoIsWrittenInPlace)
{
    EXPECT_EQ(writeFileSafely("/dev/null", {1, 2, 3}), WriteResult::Done);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const std::string fifo = at("Models/pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    // Opening a FIFO to read blocks until a writer opens it, so the reader needs its own thread.
    // Its read returns 0 once the writer has closed its end, which ends the loop.
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        uint8_t b[16];
        ssize_t n = 0;
        while ((n = ::read(fd, b, sizeof b)) > 0)
            received.insert(received.end(), b, b + n);
        ::close(fd);
    });
    EXPECT_EQ(writeFileSafely(fifo, {7, 8, 9}), WriteResult::Done);
    reader.join();
    EXPECT_EQ(received, (std::vector<uint8_t>{7, 8, 9}));
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(writeFileSafely(at("Models/old"), {1}), WriteResult::CannotOpen);
}

// A temporary that a writer which died left beside the target goes with the next write of
// that target; a living writer's, another file's and anything that is not the user's plain
// file stay.
TEST_F(SafeWrite, TheNextWriteRemovesTheTemporariesOfDeadWriters)
{
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(dir_ / "Models" / name) << "left";
        // An old file is dated back five minutes, so that its age no longer protects it as a file
        // being written just now.
        if (old) {
            fs::last_write_time(dir_ / "Models" / name,
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
        }
    };
    make(".model.pat.aB3xY9", true);   // a dead writer's
    make(".model.pat.Qw7Er2", false);  // one being written just now
    // Its last part has five characters, where the names that count as the writer's have six.
    make(".model.pat.Zz1Zz", true);    // not a name the writer makes
    make(".other.pat.aB3xY9", true);   // another target's
    make(".model.pat.Lock11", true);   // a living writer holds it
    fs::create_symlink(dir_ / "victim", dir_ / "Models" / ".model.pat.Link22");
    std::ofstream(dir_ / "victim") << "victim";
    const int held = ::open(at("Models/.model.pat.Lock11").c_str(), O_RDONLY);
    // A flock lock belongs to the open file description, so the writer meets it as held although
    // it runs in the same process. It has to last until the write is over.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(writeFileSafely(at("Models/model.pat"), {4}), WriteResult::Done);
    ::close(held);
    EXPECT_FALSE(fs::exists(dir_ / "Models" / ".model.pat.aB3xY9"));
    // symlink_status looks at the link itself; Link22 would otherwise be judged by the file it
    // names.
    for (const char* kept : {".model.pat.Qw7Er2", ".model.pat.Zz1Zz", ".other.pat.aB3xY9",
                             ".model.pat.Lock11", ".model.pat.Link22"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "Models" / kept))) << kept;
    EXPECT_EQ(bytesOf("victim"), (std::vector<uint8_t>{'v', 'i', 'c', 't', 'i', 'm'}));
}

// Under a file-size limit the write past it is an ordinary failure: the earlier file stays,
// no temporary is left, and the process lives on (it ignores the limit's signal).
TEST_F(SafeWrite, AWritePastTheFileSizeLimitFailsAndLeavesTheEarlierFile)
{
    const std::vector<uint8_t> earlier = bytesOf("Models/model.pat");
    const std::vector<std::string> before = names("Models");
    // The limit and the ignored signal apply to a whole process, so they are set in a child and
    // leave the other tests alone. The child ends with _exit, which skips the test program's exit
    // handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are 4096 bytes, against 100000 to write. With the signal
        // ignored, the write past the limit fails with EFBIG instead of killing the child.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const WriteResult r =
            writeFileSafely(at("Models/model.pat"), std::vector<uint8_t>(100000, 3));
        ::_exit(r == WriteResult::CannotWrite ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this comes first and prints the raw status.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(bytesOf("Models/model.pat"), earlier);
    EXPECT_EQ(names("Models"), before);
}

TEST_F(FilesTest, DirectoryListingIsSortedAndMarksDirectories)
{
    const auto entries = listDirectory(at("models"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "model.pat");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "old");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_TRUE(listDirectory(at("none")).empty());
}

TEST(FilePattern, StarAndQuestionMarkMatchIgnoringCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The pattern has to cover the whole name, so *.PAT refuses model.pat.bak. A star may stand
    // for nothing or run across dots, as in a.b.pat; a question mark stands for exactly one
    // character; and pat fails for want of the dot.
    const Case cases[] = {
        {"model.pat", "*.PAT", true},
        {"MODEL.PAT", "*.pat", true},
        {"model.pat.bak", "*.PAT", false},
        {"model.bmp", "*.PAT", false},
        {"a.pat", "?.PAT", true},
        {"ab.pat", "?.PAT", false},
        {"x", "*", true},
        {"", "*", true},
        {"pat", "*.PAT", false},
        {"a.b.pat", "*.PAT", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace kestrix::platform
