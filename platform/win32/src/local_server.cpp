// The elevation moniker and the local server it starts. The server is a second process, spawned
// from its registered command line without a shell; its calls cross a stream socket that is its
// descriptor 3, and its standard input is a second socket that the host may talk over.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "unicode/utf8.h"
#include "win32/com.h"
#include "win32/kernel.h"
#include "win32/registry.h"
#include "window_base.h"

extern char** environ;

namespace win32 {
namespace detail {
// CoGetObject answers CO_E_NOTINITIALIZED when this is false for the calling thread.
bool ComInitializedHere();
}  // namespace detail

namespace {

// The child's copy of the channel is duplicated onto this descriptor, and ServerEnvironment
// publishes the number under kChannelVariable so ServeLocalServer can find it.
constexpr int kChannelDescriptor = 3;
constexpr const char* kChannelVariable = "OPTDESK_LOCAL_SERVER_FD";
// This is the first word of each call header; ServeLocalServer answers E_NOTIMPL to any other
// method number.
constexpr std::uint32_t kStartServerMethod = 7;  // after IUnknown's three and four others
// The single byte a server sends on its channel before serving; AwaitReady accepts nothing else.
constexpr char kReady = 'R';
constexpr IID kIUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// A server that does not go within this time after its client let go is ended.
constexpr auto kExitGrace = std::chrono::seconds(10);

// Activation on the platform gives up on a server that never registers its class after two
// minutes; here the server's ready byte is what registers it.
constexpr std::chrono::milliseconds kDefaultStartTimeout = std::chrono::minutes(2);

// Guards prompt, serverObserver and startTimeout. Readers copy the value out under the lock and
// call it only after releasing it, so a hook may itself set hooks without deadlocking.
std::mutex hooksMutex;
ElevationPrompt prompt;
LocalServerObserver serverObserver;
std::chrono::milliseconds startTimeout = kDefaultStartTimeout;

// Sends until every byte is out and retries on EINTR. MSG_NOSIGNAL turns a closed peer into a
// false return instead of SIGPIPE, and a zero-byte send also counts as failure, which ends the
// loop.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Counterpart of WriteAll: it answers false on error or when the peer closes before size bytes
// arrive, so a short read never yields a partial value.
bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    ssize_t got = ::recv(fd, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the server's ready byte within the timeout; false for a server that ended, said
// something else or stayed silent.
bool AwaitReady(int fd, std::chrono::milliseconds timeout) {
  // The remaining time is recomputed on each pass, so an EINTR retry does not restart the full
  // wait; for example, with 120000 ms and a signal at 30000 ms, poll is called again with about
  // 90000.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    const int polled = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    // Zero means the time ran out. A closed socket also reports readable; ReadAll then fails on
    // end of stream, so an exited server answers false.
    if (polled <= 0) return false;
    char ready = 0;
    return ReadAll(fd, &ready, 1) && ready == kReady;
  }
}

// Waits for the server to end; one that stays is ended.
void Reap(pid_t pid) {
  // Polls with WNOHANG every 5 ms for up to kExitGrace. Any waitpid error other than EINTR, such
  // as a child already collected, ends the wait.
  const auto deadline = std::chrono::steady_clock::now() + kExitGrace;
  while (true) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // After SIGKILL, the blocking wait collects the child so no zombie is left.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Each wchar_t is taken as one code point and appended as UTF-8; a null pointer gives an empty
// string.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text != nullptr && *text != L'\0'; ++text)
    unicode::append_utf8(out, static_cast<char32_t>(*text));
  return out;
}

// Reverses Narrow with one wchar_t per decoded code point; next_code_point moves i past each
// sequence, which is what advances the loop.
std::wstring Widen(const std::string& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();)
    out += static_cast<wchar_t>(unicode::next_code_point(text, i));
  return out;
}

// A registered command line: blank-separated words, double quotes keep blanks in one.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  // Quotes are dropped and only toggle the mode. any records that a word has begun, so "" yields
  // an empty word, while runs of blanks outside quotes yield none. For example, `"C:\Program
  // Files\s.exe" -x` gives the two words `C:\Program Files\s.exe` and `-x`.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// What the server inherits: the run's registry and session, where its channel is, and window
// handles of its own that cannot be taken for this process's.
std::vector<std::string> ServerEnvironment() {
  // Drops any inherited entry for the four replaced names by matching "NAME=", so a longer name
  // sharing the prefix survives. It then appends fresh values.
  std::vector<std::string> env;
  const std::vector<std::string> replaced = {"OPTDESK_REGISTRY_ROOT", "OPTDESK_SESSION_ID",
                                             kChannelVariable, detail::kWindowBaseVariable};
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text = *entry;
    bool keep = true;
    for (const std::string& name : replaced) {
      if (text.compare(0, name.size() + 1, name + "=") == 0) keep = false;
    }
    if (keep) env.push_back(text);
  }
  env.push_back("OPTDESK_REGISTRY_ROOT=" + RegGetRoot().string());
  env.push_back("OPTDESK_SESSION_ID=" + std::to_string(GetProcessSessionId()));
  env.push_back(std::string(kChannelVariable) + "=" + std::to_string(kChannelDescriptor));
  env.push_back(std::string(detail::kWindowBaseVariable) + "=" +
                std::to_string(detail::WindowHandleBase() + 0x100000));
  return env;
}

// The client side of the channel. Each StartServer call writes a three-word header (method, bytes,
// name length) followed by the UTF-8 name, then reads back one HRESULT. The proxy starts with one
// reference, which CoGetObject hands to its caller.
class ElevatedServerProxy final : public IElevatedServer {
 public:
  ElevatedServerProxy(int channel, pid_t pid) : channel_(channel), pid_(pid) {}

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Only IElevatedServer and IUnknown are offered, and both answer with this same pointer.
    if (!(iid == IID_IElevatedServer) && !(iid == kIUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IElevatedServer*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
  ULONG Release() override {
    // The object deletes itself when the count reaches zero, so nobody may touch the proxy after
    // its last Release.
    ULONG left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Reserved1() override { return E_NOTIMPL; }
  HRESULT Reserved2() override { return E_NOTIMPL; }
  HRESULT Reserved3() override { return E_NOTIMPL; }
  HRESULT Reserved4() override { return E_NOTIMPL; }

  HRESULT StartServer(DWORD bytes, const wchar_t* name) override {
    std::string text = Narrow(name);
    std::uint32_t header[3] = {kStartServerMethod, bytes, static_cast<std::uint32_t>(text.size())};
    // Calls from different threads are serialized, so one request and its reply never interleave
    // with another call's on the shared socket.
    std::lock_guard lock(callMutex_);
    HRESULT result = S_OK;
    if (!WriteAll(channel_, header, sizeof header) ||
        !WriteAll(channel_, text.data(), text.size()) ||
        !ReadAll(channel_, &result, sizeof result)) {
      // Any failed write or read, including one against a server that has ended, reports
      // RPC_E_DISCONNECTED instead of a partial result.
      return RPC_E_DISCONNECTED;
    }
    return result;
  }

 private:
  ~ElevatedServerProxy() {
    // The server goes when its client lets go; its end is waited for, so nothing outlives this.
    ::close(channel_);
    // The channel is closed just before this, so the server's ReadAll sees end of stream and can
    // leave its loop before the grace period runs out.
    Reap(pid_);
  }

  std::atomic<ULONG> refs_{1};
  std::mutex callMutex_;
  int channel_;
  pid_t pid_;
};

// Both socket pairs are created close-on-exec. The duplicates made onto descriptors 0 and 3 in the
// child do not carry that flag, so only those two ends survive exec in the server.
HRESULT StartLocalServer(const std::string& commandLine, void** object) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) return CO_E_SERVER_EXEC_FAILURE;
  int channel[2], console[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
    return CO_E_SERVER_EXEC_FAILURE;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, console) != 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return CO_E_SERVER_EXEC_FAILURE;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, console[1], 0);
  posix_spawn_file_actions_adddup2(&actions, channel[1], kChannelDescriptor);
  std::vector<std::string> env = ServerEnvironment();
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first word of the command line must be a path to the
  // program.
  int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  ::close(console[1]);
  // The parent's copies of the child ends are already closed even on failure, so the channel's end
  // of stream later means the server is gone.
  if (spawned != 0) {
    ::close(channel[0]);
    ::close(console[0]);
    return CO_E_SERVER_EXEC_FAILURE;
  }
  LocalServerObserver observer;
  {
    std::lock_guard lock(hooksMutex);
    observer = serverObserver;
  }
  // The observer takes over the host's console end. Without an observer it is closed, so the
  // server's standard input reads end of file.
  if (observer) {
    observer(console[0]);
  } else {
    ::close(console[0]);
  }
  // The timeout is read once under the lock, so a concurrent SetLocalServerStartTimeout does not
  // change a wait already in progress.
  std::chrono::milliseconds timeout;
  {
    std::lock_guard lock(hooksMutex);
    timeout = startTimeout;
  }
  if (!AwaitReady(channel[0], timeout)) {
    ::close(channel[0]);
    // A server that is not ready by now never serves this client.
    ::kill(pid, SIGKILL);
    Reap(pid);
    return CO_E_SERVER_EXEC_FAILURE;
  }
  *object = static_cast<IElevatedServer*>(new ElevatedServerProxy(channel[0], pid));
  return S_OK;
}

// Folds case byte by byte with tolower; here it only compares the moniker prefix.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// Zero or a negative value restores the two-minute default.
void SetLocalServerStartTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(hooksMutex);
  startTimeout = timeout.count() > 0 ? timeout : kDefaultStartTimeout;
}

void SetElevationPrompt(ElevationPrompt answer) {
  std::lock_guard lock(hooksMutex);
  prompt = std::move(answer);
}

void SetLocalServerObserver(LocalServerObserver observer) {
  std::lock_guard lock(hooksMutex);
  serverObserver = std::move(observer);
}

// Accepts only "Elevation:Administrator!new:" followed by a class id, with the prefix in any case
// and a class context that includes CLSCTX_LOCAL_SERVER. The command line is the default value of
// the class's LocalServer32 key. The prompt hook decides whether to start; with no prompt set, the
// answer is HRESULT_ERROR_CANCELLED.
HRESULT CoGetObject(const wchar_t* name, BIND_OPTS3* options, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!detail::ComInitializedHere()) return CO_E_NOTINITIALIZED;
  if (options == nullptr || options->cbStruct < BIND_OPTS3_SIZE ||
      (options->dwClassContext & CLSCTX_LOCAL_SERVER) == 0) {
    return E_INVALIDARG;
  }
  const std::string moniker = Narrow(name);
  const std::string prefix = "Elevation:Administrator!new:";
  GUID clsid;
  // The size check requires something after the prefix, and GUIDFromString must then accept the
  // entire rest.
  if (moniker.size() <= prefix.size() ||
      !EqualsIgnoringCase(moniker.substr(0, prefix.size()), prefix) ||
      !GUIDFromString(moniker.substr(prefix.size()), &clsid)) {
    return MK_E_SYNTAX;
  }
  if (!(iid == IID_IElevatedServer)) return E_NOINTERFACE;
  // 39 wide characters hold a braced GUID string plus its terminator.
  wchar_t text[39];
  StringFromGUID2(clsid, text, 39);
  std::string commandLine;
  if (RegGetString(HKEY_CLASSES_ROOT, "CLSID\\" + Narrow(text) + "\\LocalServer32", "",
                   &commandLine) != ERROR_SUCCESS) {
    return REGDB_E_CLASSNOTREG;
  }
  ElevationPrompt ask;
  {
    std::lock_guard lock(hooksMutex);
    ask = prompt;
  }
  if (!ask || !ask(moniker, options->hwnd)) return HRESULT_ERROR_CANCELLED;
  return StartLocalServer(commandLine, object);
}

// The server side. It answers false when this process was not started as a local server (no
// variable, or the descriptor is not open), so the caller can run normally. Otherwise it serves
// until the channel closes and answers true.
bool ServeLocalServer(IElevatedServer* server) {
  const char* env = std::getenv(kChannelVariable);
  if (env == nullptr || server == nullptr) return false;
  int channel = static_cast<int>(std::strtol(env, nullptr, 10));
  // The channel is then marked close-on-exec, so programs the server starts do not inherit it and
  // keep the client's end open.
  if (::fcntl(channel, F_GETFD) < 0) return false;
  ::fcntl(channel, F_SETFD, FD_CLOEXEC);
  if (!WriteAll(channel, &kReady, 1)) {
    ::close(channel);
    // Answers true even here: the process was started as a server, and only its client is gone.
    return true;
  }
  while (true) {
    std::uint32_t header[3];
    // A bad length must not make the server allocate gigabytes before it is refused.
    if (!ReadAll(channel, header, sizeof header) || header[2] > 0x10000) break;
    std::string text(header[2], '\0');
    if (!ReadAll(channel, text.data(), text.size())) break;
    // Unknown method numbers still get a reply, E_NOTIMPL, so the client is never left waiting.
    HRESULT result = header[0] == kStartServerMethod
                         ? server->StartServer(header[1], Widen(text).c_str())
                         : E_NOTIMPL;
    if (!WriteAll(channel, &result, sizeof result)) break;
  }
  ::close(channel);
  return true;
}

}  // namespace win32
