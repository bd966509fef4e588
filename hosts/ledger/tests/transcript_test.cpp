// Runs every script in tests/transcripts through ledger-host and compares what it prints with the
// .out file beside it (and standard error with the .err file, when there is one). A script's
// header may say `# args: ...` (host options) and `# exit: N` (expected exit code, 0 otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script.h"

// Passed to posix_spawn so the host inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Answers the rest of the first line that starts with "# key:", leading space included, or "" when
// there is none. Every line of the script is searched.
std::string header(const std::string& script, const std::string& key) {
  std::istringstream in(script);
  std::string line, prefix = "# " + key + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "";
}

struct Result {
  int exit_code;
  std::string out, err;
};

// Runs LEDGER_HOST with the options and then the script path. Standard input comes from /dev/null,
// and standard output and error go to files under work, which are read back after waitpid.
Result run_host(const fs::path& script, const std::vector<std::string>& options, const fs::path& work) {
  fs::path out_file = work / "stdout", err_file = work / "stderr";
  std::vector<std::string> args = {LEDGER_HOST};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(script.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {-1, "", "spawn failed"};
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal maps to 128 plus the signal number, and a failed spawn answers -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_file(out_file),
          read_file(err_file)};
}

std::vector<std::string> transcripts() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(TRANSCRIPTS))
    if (e.path().extension() == ".ledger") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, PrintsWhatItPins) {
  fs::path dir = TRANSCRIPTS;
  fs::path script = dir / (GetParam() + ".ledger");
  std::string text = read_file(script);
  // The pid and the script name keep the directory of each run apart from the others.
  fs::path work = fs::temp_directory_path() / ("ledger-transcript-" + std::to_string(getpid()) + "-" + GetParam());
  fs::remove_all(work);
  fs::create_directories(work);
  std::vector<std::string> options = ledgerhost::tokenize(header(text, "args"));
  for (auto& o : options)
    if (o.rfind("$WORK", 0) == 0) o = (work / o.substr(6)).string();
  std::string exit = header(text, "exit");
  Result r = run_host(script, options, work);
  // On a mismatch the captured standard error is printed to show why.
  EXPECT_EQ(r.exit_code, exit.empty() ? 0 : std::stoi(exit)) << r.err;
  EXPECT_EQ(r.out, read_file(dir / (GetParam() + ".out")));
  if (fs::exists(dir / (GetParam() + ".err"))) {
    EXPECT_EQ(r.err, read_file(dir / (GetParam() + ".err")));
  }
  fs::remove_all(work);
}

// Each test is named by its script's stem, so stems must be valid gtest names.
INSTANTIATE_TEST_SUITE_P(LedgerHost, Transcript, ::testing::ValuesIn(transcripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
