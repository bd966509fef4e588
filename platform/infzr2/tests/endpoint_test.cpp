// Local endpoints: the private folder, one client of the same user, calls and errors crossing,
// a server that dies or closes, interrupted callers, and the serving thread's end.
#include "infzr2/endpoint.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "echo.h"
#include "framework_api.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/mt.h"
#include "local_socket.h"
#include "win32/module.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kServerUnavailable = 0x800706BA;
constexpr std::uint32_t kCallFailed = 0x800706BE;

const wchar_t* ClientOf(const std::wstring& endpoint, std::wstring* storage) {
  *storage =
      L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|" + endpoint + L")CID_Test::Echo";
  return storage->c_str();
}

FacePtr<::Test::Echo> Connect(const std::wstring& endpoint) {
  std::wstring classId;
  return Create<::Test::Echo>(ClientOf(endpoint, &classId), L"IID_Test::Echo");
}

std::uint32_t CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Layers().empty() ? 0 : error.Layers().back().code;
  }
  return 0;
}

int EchoCount(const char* name) {
  static win32::HMODULE module = win32::LoadLibraryEx(ECHO_MODULE, 0);
  auto count = reinterpret_cast<EchoModuleCount>(win32::GetProcAddress(module, name));
  return count != nullptr ? count() : -1;
}

class EndpointTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string reason;
    ASSERT_TRUE(infzr2::LoadModule(ECHO_MODULE, &reason)) << reason;
  }

  void SetUp() override {
    char pattern[] = "/tmp/infzr2-endpoint-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ / "endpoints";
    infzr2::SetEndpointFolder(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(EndpointTest, CallsAndErrorsWithAllTheirLayersCross) {
  infzr2::LocalEndpoint endpoint(L"Echo::00000001");
  EXPECT_EQ((fs::status(folder_).permissions() & fs::perms::all), fs::perms::owner_all);
  {
    FacePtr<::Test::Echo> echo = Connect(L"Echo::00000001");
    EXPECT_EQ(echo->Add(40, 2), 42u);
    try {
      echo->Raise();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 2u);
      const ErrorLayer& cause = error.Layers()[0];
      EXPECT_EQ(cause.code, 0x80070005u);
      EXPECT_EQ(cause.text, L"access denied by the test");
      EXPECT_TRUE(cause.flag);
      EXPECT_EQ(cause.tag, L"");
      const ErrorLayer& context = error.Layers()[1];
      EXPECT_EQ(context.code, 0xE7210001u);
      EXPECT_EQ(context.text, L"echo-raise(2)");
      EXPECT_FALSE(context.flag);
      EXPECT_EQ(context.tag, L"echo");
    }
    EXPECT_EQ(echo->Add(1, 1), 2u);  // an error leaves the connection working

    // Faces: the remote object's identity is its proxy; one it does not have is none.
    FacePtr<BaseFace> base(echo->QueryFace(L"IID_BaseFace"));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetIdentity(), echo->GetIdentity());
    EXPECT_EQ(echo->QueryFace(L"IID_Test::Unknown"), nullptr);
  }
  EXPECT_TRUE(endpoint.WaitForClientGone(10000));
  EXPECT_EQ(EchoCount(kEchoModuleLiveObjects), 0);
  EXPECT_FALSE(fs::exists(folder_ / "Echo::00000001.sock"));
}

TEST_F(EndpointTest, ClientsThatCannotBeServedRaise) {
  struct Case {
    const char* what;
    std::function<void()> action;
    std::uint32_t code;
  } cases[] = {
      {"no endpoint of that name", [] { Connect(L"Other"); }, kServerUnavailable},
      {"a malformed endpoint name", [] { Connect(L"a/b"); }, kServerUnavailable},
      {"a class the server does not have",
       [] {
         Create<BaseFace>(
             L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|Echo)CID_Test::Missing",
             L"IID_Test::Echo");
       },
       0x80040154},
      {"an interface without a stub",
       [] {
         Create<BaseFace>(
             L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|Echo)CID_Test::Echo",
             L"IID_BaseFace");
       },
       0x80040154},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A client that could not be served has come and gone all the same.
    infzr2::LocalEndpoint endpoint(L"Echo");
    EXPECT_EQ(CodeOf(c.action), c.code);
  }
}

TEST_F(EndpointTest, OneClientOnlyAndNoneAfterItHasGone) {
  infzr2::LocalEndpoint endpoint(L"Echo");
  {
    FacePtr<::Test::Echo> first = Connect(L"Echo");
    try {
      Connect(L"Echo");
      ADD_FAILURE() << "a second client was served";
    } catch (const Error& error) {
      EXPECT_TRUE(error.HasCode(kServerUnavailable));
      EXPECT_NE(error.Format().find(L"serves another client"), std::wstring::npos)
          << error.Format();
    }
    EXPECT_EQ(first->Add(2, 3), 5u);
  }
  EXPECT_TRUE(endpoint.WaitForClientGone(10000));
  EXPECT_EQ(CodeOf([] { Connect(L"Echo"); }), kServerUnavailable);
}

TEST_F(EndpointTest, NamesFoldersAndAnotherServerOfTheSameName) {
  struct Case {
    std::wstring name;
    std::uint32_t code;
  } cases[] = {
      {L"", 0x80070057},
      {L"a/b", 0x80070057},
      {L"..", 0x80070057},
      {std::wstring(300, L'x'), 0x80070057},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(CodeOf([&] { infzr2::LocalEndpoint endpoint(c.name); }), c.code);
  }
  {
    infzr2::LocalEndpoint first(L"Echo");
    EXPECT_EQ(CodeOf([] { infzr2::LocalEndpoint second(L"Echo"); }), 0x800700B7u);
  }
  // A socket left by a process that has gone is replaced.
  {
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder_ / "Echo.sock").c_str());
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    infzr2::LocalEndpoint again(L"Echo");
    EXPECT_EQ(Connect(L"Echo")->Add(1, 2), 3u);
  }

  // A folder others may enter, or a link in its place, is refused for serving and connecting.
  fs::path open = root_ / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::path link = root_ / "link";
  fs::create_directory_symlink(folder_, link);
  for (const fs::path& folder : {open, link}) {
    SCOPED_TRACE(folder.string());
    infzr2::SetEndpointFolder(folder);
    EXPECT_EQ(CodeOf([] { infzr2::LocalEndpoint endpoint(L"Echo"); }), 0x80070005u);
    EXPECT_EQ(CodeOf([] { Connect(L"Echo"); }), kServerUnavailable);
  }
  // A folder too deep for a socket address still works.
  fs::path deep = root_ / std::string(60, 'd') / std::string(60, 'e') / "endpoints";
  infzr2::SetEndpointFolder(deep);
  infzr2::LocalEndpoint far(L"Echo");
  EXPECT_EQ(Connect(L"Echo")->Add(20, 22), 42u);
}

// Returns once `count` threads are asleep in framework waits: the other side has reached its wait.
void AwaitWaiting(int count) {
  while (infzr2::WaitingThreadCount() < count) std::this_thread::yield();
}

TEST_F(EndpointTest, CloseEndsACallThatWaitsAndTheClientLearnsIt) {
  auto endpoint = std::make_unique<infzr2::LocalEndpoint>(L"Echo");
  FacePtr<::Test::Echo> echo = Connect(L"Echo");
  std::atomic<std::uint32_t> code{0};
  const int asleep = infzr2::WaitingThreadCount();
  std::thread caller([&] { code = CodeOf([&] { echo->WaitForInterruption(); }); });
  AwaitWaiting(asleep + 1);  // the serving thread waits inside the call
  endpoint->Close();
  caller.join();
  EXPECT_EQ(code, kCallFailed);
  EXPECT_EQ(CodeOf([&] { echo->Add(1, 2); }), kCallFailed);
  EXPECT_TRUE(endpoint->WaitForClientGone(0));  // it came, and went with the close
  echo.reset();
  endpoint.reset();
  EXPECT_EQ(EchoCount(kEchoModuleLiveObjects), 0);
}

// A caller on a framework thread, with its thread object to interrupt it from outside.
class Caller {
 public:
  explicit Caller(std::function<void()> call) {
    thread_ = std::thread([this, call = std::move(call)] {
      self_ =
          Create<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread")
              ->GetCurrentThread();
      started_ = true;
      code_ = CodeOf(call);
      done_ = true;
    });
    while (!started_) std::this_thread::yield();
  }
  ~Caller() {
    if (thread_.joinable()) thread_.join();
  }
  void Interrupt() { self_->Interrupt(); }
  std::uint32_t Code() {
    thread_.join();
    return code_;
  }
  bool Done() const { return done_; }

 private:
  std::thread thread_;
  FacePtr<Mt::Thread> self_;
  std::atomic<bool> started_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::uint32_t> code_{0};
};

TEST_F(EndpointTest, AnInterruptedCallerStopsWaitingForTheServerOrForItsTurn) {
  infzr2::LocalEndpoint endpoint(L"Echo");
  FacePtr<::Test::Echo> echo = Connect(L"Echo");
  const int asleep = infzr2::WaitingThreadCount();
  Caller waiting([&] { echo->WaitForInterruption(); });
  AwaitWaiting(asleep + 1);  // the serving thread waits inside the first call
  // The second call waits for the first; interrupted, it gives up and leaves the first alone.
  Caller queued([&] { echo->Add(1, 2); });
  AwaitWaiting(asleep + 2);  // and the second caller for its turn
  queued.Interrupt();
  EXPECT_EQ(queued.Code(), kCallFailed);
  EXPECT_FALSE(waiting.Done());
  waiting.Interrupt();
  EXPECT_EQ(waiting.Code(), kCallFailed);
  // The abandoned call ends on the serving side too.
  echo.reset();
  EXPECT_TRUE(endpoint.WaitForClientGone(10000));
}

TEST_F(EndpointTest, TheServingThreadsEndIsHeardOnIt) {
  const int before = EchoCount(kEchoModuleThreadEnds);
  infzr2::LocalEndpoint endpoint(L"Echo");
  Connect(L"Echo")->ListenForThreadEnd();
  ASSERT_TRUE(endpoint.WaitForClientGone(10000));
  EXPECT_EQ(EchoCount(kEchoModuleThreadEnds), before + 1);
}

TEST(PeerCredentials, OnlyTheSameUserPasses) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(infzr2::detail::PeerIsUser(pair[0], ::geteuid()));
  EXPECT_FALSE(infzr2::detail::PeerIsUser(pair[0], ::geteuid() + 1));
  ::close(pair[0]);
  ::close(pair[1]);
}

// A process of another user that reaches the socket all the same (here through a folder anyone
// may enter) is told apart by its credentials.
TEST(PeerCredentials, AnotherUsersProcessIsToldApart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
  char pattern[] = "/tmp/infzr2-peer-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  fs::permissions(folder, fs::perms::all);
  const fs::path path = folder / "open.sock";
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::permissions(path, fs::perms::all);
  ASSERT_EQ(::listen(listener, 1), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                    ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    char byte = 0;
    if (ok) [[maybe_unused]]
      ssize_t ignored = ::read(socket, &byte, 1);
    ::_exit(ok ? 0 : 1);
  }
  pollfd wait{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&wait, 1, 10000), 1) << "the other user's process did not connect";
  int accepted = ::accept(listener, nullptr, nullptr);
  EXPECT_FALSE(infzr2::detail::PeerIsUser(accepted, ::geteuid()));
  EXPECT_TRUE(infzr2::detail::PeerIsUser(accepted, 65534));
  ::close(accepted);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(listener);
  fs::remove_all(folder);
}

// The server in a process of its own.
class ServerProcess {
 public:
  // With `client` set, the program is a client of the endpoint instead.
  ServerProcess(const fs::path& folder, const std::string& name, bool client = false) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = ECHO_SERVER;
    std::string folderText = folder.string();
    std::string module = ECHO_MODULE;
    std::string clientOption = "--client";
    std::vector<char*> argv = {program.data(), folderText.data(), const_cast<char*>(name.c_str()),
                               module.data(), nullptr};
    if (client) argv.insert(argv.begin() + 1, clientOption.data());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = out[0];
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  // The next line it prints; empty at its end.
  std::string Line() {
    std::string line;
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  void Kill() { ::kill(pid_, SIGKILL); }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

TEST_F(EndpointTest, AnotherProcessServesUntilItsClientLetsGo) {
  ServerProcess server(folder_, "Echo::00000001");
  ASSERT_EQ(server.Line(), "ready");
  {
    FacePtr<::Test::Echo> echo = Connect(L"Echo::00000001");
    EXPECT_EQ(echo->Add(7, 8), 15u);
    try {
      echo->Raise();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 2u);
      EXPECT_TRUE(error.Layers()[0].flag);
      EXPECT_EQ(error.Layers()[1].tag, L"echo");
      EXPECT_EQ(error.Format(), L"Internal error (echo): echo-raise(2)\naccess denied by the test");
    }
  }
  EXPECT_EQ(server.Line(), "served");
  EXPECT_EQ(server.Wait(), 0);
}

TEST_F(EndpointTest, AServerThatDiesDuringACallIsAnErrorNotAHang) {
  ServerProcess server(folder_, "Echo");
  ASSERT_EQ(server.Line(), "ready");
  FacePtr<::Test::Echo> echo = Connect(L"Echo");
  EXPECT_EQ(CodeOf([&] { echo->Exit(); }), kCallFailed);
  EXPECT_EQ(server.Wait(), 3);
  EXPECT_EQ(CodeOf([&] { echo->Add(1, 2); }), kCallFailed);
}

// The client's process dies in a call the object would never finish: the call is abandoned on the
// serving side, the objects go and the endpoint is done.
TEST_F(EndpointTest, AClientThatDiesInACallLetsTheServerGo) {
  infzr2::LocalEndpoint endpoint(L"Echo");
  const int asleep = infzr2::WaitingThreadCount();
  ServerProcess client(folder_, "Echo", true);
  ASSERT_EQ(client.Line(), "calling");
  AwaitWaiting(asleep + 1);  // the call has reached the object here
  client.Kill();
  client.Wait();
  EXPECT_TRUE(endpoint.WaitForClientGone(10000));
  EXPECT_EQ(EchoCount(kEchoModuleLiveObjects), 0);
}

}  // namespace
