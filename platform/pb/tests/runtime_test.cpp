/*
 * Tests pb::Runtime's window lifecycle. Windows are opened by registered class name, and posted
 * callbacks wait until pump. A close waits for pump, which then runs the close event, the destroy
 * step and the on_closed notice. open_modal waits inside a ui modal loop; the tests replace that
 * loop with a handler that plays the user on the current modal window. Because Runtime is a
 * singleton, the fixture resets it before and after each test.
 */
#include "pb/runtime.h"

#include <gtest/gtest.h>

#include "ui/modal_loop.h"

namespace {

struct Probe : pb::Window {
  Probe() : pb::Window("w_probe") {}
  void open() override {
    log->push_back("open");
    // Posting from open shows that posted work runs only on pump, and that it is dropped if the
    // window closes first.
    post([this] { log->push_back("posted"); });
    if (close_in_open) close();
  }
  void close_event() override { log->push_back("close"); }
  void destroy() override { log->push_back("destroy"); }
  // Static, because instances come from the registered factory. SetUp points it at the fixture's
  // log.
  static inline std::vector<std::string>* log;
  static inline bool close_in_open = false;
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::log = &log;
    pb::Runtime::instance().reset();
    pb::Runtime::instance().register_class("w_probe", [] { return std::make_unique<Probe>(); });
    pb::Runtime::instance().on_closed = [this](const pb::Window& w) {
      // The result is appended as "=value" only when the window closed with one.
      log.push_back("closed " + w.name() + (w.result() ? "=" + *w.result() : ""));
    };
  }
  void TearDown() override {
    Probe::close_in_open = false;
    pb::Runtime::instance().reset();
  }
  std::vector<std::string> log;
};

TEST_F(RuntimeTest, PostedEventsRunAfterTheScriptAndNotAfterClosing) {
  auto& rt = pb::Runtime::instance();
  pb::Window& w = rt.open("w_probe");
  EXPECT_EQ(log, std::vector<std::string>{"open"});
  rt.pump();
  EXPECT_EQ(log.back(), "posted");
  w.close_with_return("r");
  // close_with_return only queues the close. This pump runs close_event, then destroy, then
  // on_closed with "r".
  rt.pump();
  EXPECT_EQ(log,
            (std::vector<std::string>{"open", "posted", "close", "destroy", "closed w_probe=r"}));
  EXPECT_EQ(rt.find_open("w_probe"), nullptr);

  log.clear();
  Probe::close_in_open = true;
  rt.open("w_probe");
  rt.pump();
  // When the window closes inside open, the posted callback never runs and no result is reported.
  EXPECT_EQ(log, (std::vector<std::string>{"open", "close", "destroy", "closed w_probe"}));
}

struct Dialog : pb::Window {
  Dialog() : pb::Window("w_dialog", pb::WindowType::Response) {}
  void open() override {
    // A non-empty parm makes the dialog close itself during open, before any modal loop starts.
    if (!parm().empty()) close_with_return(parm());
  }
};

// A window whose script opens the dialog and goes on after it, even when the user's actions in the
// dialog closed this window too.
struct Opener : pb::Window {
  Opener() : pb::Window("w_opener") {}
  ~Opener() override { ++destroyed; }
  // picked holds whatever open_modal returns, so the test can read it after the loop ends.
  void pick() { picked = pb::Runtime::instance().open_modal("w_dialog"); }
  std::optional<std::string> picked;
  static inline int destroyed = 0;
};

TEST_F(RuntimeTest, ModalWindowsKeepTheirOpenerWaitingUntilTheyClose) {
  auto& rt = pb::Runtime::instance();
  rt.register_class("w_dialog", [] { return std::make_unique<Dialog>(); });
  struct Case {
    const char* name;
    const char* parm;                       // non-empty: the dialog closes in its open event
    std::function<void(pb::Window&)> user;  // what the user does in the dialog
    std::optional<std::string> result;
    int loops;
  } cases[] = {
      {"closes with a result", "", [](pb::Window& w) { w.close_with_return("101"); }, "101", 1},
      {"closed without a result", "", [](pb::Window& w) { w.close(); }, std::nullopt, 1},
      {"closes itself in open", "102", nullptr, "102", 0},
      {"no user action left", "", [](pb::Window&) {}, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int loops = 0;
    // The handler replaces the UI loop: it counts its runs and acts as the user. A dialog that
    // closed in open never reaches the loop, which is why that case has a null user and 0 loops.
    ui::set_modal_loop_handler([&](const std::function<bool()>&) {
      ++loops;
      ASSERT_NE(rt.modal_window(), nullptr);
      c.user(*rt.modal_window());
    });
    EXPECT_EQ(rt.open_modal("w_dialog", c.parm), c.result);
    EXPECT_EQ(loops, c.loops);
    rt.pump();
  }
  ui::set_modal_loop_handler(nullptr);
  EXPECT_EQ(rt.open_modal("w_dialog"), std::nullopt) << "without a handler nobody can answer";
  // Without a handler, open_modal returns nullopt at once and the dialog is left open as the modal
  // window.
  EXPECT_NE(rt.modal_window(), nullptr);
}

TEST_F(RuntimeTest, AnOpenerClosedDuringTheModalLoopLivesUntilItsScriptEnds) {
  auto& rt = pb::Runtime::instance();
  rt.register_class("w_dialog", [] { return std::make_unique<Dialog>(); });
  rt.register_class("w_opener", [] { return std::make_unique<Opener>(); });
  auto& opener = static_cast<Opener&>(rt.open("w_opener"));
  Opener::destroyed = 0;
  ui::set_modal_loop_handler([&](const std::function<bool()>&) {
    rt.modal_window()->close_with_return("103");
    // The opener is closed and pumped while pick is still running on it, so its destruction must
    // wait. The pump after pick returns destroys it.
    opener.close();
    rt.pump();
    EXPECT_EQ(Opener::destroyed, 0);
  });
  opener.pick();
  ui::set_modal_loop_handler(nullptr);
  EXPECT_EQ(opener.picked, "103");
  rt.pump();
  EXPECT_EQ(Opener::destroyed, 1);
}

TEST_F(RuntimeTest, UnknownNamesAreErrors) {
  auto& rt = pb::Runtime::instance();
  EXPECT_THROW(rt.open("w_none"), std::invalid_argument);
  EXPECT_THROW(rt.global("gs_none"), std::out_of_range);
  EXPECT_THROW(rt.call("f_none"), std::out_of_range);
  // Each lookup kind fails with its own exception type: a window class, a global, a function, and
  // a library file.
  EXPECT_THROW(rt.load_library("/nonexistent/liboptdesk.so"), std::runtime_error);
}

}  // namespace
