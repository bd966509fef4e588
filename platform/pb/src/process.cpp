// Run for the windows: a registered program, an argument vector, never a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "pb/runtime.h"

extern char** environ;

namespace pb {

// Returns the exit status, or 128 plus the signal number when a signal ends the child, so signal 9
// gives 137. It returns nothing for an unknown program, an unmapped current directory, a failed
// spawn or a failed wait.
std::optional<int> Runtime::run_and_wait(const std::string& name,
                                         const std::vector<std::string>& args,
                                         const Environment& environment) {
  auto program = programs_.find(name);
  if (program == programs_.end()) return std::nullopt;
  // The child starts in the host folder behind the runtime's current directory.
  auto directory = files_.resolve(files_.current_directory());
  if (!directory) return std::nullopt;

  // argv[0] is the registered program path and the caller's arguments follow, so no text is read
  // by a shell.
  std::vector<std::string> argv_text = {program->second};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  // The child inherits this environment minus every key the caller overrides, and the overrides
  // are appended at the end.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& [key, value] : environment)
      if (entry.compare(0, key.size() + 1, key + "=") == 0) replaced = true;
    if (!replaced) env_text.push_back(std::move(entry));
  }
  for (const auto& [key, value] : environment) env_text.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input, output and error all go to /dev/null, so the child cannot block on the
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory->c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;

  int status = 0;
  // A wait interrupted by a signal is retried; any other wait failure gives up.
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace pb
