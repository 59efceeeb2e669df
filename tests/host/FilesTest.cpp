/*
 * Exercises file access on a real folder: whole reads with a size cap, atomic writes, moving files
 * aside, rotation, and recovery at start-up after a crash. The tests write through Files and then
 * look at the folder itself, since a leftover temporary file or a lost old copy would not show in
 * a return value. Crashes are acted out by leaving behind the files that a killed process would
 * leave. The data folder and the write fault are settings shared through Files, so a test that
 * changes them itself puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDataDir.h"
#include "host/Files.h"
#include "host/Log.h"

namespace fs = std::filesystem;
using host::Files;

namespace {

class FilesTest : public host::testing::TempDataDir {};

std::vector<std::string> FolderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(FilesTest, ReadsWholeFilesAndReportsAbsence) {
    // The zero bytes matter: a read that treated the content as a C string would stop at once
    // instead of returning all six bytes.
    const std::vector<uint8_t> bytes{0, 1, 2, 0xFF, 0, 'x'};
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("blob.bin"), bytes));
    EXPECT_EQ(Files::ReadBytes(Files::DataPath("blob.bin")), bytes);
    EXPECT_EQ(Files::ReadText(Files::DataPath("blob.bin"))->size(), 6u);

    std::string big(100000, 'a');
    // One odd letter in the middle shows a piece that was lost, repeated or put in the wrong
    // place, which a run of equal letters would hide.
    big[54321] = 'b';
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("big.txt"), big));
    EXPECT_EQ(Files::ReadText(Files::DataPath("big.txt")), big);

    EXPECT_FALSE(Files::ReadText(Files::DataPath("missing.txt")));
    EXPECT_FALSE(Files::ReadBytes(Files::DataDir()));  // a folder is not a file
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("empty.txt"), std::string_view()));
    // An empty file gives an empty string, which is a different answer from the missing value for
    // an absent file.
    EXPECT_EQ(Files::ReadText(Files::DataPath("empty.txt")), std::string());
}

TEST_F(FilesTest, WriteReplacesTheOldFileAndCreatesFolders) {
    // Neither sub nor dir exists yet; the first write has to make both.
    const fs::path path = Files::DataPath("sub/dir/save.txt");
    ASSERT_TRUE(Files::WriteFileAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteFileAtomic(path, "second, longer"));
    EXPECT_EQ(Files::ReadText(path), "second, longer");
    EXPECT_EQ(FolderNames(path.parent_path()), std::vector<std::string>{"save.txt"});
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
    const fs::path path = Files::DataPath("save.txt");
    ASSERT_TRUE(Files::WriteFileAtomic(path, "old content"));

    host::LogRecorder log;
    // The fault picks its file by name. It stays in force until it is set to null, so it is
    // cleared before anything else is checked.
    Files::SetWriteFaultForTests([](const fs::path& p) { return p.filename() == "save.txt"; });
    EXPECT_FALSE(Files::WriteFileAtomic(path, "new content that never lands"));
    Files::SetWriteFaultForTests(nullptr);

    EXPECT_EQ(Files::ReadText(path), "old content");
    EXPECT_EQ(FolderNames(Files::DataDir()), std::vector<std::string>{"save.txt"});  // no temp file
    EXPECT_TRUE(log.Contains("cannot write"));
    EXPECT_TRUE(log.Contains("save.txt"));
}

TEST_F(FilesTest, WriteIntoAnImpossiblePlaceFails) {
    // A plain file where the folder should be, and a folder where the file should be.
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("blocker"), "x"));
    // The folder has something in it, which must survive the attempt to write a file over it.
    fs::create_directories(Files::DataPath("taken/inner"));
    host::LogRecorder log;
    EXPECT_FALSE(Files::WriteFileAtomic(Files::DataPath("blocker/save.txt"), "data"));
    EXPECT_FALSE(Files::WriteFileAtomic(Files::DataPath("taken"), "data"));
    EXPECT_TRUE(fs::is_directory(Files::DataPath("taken/inner")));
    EXPECT_EQ(FolderNames(Files::DataDir()), (std::vector<std::string>{"blocker", "taken"}));
    // One line for each of the two failed writes.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FilesTest, MoveAsideKeepsTheNewestCopy) {
    const fs::path path = Files::DataPath("store.json");
    ASSERT_TRUE(Files::WriteFileAtomic(path, "broken 1"));
    ASSERT_TRUE(Files::MoveAside(path, ".corrupt"));
    ASSERT_TRUE(Files::WriteFileAtomic(path, "broken 2"));
    // The second copy goes to the same name and replaces the first, so "broken 2" is what remains.
    ASSERT_TRUE(Files::MoveAside(path, ".corrupt"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Files::ReadText(Files::DataPath("store.json.corrupt")), "broken 2");

    host::LogRecorder log;
    // The file has already been moved away, so there is nothing to move: the call returns false
    // and logs it.
    EXPECT_FALSE(Files::MoveAside(path, ".corrupt"));
    EXPECT_TRUE(log.Contains("cannot move"));
}

TEST(FilesDefault, DataDirIsTheSdlPreferencePath) {
    // The process id keeps runs that go on at the same time out of each other's folder.
    const fs::path home = fs::temp_directory_path() / fmt::format("brixel-xdg-{}", ::getpid());
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // Makes the next DataDir call look the folder up afresh, now with the changed environment.
    Files::ResetDataDir();
    const fs::path dir = Files::DataDir();
    // The empty last part gives the expected path a trailing separator. It counts when paths are
    // compared.
    EXPECT_EQ(dir.lexically_normal(), (home / "Brixel" / "Brixel" / "").lexically_normal());
    EXPECT_TRUE(fs::is_directory(dir));
    Files::SetDataDir(home / "elsewhere");
    EXPECT_EQ(Files::DataPath("a.txt"), home / "elsewhere" / "a.txt");
    Files::ResetDataDir();
    fs::remove_all(home);
}

TEST_F(FilesTest, ReadsAreCappedInSize) {
    const std::string text(5000, 'x');
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("large.txt"), text));
    host::LogRecorder log;
    // The cap is inclusive: 5000 bytes are refused at 4999 and read at 5000. A refused read gives
    // no value rather than the first part of the file.
    EXPECT_FALSE(Files::ReadText(Files::DataPath("large.txt"), 4999));
    EXPECT_FALSE(Files::ReadBytes(Files::DataPath("large.txt"), 100));
    EXPECT_TRUE(log.Contains("larger than 4999 bytes"));
    EXPECT_EQ(Files::ReadText(Files::DataPath("large.txt"), 5000), text);
}

// A kill inside a write leaves its temporary file; the next start removes exactly those.
TEST_F(FilesTest, StartUpRemovesTemporaryFilesOfCutOffWrites) {
    // The first two names end in .tmp-number-number and go. The others stay: one has no such
    // ending, one has letters for the first number, one lacks the second number, and one goes on
    // after it.
    for (const char* name : {"prefsData.txt.tmp-4242-0", "host_prefs.json.tmp-17-123", "prefsData.txt",
                             "notes.tmp-abc-1", "x.tmp-12-", "backup.tmp-1-2.txt"})
        ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath(name), "content"));
    // The name fits the pattern, but this is a folder, so it is neither removed nor counted.
    fs::create_directories(Files::DataPath("folder.tmp-1-1"));
    EXPECT_EQ(Files::RecoverAfterCrash(), 2);
    EXPECT_EQ(FolderNames(Files::DataDir()),
              (std::vector<std::string>{"backup.tmp-1-2.txt", "folder.tmp-1-1", "notes.tmp-abc-1",
                                        "prefsData.txt", "x.tmp-12-"}));
}

// The game died while parsing a file (the marker is still there): a first death may be a kill
// that happened to land there, and the file is read again; a second death in a row sets it aside
// so the start after does not die on it. A marker naming a file elsewhere is not followed.
TEST_F(FilesTest, AFileTheGameDiedReadingIsSetAsideAtTheNextStart) {
    const fs::path save = Files::DataPath("prefsData.txt");
    ASSERT_TRUE(Files::WriteFileAtomic(save, "[[[[[[["));
    {
        Files::ReadGuard guard(save);
        // While the guard lives, the marker file holds the path being read. A process that dies in
        // between leaves it behind.
        EXPECT_EQ(Files::ReadText(Files::DataPath(Files::READ_MARKER)), save.string());
    }
    EXPECT_FALSE(fs::exists(Files::DataPath(Files::READ_MARKER)));  // a finished read clears it

    // Writing the marker by hand stands for a death during the read.
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath(Files::READ_MARKER), save.string()));
    Files::RecoverAfterCrash();
    EXPECT_TRUE(fs::exists(save));  // one death: read again
    {
        Files::ReadGuard guard(save);  // ... and this time the read finishes, clearing the strike
    }
    // The finished read has wiped out the earlier death, so this one counts as the first again and
    // the file stays.
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath(Files::READ_MARKER), save.string()));
    Files::RecoverAfterCrash();
    EXPECT_TRUE(fs::exists(save));
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath(Files::READ_MARKER), save.string()));
    host::LogRecorder log;
    Files::RecoverAfterCrash();  // the second death in a row
    EXPECT_FALSE(fs::exists(save));
    // The content is kept under a new name, so nothing is lost by setting it aside.
    EXPECT_EQ(Files::ReadText(Files::DataPath("prefsData.txt.crashed")), "[[[[[[[");
    EXPECT_FALSE(fs::exists(Files::DataPath(Files::READ_MARKER)));
    EXPECT_TRUE(log.Contains("stopped 2 times in a row while reading"));

    // A sibling of the data folder, named after it so that test folders do not share the file.
    const fs::path outside = dir_.parent_path() / ("outside-" + dir_.filename().string());
    ASSERT_TRUE(Files::WriteFileAtomic(outside, "keep"));
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath(Files::READ_MARKER), outside.string()));
    Files::RecoverAfterCrash();
    EXPECT_EQ(Files::ReadText(outside), "keep");
    // It lies outside the test's own folder, so it is removed here.
    fs::remove(outside);
}

TEST_F(FilesTest, MovingAsideNeverRemovesAFolderOfThatName) {
    const fs::path save = Files::DataPath("prefsData.txt");
    fs::create_directories(Files::DataPath("prefsData.txt.corrupt/inside"));
    ASSERT_TRUE(Files::WriteFileAtomic(Files::DataPath("prefsData.txt.corrupt/inside/photo"), "mine"));
    ASSERT_TRUE(Files::WriteFileAtomic(save, "bad"));
    EXPECT_TRUE(Files::MoveAside(save, ".corrupt"));
    EXPECT_EQ(Files::ReadText(Files::DataPath("prefsData.txt.corrupt/inside/photo")), "mine");
    // The plain name is taken by a folder, so the file goes to the next free name, with -1 added.
    EXPECT_EQ(Files::ReadText(Files::DataPath("prefsData.txt.corrupt-1")), "bad");
    // A file of the name is replaced: the newest copy is the one kept.
    ASSERT_TRUE(Files::WriteFileAtomic(save, "worse"));
    EXPECT_TRUE(Files::MoveAside(save, ".corrupt-1"));
    EXPECT_EQ(Files::ReadText(Files::DataPath("prefsData.txt.corrupt-1")), "worse");
}

TEST_F(FilesTest, RotationMovesARecordAsideOnlyAtItsCap) {
    const fs::path record = Files::DataPath("analytics.jsonl");
    ASSERT_TRUE(Files::WriteFileAtomic(record, std::string(99, 'a')));
    // 99 bytes are under the cap of 100 and stay; exactly 100 is enough to rotate, and the record
    // moves to the name ending in .1.
    EXPECT_FALSE(Files::RotateIfLarger(record, 100));
    ASSERT_TRUE(Files::WriteFileAtomic(record, std::string(100, 'b')));
    EXPECT_TRUE(Files::RotateIfLarger(record, 100));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(Files::ReadText(Files::DataPath("analytics.jsonl.1")), std::string(100, 'b'));
    // A missing record is no reason to rotate and simply gives false.
    EXPECT_FALSE(Files::RotateIfLarger(Files::DataPath("missing"), 100));
}
