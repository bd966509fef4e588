/*
 * Carries out the host script's file commands on paths in the platform's form. Each command
 * resolves its name through the drive map of pb::files() and throws ScriptError when that fails,
 * then works through std::filesystem with error codes instead of exceptions. set_up_platform maps
 * drive C and registers the query tool under the name isqlw, so it has to run before a script uses
 * a C: path.
 */
#include "file_commands.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "pb/runtime.h"

namespace fundhost {
namespace {

using hostscript::quote;
using hostscript::ScriptError;
namespace fs = std::filesystem;

fs::path resolve(const std::string& name) {
  auto path = pb::files().resolve(name);
  // An empty result covers both an unmapped drive letter and a path that leaves its drive.
  if (!path) throw ScriptError("no such drive or path outside its drive: " + name);
  return *path;
}

std::string slurp(const fs::path& p) {
  // Reads every byte in binary mode. A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void set_up_platform(const std::string& query_tool, const std::string& database) {
  std::error_code ec;
  // The demo's files stay with the demo, wherever the program was started from.
  fs::path c = (database == ":memory:" ? fs::current_path(ec) : fs::path(database).parent_path()) /
               "drive_c";
  // Errors are ignored here. A folder that cannot be made only shows up when a command uses the
  // drive.
  fs::create_directories(c, ec);
  pb::files().map_drive('C', c);
  pb::Runtime::instance().register_program("isqlw", query_tool);
}

void drive(const std::vector<std::string>& args) {
  std::error_code ec;
  // Exactly one alphabetic character is accepted: C works, but CD or 1 do not.
  if (args[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(args[1][0])))
    throw ScriptError("not a drive letter: " + args[1]);
  fs::path folder = fs::absolute(args[2], ec);
  // The comma operator makes the folder first and then checks for it, so an existing folder is
  // accepted, while a file at that path is refused.
  if (ec || (fs::create_directories(folder, ec), !fs::is_directory(folder, ec)))
    throw ScriptError("cannot use " + args[2] + " as a drive");
  pb::files().map_drive(args[1][0], folder);
}

void make_folder(const std::vector<std::string>& args) {
  std::error_code ec;
  fs::path folder = resolve(args[1]);
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) throw ScriptError("cannot make folder " + args[1]);
}

void write_file(const std::vector<std::string>& args) {
  std::ofstream file(resolve(args[1]), std::ios::binary | std::ios::trunc);
  // Every line ends with a newline. With no lines, the truncating open leaves an empty file.
  for (size_t i = 2; i < args.size(); ++i) file << args[i] << "\n";
  // A file that failed to open also fails the flush, so this check covers opening as well as
  // writing.
  if (!file.flush()) throw ScriptError("cannot write " + args[1]);
}

void cut_file(const std::vector<std::string>& args) {
  std::error_code ec;
  fs::path file = resolve(args[1]);
  auto size = hostscript::parse_unsigned(args[2]);
  if (!size) throw ScriptError("not a size: " + args[2]);
  if (!fs::is_regular_file(file, ec)) throw ScriptError("no file " + args[1]);
  // resize_file also lengthens a file, padding it with zero bytes, when BYTES is larger than its
  // size.
  fs::resize_file(file, *size, ec);
  if (ec) throw ScriptError("cannot cut " + args[1]);
}

void stat_file(const std::vector<std::string>& args, std::ostream& out) {
  std::error_code ec;
  fs::path file = resolve(args[1]);
  out << "file " << quote(args[1]);
  if (!fs::is_regular_file(file, ec)) {
    out << " missing\n";
  } else {
    std::string data = slurp(file);
    char crc[16];
    // zlib's CRC-32 seeded with 0, printed as eight hex digits; %lx matches the unsigned long that
    // crc32 returns.
    std::snprintf(
        crc, sizeof crc, "%08lx",
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    out << " size=" << data.size() << " crc32=" << crc << "\n";
  }
}

void cat_file(const std::vector<std::string>& args, std::ostream& out) {
  std::error_code ec;
  fs::path file = resolve(args[1]);
  if (!fs::is_regular_file(file, ec)) throw ScriptError("no file " + args[1]);
  out << "file " << quote(args[1]) << "\n";
  std::istringstream lines(slurp(file));
  std::string line;
  while (std::getline(lines, line)) out << "  " << line << "\n";
}

}  // namespace fundhost
