// The query tool runs a script on a database file as one unit of work and says by its exit status
// whether every statement succeeded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pb/transaction.h"

// The spawned tool gets this process's environment through environ.
extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class IsqlwTest : public ::testing::Test {
 protected:
  // Every test starts from a new database file holding table t, whose NOT NULL name column is what
  // the failure test trips. The tmp subfolder holds the script and the output.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("isqlw-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    db = (dir / "fund.db").string();
    pb::Transaction t;
    t.database = db;
    ASSERT_TRUE(t.connect());
    t.execute_immediate("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    // Committing before this connection is destroyed leaves the table in the file for the tool and
    // for names().
    t.commit();
  }
  void TearDown() override { fs::remove_all(dir); }

  void script(const std::string& text) {
    // Each script replaces the one file that run_script names.
    std::ofstream(dir / "tmp" / "datarep.tmp", std::ios::binary) << text;
  }

  // Runs the tool in `dir` with the window's own arguments, plus `extra`.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), ISQLW);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must outlive posix_spawn. The vector ends with
    // the null pointer that exec requires.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs in dir, so relative names like tmp\datarep.tmp are looked up there. Its
    // stderr goes to /dev/null.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 marks a failed spawn or a child ended by a signal. It cannot be confused with the tool's
    // own statuses 0, 1 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int run_script() {
    return run({"-S", "localhost", "-d", db, "-U", "sa", "-i", "tmp\\datarep.tmp", "-o",
                "tmp\\repare.tmv"});
  }
  std::string names() {
    pb::Transaction t;
    t.database = db;
    EXPECT_TRUE(t.connect());
    std::string all;
    // A new connection sees only committed rows. Each name ends with ';', so "" means the table is
    // empty.
    for (const auto& row : t.query("SELECT name FROM t ORDER BY id")) all += row.text(0) + ";";
    return all;
  }
  std::string output() { return slurp(dir / "tmp" / "repare.tmv"); }

  fs::path dir;
  std::string db;
};

TEST_F(IsqlwTest, CommitsEveryStatementAndReportsEach) {
  // GO separates batches in any letter case and with surrounding spaces, and a "--" line is a
  // comment. LEN and CONCAT must be understood. The expected names show the UPDATE ran after the
  // second insert.
  script(
      "\xEF\xBB\xBFINSERT INTO t (name) VALUES ('a')\nGO\n"
      "INSERT INTO t (name) VALUES (CONCAT('b', 'c')); UPDATE t SET name = name || '!' WHERE id = "
      "1;\n"
      "  go  \n-- a comment\nSELECT id, LEN(name) FROM t ORDER BY id\n");
  EXPECT_EQ(run_script(), 0);
  EXPECT_EQ(names(), "a!;bc;");
  // Each write reports its own row count. A SELECT prints its rows with '|' between columns and
  // then a count of the rows.
  EXPECT_EQ(output(),
            "(1 row affected)\n(1 row affected)\n(1 row affected)\n1|2\n2|2\n(2 rows affected)\n");
}

TEST_F(IsqlwTest, AFailingStatementKeepsNothingOfTheScript) {
  script(
      "INSERT INTO t (name) VALUES ('a');\nINSERT INTO t (name) VALUES (NULL);\nINSERT INTO t "
      "(name) VALUES ('c');\n");
  // Status 1 means a statement failed. The first insert, which had succeeded, is undone as well.
  EXPECT_EQ(run_script(), 1);
  EXPECT_EQ(names(), "");
  EXPECT_EQ(output(),
            "(1 row affected)\nerror: NOT NULL constraint failed: t.name\nin: INSERT INTO t (name) "
            "VALUES (NULL);\n"
            "rolled back: nothing of the script was applied\n");

  script("INSERT INTO t (name) VALUES ('a');\nINSERT INTO nowhere VALUES (1);\n");
  EXPECT_EQ(run_script(), 1);
  EXPECT_EQ(names(), "");
  EXPECT_EQ(output(),
            "(1 row affected)\nerror: no such table: nowhere\nin: INSERT INTO nowhere VALUES (1);\n"
            "rolled back: nothing of the script was applied\n");
}

TEST_F(IsqlwTest, RefusesWhatItCannotRun) {
  script("INSERT INTO t (name) VALUES ('a');");
  // Every case must exit 2 without touching the data: a missing input file, a missing database
  // (which must not be created), an in-memory database, a missing output folder, no -U, -i with no
  // value, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"-S", "localhost", "-d", db, "-U", "sa", "-i", "tmp\\missing.tmp"},
      {"-S", "localhost", "-d", (dir / "missing.db").string(), "-U", "sa", "-i",
       "tmp\\datarep.tmp"},
      {"-S", "localhost", "-d", ":memory:", "-U", "sa", "-i", "tmp\\datarep.tmp"},
      {"-S", "localhost", "-d", db, "-U", "sa", "-i", "tmp\\datarep.tmp", "-o", "none\\out.tmv"},
      {"-S", "localhost", "-d", db, "-i", "tmp\\datarep.tmp"},
      {"-S", "localhost", "-d", db, "-U", "sa", "-i"},
      {"-S", "localhost", "-d", db, "-U", "sa", "-x", "1", "-i", "tmp\\datarep.tmp"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[3] + " " + args.back());
    EXPECT_EQ(run(args), 2);
  }
  EXPECT_FALSE(fs::exists(dir / "missing.db"));
  EXPECT_EQ(names(), "");
  // -P with a value is accepted, and the script is then applied.
  EXPECT_EQ(
      run({"-S", "localhost", "-d", db, "-U", "sa", "-P", "secret", "-i", "tmp\\datarep.tmp"}), 0);
  EXPECT_EQ(names(), "a;");
}

}  // namespace

#include "../tools/isqlw_server.h"

namespace {

// On a server the tool splits the script itself: at semicolons, never inside texts or comments.
TEST(IsqlwSplit, StatementsEndAtSemicolonsOutsideTextsAndComments) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"INSERT INTO t VALUES (1, 'a;b');\nSELECT 1;",
       {"INSERT INTO t VALUES (1, 'a;b')", "\nSELECT 1"}},
      {"UPDATE t SET name = 'it''s; fine'", {"UPDATE t SET name = 'it''s; fine'"}},
      {"-- a comment; not a statement\nSELECT 1", {"\nSELECT 1"}},
      {"SELECT /* ; */ 2;;  \n", {"SELECT   2"}},
      {"SELECT \"odd;name\" FROM t", {"SELECT \"odd;name\" FROM t"}},
      {"SELECT 'never closed; still text", {"SELECT 'never closed; still text"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(isqlw::split_statements(c.script), c.statements);
  }
}

}  // namespace
