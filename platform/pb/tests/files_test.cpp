/*
 * Tests pb::FileSystem, which maps drive letters onto host folders, turns drive-style names into
 * host paths, and turns host paths back into drive-style names. Each test gets a fresh folder
 * under the system temp directory, named with the process id. Drive C is mapped onto its "c"
 * subfolder and drive e onto its "e" subfolder. The tests cover name resolution, reverse naming,
 * the current directory, existence, removal and copying. RunTest keeps this setup and assigns the
 * mapped FileSystem to the runtime's global one before starting registered programs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "pb/runtime.h"

namespace {
namespace fs = std::filesystem;

// Reads the whole file as bytes. A missing file gives an empty string, because the stream has
// nothing to copy.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of this statement, so the text is on disk before the
// caller's next line runs. Any existing content is replaced.
void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps separate runs apart. remove_all then clears anything left by an earlier
    // run that had the same id.
    root = fs::temp_directory_path() / ("pb-files-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "c" / "app" / "tmp");
    fs::create_directories(root / "e" / "升级");
    // 'C' is mapped in upper case and 'e' in lower case, and the cases below spell both letters
    // both ways. So drive letters must match regardless of case.
    files.map_drive('C', root / "c");
    files.map_drive('e', root / "e");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
  pb::FileSystem files;
};

TEST_F(FileSystemTest, ResolvesNamesOnTheirDrivesAndRefusesClimbingOut) {
  // The relative names below resolve against c:\app, so this change must succeed first.
  ASSERT_TRUE(files.change_directory("c:\\app"));
  struct Case {
    const char* name;
    // The path expected below root. nullopt means resolve must refuse the name.
    std::optional<fs::path> expected;  // below root
  };
  // Either slash separates names, and a leading backslash starts at the drive root. A bare
  // "X:name" starts from the current directory when it is on that drive and from the drive root
  // otherwise. Some names are refused: those that climb above their drive root (even when, as with
  // E:\升级\..\..\c\x, the host path would land inside another mapped folder), unmapped drives,
  // server names, a colon inside a name, and the empty name.
  const Case cases[] = {
      {"tmp\\datarep.tmp", "c/app/tmp/datarep.tmp"},
      {"tmp/datarep.tmp", "c/app/tmp/datarep.tmp"},
      {".\\tmp\\..\\x", "c/app/x"},
      {"\\ds_szfa.dat", "c/ds_szfa.dat"},
      {"c:\\ds_szfa.dat", "c/ds_szfa.dat"},
      {"C:\\app\\..\\ds_zbbm.dat", "c/ds_zbbm.dat"},
      {"E:\\升级\\数据库升级文件V2.7.tag", "e/升级/数据库升级文件V2.7.tag"},
      {"e:升级", "e/升级"},
      {"C:tmp", "c/app/tmp"},
      {"C:", "c/app"},
      {"..\\..\\etc\\passwd", std::nullopt},
      {"c:\\..\\x", std::nullopt},
      {"E:\\升级\\..\\..\\c\\x", std::nullopt},
      {"D:\\x", std::nullopt},
      {"\\\\server\\share\\x", std::nullopt},
      {"c:\\a:b", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = files.resolve(c.name);
    // Presence is compared first, so a refused case never dereferences an empty expectation.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(*got, root / *c.expected);
    }
  }
}

// A file chosen on the machine (a file dialog's answer) goes to the windows as they name files.
TEST_F(FileSystemTest, NamesMachinePathsByTheDriveThatHoldsThem) {
  // This drive sits inside C's folder, so a path under both must be named by the deeper mapping:
  // c/app/nested/x.sql gives N:\x.sql, not C:\app\nested\x.sql.
  fs::create_directories(root / "c" / "app" / "nested");
  files.map_drive('N', root / "c" / "app" / "nested");
  struct Case {
    fs::path below_root;
    std::optional<std::string> expected;
  };
  // Names come out with upper-case letters and backslashes even for the lower-case 'e' mapping. A
  // drive root keeps its backslash ("C:\"), and ".." is folded away before matching. "cc/x" shows
  // that a mapped folder must match whole components, not a string prefix.
  const Case cases[] = {
      {"c/app/tmp/datarep.tmp", "C:\\app\\tmp\\datarep.tmp"},
      {"e/升级/数据库升级文件V2.7.tag", "E:\\升级\\数据库升级文件V2.7.tag"},
      {"e/new.tag", "E:\\new.tag"},  // need not exist yet: a save dialog's answer
      {"c", "C:\\"},
      {"c/app/../app/tmp/x", "C:\\app\\tmp\\x"},
      {"c/app/nested/x.sql", "N:\\x.sql"},  // the innermost drive
      {"cc/x", std::nullopt},               // a folder named like a drive's, but beside it
      {"x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below_root.string());
    EXPECT_EQ(files.platform_name(root / c.below_root), c.expected);
  }
  // The host root lies outside every mapped folder.
  EXPECT_EQ(files.platform_name("/"), std::nullopt);
}

TEST_F(FileSystemTest, ChangesDirectoryOnlyToExistingFolders) {
  // A fresh FileSystem starts at the root of drive C.
  EXPECT_EQ(files.current_directory(), "C:\\");
  EXPECT_TRUE(files.change_directory("c:\\app\\tmp"));
  EXPECT_EQ(files.current_directory(), "C:\\app\\tmp");
  // Each refused name must leave the current directory unchanged: a missing folder, the empty
  // name, climbing above the drive root, and an unmapped drive.
  for (const char* bad : {"c:\\missing", "", "..\\..\\..", "D:\\", "c:\\app\\tmp\\..\\..\\.."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(files.change_directory(bad));
    EXPECT_EQ(files.current_directory(), "C:\\app\\tmp");
  }
  spit(root / "c" / "file", "x");
  // An existing file is not a folder, so it is refused too.
  EXPECT_FALSE(files.change_directory("c:\\file"));
  EXPECT_TRUE(files.change_directory("E:\\升级"));
  EXPECT_EQ(files.current_directory(), "E:\\升级");
  // After switching drives, relative names resolve against the new drive's current folder.
  EXPECT_EQ(files.resolve("x"), root / "e" / "升级" / "x");
}

TEST_F(FileSystemTest, ExistsAndRemoveSeeFilesOnly) {
  spit(root / "c" / "app" / "a.sql", "select 1;");
  // "APP" does not exist on a case-sensitive host, yet this succeeds. So ".." is folded by name
  // before the host is asked.
  EXPECT_TRUE(files.exists("C:\\APP\\..\\app\\a.sql"));
  // exists reports files only, so a folder gives false.
  EXPECT_FALSE(files.exists("c:\\app"));
  EXPECT_FALSE(files.exists("c:\\app\\b.sql"));
  // remove refuses a folder, and the next line checks that the folder is still there.
  EXPECT_FALSE(files.remove("c:\\app\\tmp"));
  EXPECT_TRUE(fs::exists(root / "c" / "app" / "tmp"));
  EXPECT_TRUE(files.remove("c:\\app\\a.sql"));
  EXPECT_FALSE(fs::exists(root / "c" / "app" / "a.sql"));
  // Removing a file that is already gone reports false.
  EXPECT_FALSE(files.remove("c:\\app\\a.sql"));
}

TEST_F(FileSystemTest, CopyReplacesWholeFilesAndReportsFailures) {
  spit(root / "e" / "升级" / "ds_szfa.dat", "new data");
  spit(root / "c" / "ds_szfa.dat", "old");
  // With the third argument false, an existing target is kept and copy reports false.
  EXPECT_FALSE(files.copy("E:\\升级\\ds_szfa.dat", "c:\\ds_szfa.dat", false));
  EXPECT_EQ(slurp(root / "c" / "ds_szfa.dat"), "old");
  EXPECT_TRUE(files.copy("E:\\升级\\ds_szfa.dat", "c:\\ds_szfa.dat", true));
  EXPECT_EQ(slurp(root / "c" / "ds_szfa.dat"), "new data");

  EXPECT_FALSE(files.copy("E:\\升级\\ds_zbbm.dat", "c:\\ds_zbbm.dat", true));      // no source
  EXPECT_FALSE(files.copy("E:\\升级\\ds_szfa.dat", "c:\\no\\ds_szfa.dat", true));  // no folder
  EXPECT_FALSE(files.copy("E:\\升级\\ds_szfa.dat", "c:\\app", true));  // a folder is not replaced
  // A relative name that climbs out of its drive is refused here as it is in resolve.
  EXPECT_FALSE(files.copy("E:\\升级\\ds_szfa.dat", "..\\x", true));
  // Nothing half-copied is left behind.
  for (const auto& e : fs::recursive_directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

class RunTest : public FileSystemTest {
 protected:
  void SetUp() override {
    FileSystemTest::SetUp();
    // Runtime is a process-wide singleton. Resetting it before and after each test keeps
    // registered programs and state from leaking into other tests.
    pb::Runtime::instance().reset();
    // Programs start in the global FileSystem's current directory, so later directory changes must
    // go through pb::files(), not through the fixture's member.
    pb::files() = files;
  }
  void TearDown() override {
    pb::Runtime::instance().reset();
    FileSystemTest::TearDown();
  }
};

TEST_F(RunTest, StartsOnlyRegisteredProgramsInTheCurrentDirectoryWithTheGivenEnvironment) {
  auto& rt = pb::Runtime::instance();
  // An unregistered name runs nothing and gives nullopt rather than an exit code.
  EXPECT_EQ(rt.run_and_wait("test", {"-d", "tmp"}), std::nullopt);
  rt.register_program("test", "/usr/bin/test");
  rt.register_program("printenv", "/usr/bin/printenv");
  rt.register_program("missing", (root / "no-such-program").string());
  // test -d tmp exits 1 at C:\, which has no tmp folder, and 0 after the change to c:\app. This
  // shows the child starts in the host folder of the current directory.
  EXPECT_EQ(rt.run_and_wait("test", {"-d", "tmp"}), 1);
  ASSERT_TRUE(pb::files().change_directory("c:\\app"));
  EXPECT_EQ(rt.run_and_wait("test", {"-d", "tmp"}), 0);
  // A registered program that is absent on the host gives nullopt.
  EXPECT_EQ(rt.run_and_wait("missing", {}), std::nullopt);

  ::unsetenv("PB_RUN_TEST_SECRET");
  // printenv exits 1 for an unset variable. The third argument adds the variable to the child's
  // environment only, so the next call exits 0.
  EXPECT_EQ(rt.run_and_wait("printenv", {"PB_RUN_TEST_SECRET"}), 1);
  EXPECT_EQ(rt.run_and_wait("printenv", {"PB_RUN_TEST_SECRET"}, {{"PB_RUN_TEST_SECRET", "x"}}), 0);
}

}  // namespace
