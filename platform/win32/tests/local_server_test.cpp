// Binding the elevation moniker: the prompt, the registration, the second process and its calls.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "registry_fixture.h"
#include "win32/com.h"
#include "win32/kernel.h"
#include "win32/window.h"

namespace {

using namespace win32;

// The moniker and the registration name the same class id, so a bind resolves to the registered
// server program.
constexpr const wchar_t* kMoniker =
    L"Elevation:Administrator!new:{411936B3-8E0B-4613-B3FB-13192E748476}";
constexpr const char* kRegistration =
    "CLSID\\{411936B3-8E0B-4613-B3FB-13192E748476}\\LocalServer32";

// SetUp records each elevation prompt and answers it with accept_, and it keeps the console socket
// of each server started; TearDown clears both hooks before the fixture goes away.
class LocalServerTest : public test::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    options_.cbStruct = BIND_OPTS3_SIZE;
    options_.dwClassContext = CLSCTX_LOCAL_SERVER;
    SetElevationPrompt([this](const std::string& moniker, HWND) {
      prompts_.push_back(moniker);
      return accept_;
    });
    SetLocalServerObserver([this](int console) { console_ = console; });
  }
  void TearDown() override {
    SetElevationPrompt({});
    SetLocalServerObserver({});
    if (console_ >= 0) ::close(console_);
    CoUninitialize();
    RegistryFixture::TearDown();
  }

  void Register(const std::string& arguments) {
    // The server path is quoted and followed by the arguments, if any.
    std::string line = "\"" WIN32_LOCAL_SERVER "\"" + (arguments.empty() ? "" : " " + arguments);
    ASSERT_EQ(RegSetString(HKEY_CLASSES_ROOT, kRegistration, "", line), ERROR_SUCCESS);
  }

  HRESULT Bind(IElevatedServer** server, const wchar_t* moniker = kMoniker) {
    return CoGetObject(moniker, &options_, IID_IElevatedServer, reinterpret_cast<void**>(server));
  }

  // Reads one byte at a time up to a newline or the end of the stream; the newline is not
  // included.
  std::string ConsoleLine() {
    std::string line;
    char c = 0;
    while (::recv(console_, &c, 1, 0) == 1 && c != '\n') line += c;
    return line;
  }

  BIND_OPTS3 options_;
  std::vector<std::string> prompts_;
  bool accept_ = true;
  int console_ = -1;
};

TEST_F(LocalServerTest, TheAcceptedPromptStartsTheServerWhoseCallsCrossAndWhichEndsWithItsClient) {
  Register("");
  SetProcessSessionId(7);
  IElevatedServer* server = nullptr;
  ASSERT_EQ(Bind(&server), S_OK);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(prompts_, (std::vector<std::string>{
                          "Elevation:Administrator!new:{411936B3-8E0B-4613-B3FB-13192E748476}"}));
  // The server shares the run's registry and session.
  EXPECT_EQ(ConsoleLine(), "session=7 root=" + root_.string());
  EXPECT_EQ(server->StartServer(10, L"open"), S_OK);
  // Any name other than "open" makes the server answer E_FAIL.
  EXPECT_EQ(server->StartServer(12, L"other"), E_FAIL);
  EXPECT_EQ(server->Reserved1(), E_NOTIMPL);
  server->Release();
  // Release waited for the server's end: its console is closed.
  char c = 0;
  // recv returning 0 means the server's end of the console has closed.
  EXPECT_EQ(::recv(console_, &c, 1, 0), 0);
  SetProcessSessionId(1);
}

TEST_F(LocalServerTest, BindingFailures) {
  struct Case {
    const char* name;
    const char* registration;  // nullptr: none
    bool accept;
    const wchar_t* moniker;
    HRESULT expected;
    bool prompted;
  };
  const Case cases[] = {
      {"declined", "", false, kMoniker, HRESULT_ERROR_CANCELLED, true},
      {"not registered", nullptr, true, kMoniker, REGDB_E_CLASSNOTREG, false},
      {"not a moniker", "", true, L"Elevation:Administrator!new:411936B3", MK_E_SYNTAX, false},
      {"server ends before serving", "--die-at-start", true, kMoniker, CO_E_SERVER_EXEC_FAILURE,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no registration, so "not registered" finds none.
    RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID");
    if (c.registration != nullptr) Register(c.registration);
    accept_ = c.accept;
    prompts_.clear();
    // server starts as a non-null value so the check can see that a failed Bind sets it to null.
    IElevatedServer* server = reinterpret_cast<IElevatedServer*>(&options_);
    EXPECT_EQ(Bind(&server, c.moniker), c.expected);
    EXPECT_EQ(server, nullptr);
    // Only a well-formed moniker whose class is registered reaches the prompt.
    EXPECT_EQ(prompts_.size(), c.prompted ? 1u : 0u);
  }
}

// A server that starts but never says it is ready is given up on, as activation gives up on a
// server that never registers, and ended.
TEST_F(LocalServerTest, AServerThatNeverGetsReadyIsGivenUpOn) {
  Register("--never-ready");
  SetLocalServerStartTimeout(std::chrono::milliseconds(300));
  IElevatedServer* server = nullptr;
  EXPECT_EQ(Bind(&server), CO_E_SERVER_EXEC_FAILURE);
  EXPECT_EQ(server, nullptr);
  // Puts the timeout back to 0 for the tests that follow.
  SetLocalServerStartTimeout(std::chrono::milliseconds(0));
  // Its console closed with it.
  EXPECT_EQ(ConsoleLine(), "session=1 root=" + root_.string());
  char c = 0;
  EXPECT_EQ(::recv(console_, &c, 1, 0), 0);
}

TEST_F(LocalServerTest, ACallToAServerThatDiesFailsInsteadOfHanging) {
  Register("--die-in-call");
  IElevatedServer* server = nullptr;
  ASSERT_EQ(Bind(&server), S_OK);
  // The server process exits inside StartServer, and the client gets RPC_E_DISCONNECTED.
  EXPECT_EQ(server->StartServer(10, L"open"), RPC_E_DISCONNECTED);
  server->Release();
}

TEST_F(LocalServerTest, BindingNeedsComAndBindOptionsForALocalServer) {
  Register("");
  IElevatedServer* server = nullptr;
  // A BIND_OPTS size smaller than BIND_OPTS3 is refused with E_INVALIDARG before any prompt.
  options_.cbStruct = 24;
  EXPECT_EQ(Bind(&server), E_INVALIDARG);
  options_.cbStruct = BIND_OPTS3_SIZE;
  HRESULT elsewhere = S_OK;
  // The new thread never called CoInitializeEx, so Bind fails there; neither failure prompts.
  std::thread([&] { elsewhere = Bind(&server); }).join();
  EXPECT_EQ(elsewhere, CO_E_NOTINITIALIZED);
  EXPECT_TRUE(prompts_.empty());
}

// The count is of threads, not of calls: it drops only at the final CoUninitialize, and the mode
// set by the first call cannot be changed.
TEST(ComTest, InitialisationIsCountedPerThreadAndKeepsItsMode) {
  int before = CoInitializedThreads();
  std::thread([&] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoInitializedThreads(), before + 1);
    CoUninitialize();
    EXPECT_EQ(CoInitializedThreads(), before + 1);
    CoUninitialize();
    EXPECT_EQ(CoInitializedThreads(), before);
  }).join();
}

TEST(ComTest, ClassIdsInRegistryForm) {
  const GUID id = {0x411936B3, 0x8E0B, 0x4613, {0xB3, 0xFB, 0x13, 0x19, 0x2E, 0x74, 0x84, 0x76}};
  wchar_t text[39];
  // 38 characters plus the terminator need 39, so 38 fails with 0 and 39 returns 39.
  EXPECT_EQ(StringFromGUID2(id, text, 38), 0);
  ASSERT_EQ(StringFromGUID2(id, text, 39), 39);
  EXPECT_STREQ(text, L"{411936B3-8E0B-4613-B3FB-13192E748476}");
  GUID back;
  // Lower-case hex is accepted.
  EXPECT_TRUE(GUIDFromString("{411936b3-8e0b-4613-b3fb-13192e748476}", &back));
  EXPECT_EQ(back, id);
  // The rejected strings are one without braces, one with a non-hex digit, and one with a dash out
  // of place.
  for (const char* bad :
       {"411936B3-8E0B-4613-B3FB-13192E748476", "{411936B3-8E0B-4613-B3FB-13192E74847G}",
        "{411936B38-E0B-4613-B3FB-13192E748476}"}) {
    EXPECT_FALSE(GUIDFromString(bad, &back)) << bad;
  }
}

}  // namespace
