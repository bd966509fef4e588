// The elevator: the endpoint it names, and what is left once it has gone.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

#include "elevation/com_elevator_impl.h"
#include "elevation/com_support_initializer.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/mt.h"
#include "module/infra.h"
#include "module/module_lock.h"
#include "registry_fixture.h"
#include "win32/com.h"
#include "win32/kernel.h"

namespace {

constexpr const char* kRegistration =
    "CLSID\\{411936B3-8E0B-4613-B3FB-13192E748476}\\LocalServer32";

// Fixture that captures what the elevator would show or ask. Message box texts are collected
// instead of shown, and each elevation prompt is counted and answered with accept_.
class ElevatorTest : public win32::test::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // Every box is answered with 1 and its text is kept in boxes_, so a case can check that no
    // start failure reached the user.
    infzr2::SetMessageBoxService(
        [this](std::uint32_t, const BaseString& text, const BaseString&, std::uint32_t) {
          boxes_.push_back(text);
          return 1;
        });
    win32::SetElevationPrompt([this](const std::string&, win32::HWND) {
      ++prompts_;
      return accept_;
    });
  }
  // Empty callbacks remove both hooks, and the session id goes back to 1 and readable, so the next
  // test starts from the values the cases change.
  void TearDown() override {
    win32::SetElevationPrompt({});
    infzr2::SetMessageBoxService({});
    win32::SetProcessSessionId(1);
    win32::SetProcessSessionIdReadable(true);
    RegistryFixture::TearDown();
  }

  std::vector<BaseString> boxes_;
  int prompts_ = 0;
  bool accept_ = true;
};

TEST_F(ElevatorTest, NamesTheEndpointOnlyWhenTheServerOpenedIt) {
  // The expected name is the base name, plus "::" and the session id as eight upper-case hex
  // digits when perSession is set. For example, session 0x2A gives
  // "SystemSettingsServer::0000002A" and an unreadable session gives 00000000. A case that is
  // declined or whose server never serves expects an empty name.
  struct Case {
    const char* what;
    const char* server;  // arguments of the registered test server; nullptr: none registered
    bool accept;
    std::optional<win32::DWORD> session;  // nullopt: it cannot be read
    bool perSession;
    const wchar_t* name;
    int prompts;
  };
  const Case cases[] = {
      {"session 1", "--any", true, 1, true, L"SystemSettingsServer::00000001", 1},
      {"session 0x2A", "--any", true, 0x2A, true, L"SystemSettingsServer::0000002A", 1},
      {"unreadable session", "--any", true, std::nullopt, true, L"SystemSettingsServer::00000000",
       1},
      {"not per session", "--any", true, 1, false, L"SystemSettingsServer", 1},
      {"declined", "--any", false, 1, true, L"", 1},
      {"no server", nullptr, true, 1, true, L"", 0},
      {"start refused", "", true, 1, true, L"", 1},
      {"server ends at once", "--die-at-start", true, 1, true, L"", 1},
      {"server dies in the call", "--die-in-call", true, 1, true, L"", 1},
  };
  // Baseline number of threads with COM initialised. Each case compares against it to show that
  // the elevator's worker gave COM back.
  const int comThreads = win32::CoInitializedThreads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole CLSID tree is deleted first so that one case's registration cannot leak into the
    // next.
    win32::RegDeleteTree(win32::HKEY_CLASSES_ROOT, "CLSID");
    if (c.server != nullptr) {
      // Adjacent literals join the quoted test-server path with a space. The case's arguments
      // follow.
      std::string line = "\"" WIN32_LOCAL_SERVER "\" " + std::string(c.server);
      ASSERT_EQ(win32::RegSetString(win32::HKEY_CLASSES_ROOT, kRegistration, "", line),
                win32::ERROR_SUCCESS);
    }
    accept_ = c.accept;
    prompts_ = 0;
    win32::SetProcessSessionIdReadable(c.session.has_value());
    if (c.session) win32::SetProcessSessionId(*c.session);
    {
      // The inner scope makes the FacePtr release the elevator at the closing brace, so the checks
      // after it see what remains once it is gone.
      FacePtr<SystemVista::ComElevatorImpl> elevator(
          SystemVista::ComElevatorImpl::New(BaseString(L"SystemSettingsServer"), c.perSession));
      EXPECT_EQ(elevator->GetEndpointName(), c.name);
      EXPECT_FALSE(finger::TheModuleLock().IsFree());
    }
    // Only the "no server" case expects no prompt at all.
    EXPECT_EQ(prompts_, c.prompts);
    // Failures to start the server are not the user's to see.
    EXPECT_TRUE(boxes_.empty());
    // The worker has ended: COM is uninitialised on it and nothing of the module is left.
    EXPECT_EQ(win32::CoInitializedThreads(), comThreads);
    EXPECT_TRUE(finger::TheModuleLock().IsFree());
  }
}

// Minimal runnable for the thread service. Release only lowers a counter and never destroys,
// because the runner lives on the test's stack. QueryFace answers every id with itself.
class Runner final : public Mt::Runnable {
 public:
  explicit Runner(std::function<void()> action) : action_(std::move(action)) {}
  // The comma expression increments first and then yields true.
  bool AddRef() override { return ++count_, true; }
  BaseFace* QueryFace(const wchar_t*) override { return AddRef() ? this : nullptr; }
  std::uint64_t GetIdentity() override { return 0; }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override { --count_; }
  void DetachWeakReference(WeakReference*) override {}
  void Prepare() override {}
  void Run() override { action_(); }

 private:
  std::function<void()> action_;
  std::atomic<int> count_{1};
};

TEST(ComSupportInitializer, COMLastsUntilTheThreadEndsAndASecondInitializerLeavesNothing) {
  const int comThreads = win32::CoInitializedThreads();
  std::atomic<int> during{0};
  std::atomic<bool> wrongMode{false};
  // The body initialises COM twice in multithreaded mode and then asks for apartment mode, which
  // is expected to throw with the checked code. The count is read while the thread still runs.
  Runner runner([&] {
    ComSupport::InitializeThread(win32::COINIT_MULTITHREADED);
    ComSupport::InitializeThread(win32::COINIT_MULTITHREADED);
    try {
      ComSupport::InitializeThread(win32::COINIT_APARTMENTTHREADED);
    } catch (const Error& error) {
      wrongMode = error.Format().find(L"coinit(2) err 80010106") != BaseString::npos;
    }
    during = win32::CoInitializedThreads();
  });
  auto threads = finger::infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                                       L"IID_Mt::CurrentThread");
  FacePtr<Mt::Thread> thread = threads->StartThread(&runner);
  // Waits on the end blocker so that the counts below are read only after the body has finished.
  thread->GetEndBlocker()->Run();
  thread->Stop(0);
  // Two successful initialisations on the same thread add one thread to the count, not two.
  EXPECT_EQ(during, comThreads + 1);
  EXPECT_TRUE(wrongMode);
  EXPECT_EQ(win32::CoInitializedThreads(), comThreads);
  EXPECT_TRUE(finger::TheModuleLock().IsFree());
}

}  // namespace
