#pragma once
// A suite session in this process: the suite's objects served by ProgID over an in-memory store,
// the host's property string and login object stored for this process, every traced call and
// message box recorded, and the component's module state cleared between tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MMTS.h"
#include "MParse.h"
#include "Publics.h"
#include "SysObjects.h"
#include "com/error.h"
#include "com/forms/form.h"
#include "database.h"
#include "suite.h"
#include "ui/message_box.h"
#include "win32/registry.h"

namespace ledger::testing {

class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::filesystem::temp_directory_path() / ("ledger-tests-" + std::to_string(getpid()));
    win32::RegSetRoot(root_);
    suite::RegisterSuiteClasses();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

  void SetUp() override {
    suite::Suite& s = suite::Suite::Get();
    s.Reset();
    s.trace = [this](const std::string& line) { log_.push_back(line); };
    s.shared_properties[{getpid(), "ZRLogin"}] = com::Variant(suite::MakeLoginObject());
    SetProps("Language=CHS;SUBID=GL;R7Version=STD;");
    MParse::ResetState();
    MMTS::ResetState();
    Publics::ResetState();
    SysObjects::ResetObjects();
    ui::set_message_box_handler([this](const ui::MessageBoxRequest& r) {
      log_.push_back("box " + r.title + ": " + r.text);
      if (r.buttons == ui::Buttons::Ok || answers_.empty()) return ui::Answer::Ok;
      ui::Answer a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  void TearDown() override {
    suite::Suite::Get().trace = nullptr;
    ui::set_message_box_handler(nullptr);
    com::SetModalDriver(nullptr);
  }

  void SetProps(const std::string& props) {
    suite::Suite::Get().shared_properties[{getpid(), "PropsString"}] = com::Variant(props);
  }
  void Seed(const std::string& category, const std::string& key, const std::string& value) {
    suite::Suite::Get().db().Exec(
        "INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES (?1, ?2, ?3)",
        {category, key, value});
  }
  // The recorded lines that start with prefix.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log_)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  static inline std::filesystem::path root_;
  std::vector<std::string> log_;
  std::deque<ui::Answer> answers_;
};

}  // namespace ledger::testing
