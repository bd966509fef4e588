#include <gtest/gtest.h>

#include "pb/runtime.h"

namespace {

struct Probe : pb::Window {
  Probe() : pb::Window("w_probe") {}
  void open() override {
    log->push_back("open");
    post([this] { log->push_back("posted"); });
    if (close_in_open) close();
  }
  void close_event() override { log->push_back("close"); }
  void destroy() override { log->push_back("destroy"); }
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
  rt.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"open", "posted", "close", "destroy", "closed w_probe=r"}));
  EXPECT_EQ(rt.find_open("w_probe"), nullptr);

  log.clear();
  Probe::close_in_open = true;
  rt.open("w_probe");
  rt.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"open", "close", "destroy", "closed w_probe"}));
}

TEST_F(RuntimeTest, UnknownNamesAreErrors) {
  auto& rt = pb::Runtime::instance();
  EXPECT_THROW(rt.open("w_none"), std::invalid_argument);
  EXPECT_THROW(rt.global("gs_none"), std::out_of_range);
  EXPECT_THROW(rt.call("f_none"), std::out_of_range);
  EXPECT_THROW(rt.load_library("/nonexistent/liboptdesk.so"), std::runtime_error);
}

}  // namespace
