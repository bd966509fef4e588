// One remote IsAvailable of the settings object through a local endpoint (this module's proxy,
// the framework's transport, the module's stub in another process), against the floor of any such
// call: one byte there and back over the same kind of socket between two processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "infzr2/text.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A child process; killed at the end if it is still there.
class Child {
 public:
  // Spawns argv[0] with the child's stdout redirected to a pipe that this object reads. If pipe2
  // fails, pid_ and output_ stay -1, so Ready returns false and the destructor kills nothing.
  explicit Child(std::vector<std::string> arguments) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    // posix_spawn needs mutable char pointers. These point into `arguments`, which outlives the
    // spawn call.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The write end was closed just before this, so only the child holds it. Once the child exits,
    // read sees end of file instead of blocking forever.
    output_ = out[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(output_);
  }
  // Whether the child printed "ready".
  bool Ready() {
    // Reads one byte at a time up to the first newline or end of file, so only the first line
    // counts: "ready\n" gives true.
    std::string line;
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line == "ready";
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

fs::path PrivateFolder() {
  static fs::path folder = [] {
    // mkdtemp replaces the X's in place, so `pattern` then names the new folder. If it fails,
    // everything goes straight under /tmp. The folder is made once per process.
    char pattern[] = "/tmp/finger-remote-bench-XXXXXX";
    return fs::path(::mkdtemp(pattern) != nullptr ? pattern : "/tmp");
  }();
  return folder;
}

sockaddr_un Address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zero-initialised struct and the size minus one keep the last byte a terminator. Longer
  // paths are cut short.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// The floor's other end: answers each byte with itself.
int Pong(const char* path) {
  // This runs in the child. It serves a single connection and echoes until a read or write fails.
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = Address(path);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0) {
    return 1;
  }
  // "ready" is printed only after listen succeeds, so the parent cannot connect too early.
  // std::endl flushes, which matters because stdout is a pipe.
  std::cout << "ready" << std::endl;
  int peer = ::accept(listener, nullptr, nullptr);
  char byte = 0;
  while (::read(peer, &byte, 1) == 1 && ::write(peer, &byte, 1) == 1) {
  }
  return 0;
}

void PingPongOneByte(benchmark::State& state) {
  const fs::path path = PrivateFolder() / "pong.sock";
  // Removes a socket file left by an earlier run, since bind fails on an existing path.
  fs::remove(path);
  // Starts this same program again with --pong, which main handles before anything else.
  Child pong({fs::canonical("/proc/self/exe").string(), "--pong", path.string()});
  if (!pong.Ready()) return state.SkipWithError("no pong process");
  int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = Address(path);
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket);
    return state.SkipWithError("cannot connect");
  }
  char byte = 1;
  for (auto _ : state) {
    // Each iteration sends one byte and reads it back. The echo rewrites `byte` with its own
    // value.
    if (::write(socket, &byte, 1) != 1 || ::read(socket, &byte, 1) != 1) {
      state.SkipWithError("pong broke");
      break;
    }
  }
  ::close(socket);
}
BENCHMARK(PingPongOneByte);

void RemoteIsAvailable(benchmark::State& state) {
  // The module is loaded once per process, however often the benchmark repeats. The failure reason
  // is discarded.
  static const bool loaded = [] {
    std::string reason;
    return infzr2::LoadModule(FINGER_MODULE, &reason);
  }();
  if (!loaded) return state.SkipWithError("cannot load the module");
  const fs::path folder = PrivateFolder() / "endpoints";
  infzr2::SetEndpointFolder(folder);
  // The server is given the endpoint folder and the endpoint name "Bench", which the class id
  // below must name too.
  Child server({ECHO_SERVER, folder.string(), "Bench", FINGER_MODULE, ECHO_MODULE});
  if (!server.Ready()) return state.SkipWithError("no server process");
  try {
    // The class id asks for a remote client over the local protocol at endpoint "Bench", of class
    // CID_Test::Available.
    FacePtr<Gui::PropertySheetExtension> settings(
        static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
            L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|Bench)CID_Test::Available",
            L"IID_Gui::PropertySheetExtension")));
    for (auto _ : state) {
      benchmark::DoNotOptimize(settings->IsAvailable());
    }
  } catch (const Error& error) {
    // A framework error skips the run and reports its message converted to UTF-8.
    state.SkipWithError(infzr2::ToUtf8(error.Format()).c_str());
  }
}
BENCHMARK(RemoteIsAvailable);

}  // namespace

int main(int argc, char** argv) {
  // This is checked first, so the pong child never sets up the registry or runs benchmarks.
  if (argc == 3 && std::strcmp(argv[1], "--pong") == 0) return Pong(argv[2]);
  ::signal(SIGPIPE, SIG_IGN);
  // The modules' registry, here and in the server, is the run's own.
  ::setenv("OPTDESK_REGISTRY_ROOT", (PrivateFolder() / "registry").c_str(), 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The error_code overload keeps a failed removal from throwing at exit.
  std::error_code ignored;
  fs::remove_all(PrivateFolder(), ignored);
  return 0;
}
