// The stand-ins declare the platform's constants themselves; each must have the real header's
// value.
#include <cstdint>
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

CONF_TEST(constants, ValuesOfTheRealHeaders) {
  struct Expected {
    const char* name;
    std::int32_t value;
  };
  // Built from the same constants.def as seam::Constants but from its value column, so each name's
  // declaration is compared with the recorded value, entry by entry in the same order.
  static const Expected expected[] = {
#define CONSTANT(area, name, value) {#name, static_cast<std::int32_t>(value)},
#include "conformance/constants.def"
#undef CONSTANT
  };
  const std::vector<seam::Constant> actual = seam::Constants();
  // Sizes are compared first, then only the common prefix, so a count mismatch fails once without
  // reading past either array. The Trace names the constant in each failure.
  CHECK_EQ(actual.size(), sizeof expected / sizeof expected[0]);
  for (std::size_t i = 0; i < actual.size() && i < sizeof expected / sizeof expected[0]; ++i) {
    conformance::Trace trace(expected[i].name);
    CHECK_EQ(actual[i].value, expected[i].value);
  }
}
