// Runs every script in tests/transcripts through finger-host and compares what it prints with the
// .out file beside it (and standard error with the .err file, when there is one). A script's
// header may say `# args: ...` (host options; $WORK is a fresh folder of the run) and `# exit: N`
// (expected exit code, 0 otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

// posix_spawn below hands the host this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Header(const std::string& script, const std::string& key) {
  std::istringstream in(script);
  std::string line, prefix = "# " + key + ":";
  while (std::getline(in, line)) {
    // The first matching line wins and the space after the colon is kept: "# exit: 2" gives " 2",
    // which std::stoi accepts.
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return "";
}

struct Result {
  int exitCode;
  std::string out, err;
};

Result RunHost(const fs::path& script, const std::vector<std::string>& options, const fs::path& work) {
  fs::path outFile = work / "stdout", errFile = work / "stderr";
  std::vector<std::string> args = {FINGER_HOST};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(script.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, so a host that reads its console sees end of input at
  // once and does not hang.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn gives -1 with this text, which the exit-code check then prints.
  if (rc != 0) return {-1, "", "spawn failed"};
  int status = 0;
  waitpid(pid, &status, 0);
  // A host killed by a signal reports 128 plus the signal number, as a shell does; a segmentation
  // fault (11) gives 139.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(outFile), ReadFile(errFile)};
}

std::vector<std::string> Transcripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TRANSCRIPTS)) {
    if (entry.path().extension() == ".finger") names.push_back(entry.path().stem().string());
  }
  // Sorting fixes the order in which the tests run, whatever order the directory lists its files
  // in.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, PrintsWhatItPins) {
  fs::path dir = TRANSCRIPTS;
  fs::path script = dir / (GetParam() + ".finger");
  std::string text = ReadFile(script);
  // The process id and the script name make each run's folder distinct, so runs side by side do
  // not share files.
  fs::path work = fs::temp_directory_path() / ("finger-transcript-" + std::to_string(getpid()) + "-" + GetParam());
  fs::remove_all(work);
  fs::create_directories(work);
  std::vector<std::string> options = Words(Header(text, "args"));
  for (auto& option : options) {
    // Only options that begin with $WORK are rewritten; all others reach the host as written.
    if (option.rfind("$WORK", 0) == 0) option = (work / option.substr(5)).string();
  }
  std::string exit = Header(text, "exit");
  Result result = RunHost(script, options, work);
  EXPECT_EQ(result.exitCode, exit.empty() ? 0 : std::stoi(exit)) << result.err;
  EXPECT_EQ(result.out, ReadFile(dir / (GetParam() + ".out")));
  // Standard error is compared only when a .err file exists; without one, it is shown only when
  // the exit code is wrong.
  if (fs::exists(dir / (GetParam() + ".err"))) {
    EXPECT_EQ(result.err, ReadFile(dir / (GetParam() + ".err")));
  }
  fs::remove_all(work);
}

// Each test is named after its script's stem, so a stem must be a name gtest accepts: letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FingerHost, Transcript, ::testing::ValuesIn(Transcripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
