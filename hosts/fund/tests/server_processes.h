#pragma once
// Fund-host processes against one server database (OPTDESK_TEST_ODBC, scripts/with-server.sh, on
// the loopback), each with its own connection: what the tests of several operators at once share.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pb/transaction.h"

extern char** environ;

namespace server_processes {
namespace fs = std::filesystem;

// The server's connection string for a database of the test's own.
inline std::string connection(const std::string& database) {
  return std::string(std::getenv("OPTDESK_TEST_ODBC")) + ";Database=" + database;
}

inline void connect(pb::Transaction& t, const std::string& cs, bool autocommit) {
  t.dbms = "ODBC";
  t.dbparm = "ConnectString='" + cs + "'";
  const char* password = std::getenv("OPTDESK_ODBC_PASSWORD");
  t.logpass = password ? password : "";
  t.autocommit = autocommit;
  ASSERT_TRUE(t.connect()) << t.sqlerrtext;
}

// A fresh database made from the server's template (schema and server functions); dropped again
// by drop_database. CREATE and DROP DATABASE refuse to run inside a unit of work.
inline void make_database(pb::Transaction& admin, const std::string& database) {
  connect(admin, std::getenv("OPTDESK_TEST_ODBC"), true);
  admin.execute_immediate("DROP DATABASE IF EXISTS " + database);
  admin.execute_immediate("CREATE DATABASE " + database + " TEMPLATE " +
                          std::getenv("OPTDESK_TEST_TEMPLATE"));
  ASSERT_EQ(admin.sqlcode, 0) << admin.sqlerrtext;
}

inline void drop_database(pb::Transaction& admin, const std::string& database) {
  admin.execute_immediate("DROP DATABASE " + database);
}

// Starts a program with its output in `out` and its errors in `out`.err, in out's folder.
inline pid_t spawn(const std::vector<std::string>& args, const fs::path& out) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, out.parent_path().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out.string() + ".err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or 128 + the signal that ended it.
inline int wait_for(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline long count(pb::Transaction& t, const std::string& sql, const pb::Params& params = {}) {
  auto row = t.select_into(sql, params);
  EXPECT_TRUE(row) << sql << ": " << t.sqlerrtext;
  return row ? row->integer(0) : -1;
}

}  // namespace server_processes
