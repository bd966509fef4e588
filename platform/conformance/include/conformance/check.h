#pragma once
// A test framework small enough to build unchanged with the host compiler and with mingw-w64:
// cases register themselves by area, checks report the file, line and both values, and the
// runner ends with one line per area and a total "N passed, M failed".
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace conformance {

struct Case {
  const char* area;
  const char* name;
  void (*body)();
};

std::vector<Case>& Cases();

struct Registrar {
  Registrar(const char* area, const char* name, void (*body)()) {
    Cases().push_back({area, name, body});
  }
};

// Marks the running case failed and prints why, with the labels of the open traces.
void Fail(const char* file, int line, const std::string& what);

// Labels the failures inside a scope, as a table row does.
class Trace {
 public:
  explicit Trace(std::string label);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
};

std::string Show(const std::string& text);
inline std::string Show(const char* text) { return Show(std::string(text)); }
std::string Show(double value);
std::string Show(bool value);
template <class T>
std::enable_if_t<std::is_integral_v<T>, std::string> Show(T value) {
  const auto wide = static_cast<long long>(value);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld (0x%llX)", wide,
                static_cast<unsigned long long>(value) &
                    (sizeof(T) >= 8 ? ~0ULL : ((1ULL << (8 * sizeof(T))) - 1)));
  return buffer;
}

template <class A, class B>
void CheckEqual(const A& actual, const B& expected, const char* actualText, const char* file,
                int line) {
  if (actual == expected) return;
  Fail(file, line,
       std::string(actualText) + " is " + Show(actual) + ", expected " + Show(expected));
}

}  // namespace conformance

#define CONF_TEST(area, name)                                                                   \
  static void area##_##name();                                                                  \
  static const ::conformance::Registrar area##_##name##_registrar(#area, #name, area##_##name); \
  static void area##_##name()

#define CHECK(condition) \
  ((condition) ? void() : ::conformance::Fail(__FILE__, __LINE__, "not true: " #condition))
#define CHECK_EQ(actual, expected) \
  ::conformance::CheckEqual((actual), (expected), #actual, __FILE__, __LINE__)
