// The modal run of the module's dialogs: how a run ends (the user, a handler's error, an
// interruption of the thread, the suite's logoff), the per-thread counters of nested runs, and the
// interrupter racing the window's own thread. Built for ThreadSanitizer.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <thread>

#include "infzr2/framework.h"
#include "infzr2/mt.h"
#include "module/infra.h"
#include "run/errors.h"
#include "run/modal_dialog.h"
#include "run/modal_loop_recurse_control.h"
#include "win32/window.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

using Action = std::function<void(win32::HWND)>;

constexpr win32::UINT kFail = win32::WM_USER + 1;    // the handler raises an Error
constexpr win32::UINT kNested = win32::WM_USER + 2;  // the handler runs the test's nested step
constexpr win32::UINT kEnd = win32::WM_USER + 3;     // the handler ends the run with result 1

// The framework linked in, as the host that runs the module has it.
FacePtr<Mt::CurrentThreadService> ThreadService() {
  return FacePtr<Mt::CurrentThreadService>(static_cast<Mt::CurrentThreadService*>(
      Object_CreateObject_2_zr2(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread")));
}

std::vector<int> Counters() {
  auto service = ThreadService();
  FacePtr<ModalLoopRecurseControl::Tls> tls = ModalLoopRecurseControl::Find(*service.get());
  if (!tls) return {};
  return {tls->Counters().begin(), tls->Counters().end()};
}

// A modal dialog whose loop takes the test's actions, one each time it finds no message.
class ScriptedDialog final : public finger::ModalDialog {
 public:
  explicit ScriptedDialog(std::deque<Action> actions) : actions_(std::move(actions)) {}

  std::function<void(win32::HWND)> nested;  // what kNested does
  win32::HWND window = 0;

 private:
  void PrepareModal(win32::HWND) override {}
  void ForgetModal() override {}

  win32::INT_PTR RunPlatformModal() override {
    window = win32::CreateWindowEx(0, "frame", "scripted", win32::WS_POPUP, 0, 0, 100, 100, 0, 0);
    win32::SetWindowProc(window,
                         [this](win32::HWND w, win32::UINT m, win32::WPARAM wp, win32::LPARAM lp) {
                           return WrapMessage(w, m, [&] { return Handle(w, m, wp, lp); });
                         });
    SetWindow(window);
    while (win32::IsWindow(window)) {
      win32::MSG message;
      if (win32::PeekMessage(&message)) {
        win32::DispatchMessage(message);
      } else if (actions_.empty()) {
        win32::DestroyWindow(window);
      } else {
        Action next = std::move(actions_.front());
        actions_.pop_front();
        next(window);
      }
    }
    return result_;
  }

  win32::LRESULT Handle(win32::HWND w, win32::UINT m, win32::WPARAM wp, win32::LPARAM lp) {
    switch (m) {
      case kFail:
        throw Error(0x80004005u, L"the handler failed");
      case kNested:
        nested(w);
        return 0;
      case kEnd:
        result_ = 1;
        win32::DestroyWindow(w);
        return 0;
      default:
        return win32::DefWindowProc(w, m, wp, lp);
    }
  }

  std::deque<Action> actions_;
  win32::INT_PTR result_ = 0;
};

void Post(win32::HWND window, win32::UINT message) { win32::PostMessage(window, message, 0, 0); }

TEST(ModalRun, HowARunEnds) {
  const win32::UINT logoff = win32::RegisterWindowMessage("VSHome::LogoffMessage");
  struct Case {
    const char* name;
    Action action;
    win32::INT_PTR result;
    std::uint32_t error;  // 0: none raised
  };
  const Case cases[] = {
      {"the user ends it", [](win32::HWND w) { Post(w, kEnd); }, 1, 0},
      {"a handler fails", [](win32::HWND w) { Post(w, kFail); }, 0, 0x80004005u},
      {"the thread is interrupted",
       [](win32::HWND) { ThreadService()->GetCurrentThread()->Interrupt(); }, 0,
       finger::kModalRunInterrupted},
      {"the suite logs off",
       [logoff](win32::HWND) { win32::PostMessage(win32::HWND_BROADCAST, logoff, 0, 0); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialog dialog({c.action, [](win32::HWND) { ADD_FAILURE() << "the run went on"; }});
    std::uint32_t raised = 0;
    win32::INT_PTR result = -1;
    try {
      result = dialog.DoModal(0);
    } catch (const Error& error) {
      raised = error.Layers().front().code;
    }
    EXPECT_EQ(raised, c.error);
    if (c.error == 0) {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_FALSE(win32::IsWindow(dialog.window));
    EXPECT_FALSE(ThreadService()->GetCurrentThread()->IsInterrupted());
    EXPECT_TRUE(Counters().empty());
  }
}

// What escapes the platform's loop without passing the wrapper still ends the level, the window
// and the thread's interruption.
TEST(ModalRun, AFailureOutOfTheLoopLeavesNothingBehind) {
  ScriptedDialog dialog({[](win32::HWND) {
    ThreadService()->GetCurrentThread()->Interrupt();
    throw std::runtime_error("out of the loop");
  }});
  EXPECT_THROW(dialog.DoModal(0), std::runtime_error);
  EXPECT_TRUE(Counters().empty());
  EXPECT_FALSE(ThreadService()->GetCurrentThread()->IsInterrupted());
  win32::DestroyWindow(dialog.window);
}

// An interruption noticed while one of the dialog's own handlers is still running waits for that
// handler: the window lives on until the outermost message returns.
TEST(ModalRun, AnInterruptionInsideAHandlerWaitsForTheOutermostMessage) {
  ScriptedDialog dialog({[](win32::HWND w) { Post(w, kNested); }});
  bool aliveAfterInner = false;
  std::vector<int> countersInside;
  dialog.nested = [&](win32::HWND w) {
    ThreadService()->GetCurrentThread()->Interrupt();
    win32::SendMessage(w, win32::WM_NULL, 0, 0);
    aliveAfterInner = win32::IsWindow(w) != 0;
    countersInside = Counters();
  };
  std::uint32_t raised = 0;
  try {
    dialog.DoModal(0);
  } catch (const Error& error) {
    raised = error.Layers().front().code;
  }
  EXPECT_EQ(raised, finger::kModalRunInterrupted);
  EXPECT_TRUE(aliveAfterInner);
  EXPECT_EQ(countersInside, std::vector<int>{1});
}

// Each run of the thread has its own counter; the thread property goes with the last run.
TEST(ModalRun, NestedRunsPushAndPopTheirOwnCounters) {
  std::vector<int> outerBefore, innerInside, outerAfter;
  bool propertyAfterInner = false;
  ScriptedDialog inner({[&](win32::HWND) { innerInside = Counters(); }});
  ScriptedDialog outer({[&](win32::HWND) { outerBefore = Counters(); },
                        [&](win32::HWND) {
                          inner.DoModal(0);
                          outerAfter = Counters();
                          propertyAfterInner = static_cast<bool>(
                              ThreadService()->GetProperty(L"TID_ModalLoopRecurseControl"));
                        }});
  outer.DoModal(0);
  EXPECT_EQ(outerBefore, std::vector<int>{0});
  EXPECT_EQ(innerInside, (std::vector<int>{0, 0}));
  EXPECT_EQ(outerAfter, std::vector<int>{0});
  EXPECT_TRUE(propertyAfterInner);
  EXPECT_FALSE(ThreadService()->GetProperty(L"TID_ModalLoopRecurseControl"));
}

// The framework calls the interrupter on the interrupting threads while the window's own thread
// makes and destroys windows and hands them to it.
TEST(ModalWindowInterrupter, InterruptsRaceTheWindowsThread) {
  auto service = ThreadService();
  FacePtr<finger::ModalWindowInterrupter> interrupter(finger::ModalWindowInterrupter::New());
  FacePtr<BaseFace> registration = service->RegisterInterrupter(interrupter.get());
  FacePtr<Mt::Thread> self = service->GetCurrentThread();
  std::atomic<bool> done{false};
  std::vector<std::thread> interrupting;
  for (int t = 0; t < 3; ++t) {
    interrupting.emplace_back([&] {
      while (!done) self->Interrupt();
    });
  }
  for (int round = 0; round < 300; ++round) {
    win32::HWND window = win32::CreateWindowEx(0, "frame", "", win32::WS_POPUP, 0, 0, 10, 10, 0, 0);
    interrupter->SetWindow(window);
    win32::MSG message;
    while (win32::PeekMessage(&message)) EXPECT_EQ(message.message, win32::WM_NULL);
    interrupter->SetWindow(0);
    win32::DestroyWindow(window);
  }
  done = true;
  for (std::thread& thread : interrupting) thread.join();
  service->ClearInterruption();
  win32::MSG message;
  EXPECT_FALSE(win32::PeekMessage(&message)) << "a message for a window that is gone";
}

}  // namespace
