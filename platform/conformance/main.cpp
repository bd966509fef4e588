// Runs every case (or those whose "area.name" holds the first argument) and prints a line per
// failure, one per area and the total; the exit code is 1 when anything failed.
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

namespace conformance {
namespace {

// Fail sets this and main clears it before each case, so it tells whether the running case has
// failed. A later passing check does not clear it.
bool failed = false;
// Labels of the Trace objects now alive, innermost last. Fail appends each in brackets, outermost
// first.
std::vector<std::string> traces;

}  // namespace

// A function-local static is built on first use, so each CONF_TEST Registrar can push into it
// during static initialization of other files. Cases run in the order their registrars ran.
std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

void Fail(const char* file, int line, const std::string& what) {
  failed = true;
  // Only the base name is printed. The last '/' is looked for first, then '\\', so both path
  // styles shorten. With neither, the whole text is printed.
  const char* base = std::strrchr(file, '/');
  if (base == nullptr) base = std::strrchr(file, '\\');
  std::printf("  %s:%d: %s", base != nullptr ? base + 1 : file, line, what.c_str());
  for (const std::string& label : traces) std::printf(" [%s]", label.c_str());
  std::printf("\n");
}

// Traces nest with scopes, so the destructor's pop_back removes this object's own label.
Trace::Trace(std::string label) { traces.push_back(std::move(label)); }
Trace::~Trace() { traces.pop_back(); }

std::string Show(const std::string& text) {
  std::string shown = "\"";
  // Quotes, backslashes and bytes below 0x20 are escaped so a terminator or embedded zero shows in
  // a failure, e.g. a string holding 'a' and a zero prints as "a\x00". Bytes from 0x80 up pass
  // through, so UTF-8 text stays readable.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "\"";
}

std::string Show(double value) {
  char buffer[40];
  // %.17g prints enough digits to tell any two distinct doubles apart, e.g. 0.1 shows as
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string Show(bool value) { return value ? "true" : "false"; }

}  // namespace conformance

int main(int argc, char** argv) {
  using conformance::Cases;
  const char* filter = argc > 1 ? argv[1] : nullptr;
  seam::SetUp();
  std::map<std::string, std::pair<int, int>> areas;  // passed, failed
  int passed = 0;
  int failedCount = 0;
  for (const conformance::Case& c : Cases()) {
    std::string full = std::string(c.area) + "." + c.name;
    // The filter is a substring of "area.name": "registry" runs every registry case, and "Deep"
    // runs any case whose full name holds it.
    if (filter != nullptr && full.find(filter) == std::string::npos) continue;
    conformance::failed = false;
    try {
      c.body();
    } catch (const std::exception& e) {
      conformance::Fail(c.area, 0, std::string("exception: ") + e.what());
    } catch (...) {
      conformance::Fail(c.area, 0, "unknown exception");
    }
    std::printf("%s %s\n", conformance::failed ? "FAILED" : "ok    ", full.c_str());
    // std::map keeps the areas sorted by name, so the summary lines print alphabetically.
    // operator[] starts a new area at 0 passed, 0 failed.
    auto& [areaPassed, areaFailed] = areas[c.area];
    (conformance::failed ? areaFailed : areaPassed) += 1;
    (conformance::failed ? failedCount : passed) += 1;
  }
  // TearDown runs once after all cases, not between them; cases that need an empty key make one
  // themselves.
  seam::TearDown();
  std::printf("\n");
  for (const auto& [area, counts] : areas) {
    std::printf("%s: %d passed, %d failed\n", area.c_str(), counts.first, counts.second);
  }
  std::printf("%s: %d passed, %d failed\n", seam::Target(), passed, failedCount);
  std::fflush(stdout);
  // The exit code is nonzero when any selected case failed.
  return failedCount == 0 ? 0 : 1;
}
