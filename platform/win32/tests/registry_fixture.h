#pragma once
// Gives each test a registry of its own in a fresh temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "win32/registry.h"

namespace win32::test {

class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("optdesk-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
             info->name());
    std::filesystem::remove_all(root_);
    previous_ = RegGetRoot();
    RegSetRoot(root_);
  }
  void TearDown() override {
    RegSetRoot(previous_);
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace win32::test
