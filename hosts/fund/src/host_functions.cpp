/*
 * Makes three application functions available to the window library through the pb runtime, looked
 * up by name. Each first echoes its call as a `call NAME ARGS...` line on the given stream. w_key
 * then just returns 0. compfile and decompfile check their arguments, resolve both paths through
 * pb::files() and pass them to the upgrade file code, returning its Result as a long.
 */
#include "host_functions.h"

#include "hostscript/script.h"
#include "pb/runtime.h"
#include "upgrade_file.h"

namespace fundhost {
namespace {

using hostscript::quote;

void print_call(std::ostream& out, const char* name, const std::vector<std::string>& args) {
  out << "call " << name;
  for (const auto& a : args) out << " " << quote(a);
  out << "\n";
}

// Accepts only one to four decimal digits, with no sign or spaces, so the value stays within
// 0..9999 and cannot overflow: "0" gives 0, while "", "-1" and "12345" are refused.
bool parse_int(const std::string& text, int& value) {
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// compfile(output, input, level, 0): the script at `input` packed into the upgrade file `output`.
long compfile(const std::vector<std::string>& args) {
  // The level may be any value from 0 to 9999, and the reserved fourth argument must read as zero
  // ("0" or "00").
  int level = 0, reserved = 0;
  if (args.size() != 4 || !parse_int(args[2], level) || !parse_int(args[3], reserved) ||
      reserved != 0)
    return static_cast<long>(upgrade::Result::BadArguments);
  auto output = pb::files().resolve(args[0]);
  auto input = pb::files().resolve(args[1]);
  // The input is checked before the output, so when neither path resolves the result is
  // CannotRead.
  if (!input) return static_cast<long>(upgrade::Result::CannotRead);
  if (!output) return static_cast<long>(upgrade::Result::CannotWrite);
  return static_cast<long>(upgrade::compress_file(*output, *input, level));
}

// decompfile(output, input, 0): the script of the upgrade file `input` written to `output`.
long decompfile(const std::vector<std::string>& args) {
  int reserved = 0;
  if (args.size() != 3 || !parse_int(args[2], reserved) || reserved != 0)
    return static_cast<long>(upgrade::Result::BadArguments);
  auto output = pb::files().resolve(args[0]);
  auto input = pb::files().resolve(args[1]);
  if (!input) return static_cast<long>(upgrade::Result::CannotRead);
  if (!output) return static_cast<long>(upgrade::Result::CannotWrite);
  return static_cast<long>(upgrade::decompress_file(*output, *input));
}

}  // namespace

void register_host_functions(std::ostream& out) {
  pb::Runtime& rt = pb::Runtime::instance();
  // The lambdas hold `out` by reference, so that stream must outlive every call the runtime makes
  // to these functions.
  rt.register_function("w_key", [&out](const std::vector<std::string>& args) {
    print_call(out, "w_key", args);
    return 0L;
  });
  rt.register_function("compfile", [&out](const std::vector<std::string>& args) {
    print_call(out, "compfile", args);
    return compfile(args);
  });
  rt.register_function("decompfile", [&out](const std::vector<std::string>& args) {
    print_call(out, "decompfile", args);
    return decompfile(args);
  });
}

}  // namespace fundhost
