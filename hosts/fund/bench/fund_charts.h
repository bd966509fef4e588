#pragma once
// The charts of accounts the fund benchmarks run on, built through sqlca.
#include <stdexcept>
#include <string>

#include "fund_bench_host.h"

namespace fundcharts {

inline constexpr int kAccounts = 20000;
inline constexpr int kWideChildren = 2000;
inline constexpr const char* kWide = "1001";

// Account 1001 has 2,000 sub-accounts, every tenth of them with one of its own; the rest of the
// chart is first-level accounts of the five classes with 4-2 sub-accounts below them.
inline void build_wide_chart() {
  int count = 0;
  fundbench::add_account(kWide, "1", 0);
  ++count;
  for (int i = 1; i <= kWideChildren; ++i) {
    const std::string code = fundbench::code(kWide, i, 4);
    fundbench::add_account(code, kWide, i % 10 == 0 ? 0 : 1);
    ++count;
    if (i % 10 == 0) {
      fundbench::add_account(code + "01", code, 1);
      ++count;
    }
  }
  for (int cls = 1; cls <= 5 && count < kAccounts; ++cls) {
    for (int first = 2; first <= 99 && count < kAccounts; ++first) {
      const std::string code = fundbench::code(std::to_string(cls) + "0", first, 2);
      fundbench::add_account(code, std::to_string(cls), 0);
      ++count;
      for (int sub = 1; sub <= 40 && count < kAccounts; ++sub) {
        fundbench::add_account(fundbench::code(code, sub, 2), code, 1);
        ++count;
      }
    }
  }
  if (count != kAccounts)
    throw std::logic_error("chart has " + std::to_string(count) + " accounts");
  pb::sqlca().commit();
}

inline constexpr int kFirstLevel = 100, kSecondLevel = 10, kWithThirdLevel = 390, kThirdLevel = 10;

// 100 first-level accounts with 10 sub-accounts each, 390 of those with 10 leaves of their own:
// 5,000 accounts, 490 of them non-leaf.
inline void build_books_chart() {
  int count = 0, with_third = 0;
  for (int first = 1; first <= kFirstLevel; ++first) {
    const std::string cls = std::to_string((first - 1) / 20 + 1);
    const std::string code = fundbench::code(cls + "0", (first - 1) % 20 + 1, 2);
    fundbench::add_account(code, cls, 0);
    ++count;
    for (int second = 1; second <= kSecondLevel; ++second) {
      const std::string sub = fundbench::code(code, second, 2);
      bool parent = with_third < kWithThirdLevel;
      fundbench::add_account(sub, code, parent ? 0 : 1);
      ++count;
      if (!parent) continue;
      ++with_third;
      for (int third = 1; third <= kThirdLevel; ++third) {
        fundbench::add_account(fundbench::code(sub, third, 2), sub, 1);
        ++count;
      }
    }
  }
  if (count != 5000) throw std::logic_error("chart has " + std::to_string(count) + " accounts");
  pb::sqlca().commit();
}

}  // namespace fundcharts
