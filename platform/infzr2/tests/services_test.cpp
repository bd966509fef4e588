// The framework's message boxes and help, and remote clients by class id.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "framework_api.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "infzr2/mt.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  // The services are set globally, and the lambdas capture a test's locals. Clearing both after
  // each test keeps a later test from calling into a finished one's stack.
  void TearDown() override {
    infzr2::SetMessageBoxService({});
    infzr2::SetBackChannelHelpViewer({});
  }
};

TEST_F(ServicesTest, MessageBoxGoesToTheHostsServiceAndAnswersItsButton) {
  std::vector<std::wstring> shown;
  // The service gets parent, text, caption and flags. It records them in that order and answers 6,
  // which MessageBox must pass back unchanged.
  infzr2::SetMessageBoxService([&](std::uint32_t parent, const BaseString& text,
                                   const BaseString& caption, std::uint32_t flags) {
    shown.push_back(std::to_wstring(parent) + L"|" + caption + L"|" + text + L"|" +
                    std::to_wstring(flags));
    return 6;
  });
  auto dialogs = Create<Gui::CommonDialogs>(L"CID_Gui::CommonDialogs", L"IID_Gui::CommonDialogs");
  EXPECT_EQ(dialogs->MessageBox(7, L"Restart now?", L"Reboot", 0x24), 6);
  Error error(0xE7210001, L"it failed");
  // ShowError uses the same service, with caption Error, flags 16 and the error's formatted text,
  // as the second recorded entry shows.
  dialogs->ShowError(7, error);
  EXPECT_EQ(shown,
            (std::vector<std::wstring>{L"7|Reboot|Restart now?|36", L"7|Error|it failed|16"}));
}

TEST_F(ServicesTest, MessageBoxWithoutAServiceRaises) {
  auto dialogs = Create<Gui::CommonDialogs>(L"CID_Gui::CommonDialogs", L"IID_Gui::CommonDialogs");
  // With no service set, MessageBox raises instead of returning a button.
  EXPECT_THROW(dialogs->MessageBox(0, L"text", L"caption", 0x24), Error);
}

TEST_F(ServicesTest, HelpThroughTheBackChannel) {
  const wchar_t* kClient =
      L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_BACK|)CID_Gui::ShowHelp";
  // Until a help viewer is set, creating the back-channel client itself raises.
  EXPECT_THROW(Create<Gui::ShowHelp>(kClient, L"IID_Gui::ShowHelp"), Error);
  std::wstring seen;
  infzr2::SetBackChannelHelpViewer(
      [&](const BaseString& book, const BaseString& topic) { seen = book + L"/" + topic; });
  // The book argument is empty, so the viewer is called with an empty book and sees only a slash
  // before the topic.
  Create<Gui::ShowHelp>(kClient, L"IID_Gui::ShowHelp")->ShowTopic(0, L"", 0, L"settingsXP.html", 0);
  EXPECT_EQ(seen, L"/settingsXP.html");
}

TEST_F(ServicesTest, RemoteClientsWithoutAServerOrMalformedRaise) {
  // A viewer is set, so each failure below comes from the class id alone. The cases are a local
  // server that is not running, a back-channel class other than help, and a string cut off.
  infzr2::SetBackChannelHelpViewer([](const BaseString&, const BaseString&) {});
  for (const wchar_t* classId : {
           L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|SystemSettingsServer)CID_Gui::"
           L"Settings::System",
           L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_BACK|)CID_Other",
           L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_BACK",
           L"Object::Remote::CLIENT|(",
       }) {
    SCOPED_TRACE(testing::Message() << classId);
    EXPECT_THROW(Create<BaseFace>(classId, L"IID_BaseFace"), Error);
  }
}

}  // namespace

namespace {

// The loop a thread runs while it waits for another: race the message queue against the other
// thread's end, answer what arrives, leave when the other thread is done.
TEST(MessageQueueTest, AnotherThreadsSendIsAnsweredWhileTheOwnerWaits) {
  // The window belongs to this thread. Its procedure records each message and answers WM_CLOSE
  // with 42, which SendMessage returns to the other thread.
  win32::HWND window = win32::CreateWindowEx(0, "frame", "", win32::WS_POPUP, 0, 0, 10, 10, 0, 0);
  std::vector<win32::UINT> seen;
  win32::SetWindowProc(
      window,
      [&seen](win32::HWND, win32::UINT message, win32::WPARAM, win32::LPARAM) -> win32::LRESULT {
        seen.push_back(message);
        return message == win32::WM_CLOSE ? 42 : 0;
      });
  auto done = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker", L"IID_BaseFace");
  win32::LRESULT answered = 0;
  // The other thread posts, then sends. SendMessage blocks until this thread handles WM_CLOSE, so
  // the loop below must keep dispatching until done is set, or neither thread would go on.
  std::thread other([&] {
    win32::PostMessage(window, win32::WM_USER, 0, 0);
    answered = win32::SendMessage(window, win32::WM_CLOSE, 0, 0);  // waits for the owner
    done->Set();
  });
  auto queue = Create<Gui::MessageQueue>(L"CID_Gui::MessageQueue", L"IID_Gui::MessageQueue");
  while (true) {
    // A new multi-blocker each round races the queue against done. If done is the first finished
    // member the loop ends; otherwise every waiting message is fetched and dispatched before
    // racing again.
    auto race = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
    race->Add(queue.get());
    race->Add(done.get());
    race->Run();
    std::vector<FacePtr<Mt::Blocker>> finished;
    race->GetFinished(&finished);
    if (!finished.empty() && finished[0].get() == static_cast<Mt::Blocker*>(done.get())) break;
    win32::MSG message;
    while (queue->FetchMessage(&message)) win32::DispatchMessage(message);
  }
  other.join();
  EXPECT_EQ(answered, 42);
  // A sent message is answered before posted ones that wait with it, so the order depends on
  // timing.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<win32::UINT>{win32::WM_CLOSE, win32::WM_USER}));
  win32::DestroyWindow(window);
}

}  // namespace
