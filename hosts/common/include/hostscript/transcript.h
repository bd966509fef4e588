#pragma once
// A host's transcripts: every SCRIPT.EXT in a folder runs through the host, and what it prints is
// compared with SCRIPT.out beside it, and standard error with SCRIPT.err (empty without one). A
// script's header may say `# args: ...` (host options; $WORK is a fresh folder of the run) and
// `# exit: N` (expected exit code, 0 otherwise).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hostscript/numbers.h"
#include "hostscript/script.h"

extern char** environ;

namespace hostscript {

struct TranscriptHost {
  std::string program;
  std::filesystem::path folder;
  std::string extension;     // of the scripts, with its dot
  bool run_in_work = false;  // the work folder is the host's working directory
};

// Another way to run the same scripts (on a database server, say): it turns a script's options into
// the ones for this run, and where SCRIPT.NAME.out or .err exists, that holds what to expect.
struct TranscriptVariant {
  std::string name;
  std::function<std::vector<std::string>(const std::string& script,
                                         std::vector<std::string> options)>
      adapt_options;
};

namespace transcript_detail {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text after `# KEY:`, or nullopt without such a line.
inline std::optional<std::string> header(const std::string& script, const std::string& key) {
  std::istringstream in(script);
  std::string line, prefix = "# " + key + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return std::nullopt;
}

inline std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

struct Result {
  int exit_code;
  std::string out, err;
};

inline Result run_host(const TranscriptHost& host, const fs::path& script,
                       const std::vector<std::string>& options, const fs::path& work) {
  fs::path out_file = work / "stdout", err_file = work / "stderr";
  std::vector<std::string> args = {host.program};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(script.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (host.run_in_work) posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {-1, "", "spawn failed"};
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
  }
  if (waited != pid) return {-1, read_file(out_file), "waitpid failed: " + std::to_string(errno)};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_file(out_file),
          read_file(err_file)};
}

// Standard error without LeakSanitizer's list of the suppressions it used (with-server.sh
// suppresses a leak of the server's driver), which is no output of the host.
inline std::string without_sanitizer_notes(std::string err) {
  std::size_t title = err.find("\nSuppressions used:\n");
  if (title == std::string::npos) return err;
  // The list runs from the rule of dashes above its title to the rule below it and a blank line.
  std::size_t at = title == 0 ? std::string::npos : err.rfind('\n', title - 1);
  at = at == std::string::npos ? 0 : at + 1;
  std::size_t end = err.find("\n-", title + 1);
  end = end == std::string::npos ? err.size() : err.find('\n', end + 1);
  end = end == std::string::npos ? err.size() : end + 1;
  if (end < err.size() && err[end] == '\n') ++end;
  return err.erase(at, end - at);
}

}  // namespace transcript_detail

// Runs a script given as text through the host, in a fresh work folder removed afterwards.
inline transcript_detail::Result run_script(const TranscriptHost& host, const std::string& text,
                                            const std::vector<std::string>& options = {}) {
  namespace fs = std::filesystem;
  fs::path work = fs::temp_directory_path() /
                  (host.extension.substr(1) + "-script-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  fs::path script = work / ("script" + host.extension);
  std::ofstream(script, std::ios::binary) << text;
  auto result = transcript_detail::run_host(host, script, options, work);
  fs::remove_all(work);
  return result;
}

// The scripts' names without their extension, sorted.
inline std::vector<std::string> transcripts(const TranscriptHost& host) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(host.folder))
    if (e.path().extension() == host.extension) names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline void check_transcript(const TranscriptHost& host, const std::string& name,
                             const TranscriptVariant* variant = nullptr) {
  using namespace transcript_detail;
  fs::path script = host.folder / (name + host.extension);
  std::string text = read_file(script);
  auto expected = [&](const std::string& ext) {
    fs::path own = variant ? host.folder / (name + "." + variant->name + ext) : fs::path();
    return variant && fs::exists(own) ? own : host.folder / (name + ext);
  };
  std::optional<std::string> exit = header(text, "exit");
  std::optional<std::int64_t> expected_exit = exit ? parse_integer(trimmed(*exit), 0, 255) : 0;
  ASSERT_TRUE(expected_exit) << script << ": the exit header is no exit code: \"" << *exit << "\"";
  // A script without its expected output would pin nothing: even an empty output is a file.
  ASSERT_TRUE(fs::is_regular_file(expected(".out"))) << expected(".out") << " is missing";
  fs::path work = fs::temp_directory_path() / (host.extension.substr(1) + "-transcript-" +
                                               std::to_string(getpid()) + "-" + name);
  fs::remove_all(work);
  fs::create_directories(work);
  std::vector<std::string> options = tokenize(header(text, "args").value_or(""));
  for (auto& o : options) {
    if (o.rfind("$WORK", 0) != 0) continue;
    std::string rest = o.substr(5);
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    o = (rest.empty() ? work : work / rest).string();
  }
  if (variant) options = variant->adapt_options(name, std::move(options));
  Result r = run_host(host, script, options, work);
  EXPECT_EQ(r.exit_code, *expected_exit) << r.err;
  EXPECT_EQ(r.out, read_file(expected(".out")));
  // A host writes to standard error only what a script's .err expects.
  const fs::path err = expected(".err");
  EXPECT_EQ(without_sanitizer_notes(r.err), fs::exists(err) ? read_file(err) : std::string());
  fs::remove_all(work);
}

}  // namespace hostscript
