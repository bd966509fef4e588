/*
 * Runs the `reg` script commands over the win32 registry layer and turns the module's own writes
 * into transcript lines. RegSet turns a typed text value into little-endian bytes under a
 * HostWrite guard, so the observer that WatchWrites installs skips that write. RegPrint and the
 * observer both render values through TypeName and ShowValue, so a value that is set and one that
 * is read back print alike. The observer appends each line to written_, which Written, Forget and
 * Add share with the lines the elevated process reports. StopWatching removes the observer.
 */
#include "registry_commands.h"

#include <iomanip>
#include <sstream>

#include "arguments.h"
#include "hostscript/script.h"
#include "win32/registry.h"

namespace fingerhost {
namespace {

using hostscript::quote;

// Accepts values up to UINT64_MAX. An empty result from parse_unsigned, as for text that is not a
// number, becomes a ScriptError that names the text.
std::uint64_t ParseQword(const std::string& text) {
  auto value = hostscript::parse_unsigned(text, UINT64_MAX, 0);
  if (!value) throw ScriptError("bad qword: " + text);
  return *value;
}

// Only these two hives are accepted, in short or long form; any other name fails with a hint.
win32::HKEY ParseHive(const std::string& name) {
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return win32::HKEY_LOCAL_MACHINE;
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return win32::HKEY_CURRENT_USER;
  throw ScriptError("unknown hive: " + name + " (HKLM or HKCU)");
}

// A type with no name here prints as its decimal number.
std::string TypeName(win32::DWORD type) {
  switch (type) {
    case win32::REG_SZ:
      return "sz";
    case win32::REG_EXPAND_SZ:
      return "expand_sz";
    case win32::REG_BINARY:
      return "binary";
    case win32::REG_DWORD:
      return "dword";
    case win32::REG_QWORD:
      return "qword";
    case win32::REG_MULTI_SZ:
      return "multi_sz";
    default:
      return std::to_string(type);
  }
}

std::string ShowValue(win32::DWORD type, const std::vector<std::uint8_t>& data) {
  auto little = [&](std::size_t size) {
    std::uint64_t value = 0;
    // Reads from the highest index down, so the bytes 78 56 34 12 give 0x12345678; size is capped
    // at data.size().
    for (std::size_t i = std::min(size, data.size()); i-- > 0;) value = value << 8 | data[i];
    return value;
  };
  // The size must match exactly, so a 3-byte dword falls through to the hex form below.
  if (type == win32::REG_DWORD && data.size() == 4) return std::to_string(little(4));
  if (type == win32::REG_QWORD && data.size() == 8) return std::to_string(little(8));
  if (type == win32::REG_SZ || type == win32::REG_EXPAND_SZ)
    return quote(std::string(data.begin(), data.end()));
  // Everything else, multi_sz and binary included, prints as quoted lowercase two-digit hex
  // separated by blanks, e.g. "01 ab ff".
  std::ostringstream hex;
  for (std::size_t i = 0; i < data.size(); ++i) {
    hex << (i == 0 ? "" : " ") << std::hex << std::setw(2) << std::setfill('0') << int{data[i]};
  }
  return quote(hex.str());
}

}  // namespace

void RegistryCommands::RegSet(const Args& args) {
  // The guard raises hostWriting_ for the whole call so the observer skips this write, and its
  // destructor clears it even when a ScriptError leaves early.
  HostWrite writing(*this);
  win32::HKEY key = nullptr;
  // The key is created when missing, so `reg set` works on an empty registry; args[4] to args[6]
  // are the value's name, type and text.
  if (win32::RegCreateKeyEx(ParseHive(args[2]), args[3], win32::KEY_ALL_ACCESS, &key) !=
      win32::ERROR_SUCCESS) {
    throw ScriptError("cannot create " + args[2] + "\\" + args[3]);
  }
  const std::string& type = args[5];
  const std::string& value = args[6];
  std::vector<std::uint8_t> data;
  win32::DWORD code = 0;
  // Stores the low byte first: dword 258 gives 02 01 00 00.
  auto put = [&](std::uint64_t number, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  };
  if (type == "sz" || type == "expand_sz") {
    code = type == "sz" ? win32::REG_SZ : win32::REG_EXPAND_SZ;
    // The string's bytes are stored without a terminating zero.
    data.assign(value.begin(), value.end());
  } else if (type == "dword") {
    code = win32::REG_DWORD;
    put(ParseNumber(value, 0xFFFFFFFFu, "dword"), 4);
  } else if (type == "qword") {
    code = win32::REG_QWORD;
    put(ParseQword(value), 8);
  } else if (type == "binary") {
    code = win32::REG_BINARY;
    std::istringstream bytes(value);
    // Each blank-separated token is read as hex and must fit in a byte: "0a ff" gives two bytes,
    // while "100" is rejected.
    for (std::string byte; bytes >> byte;) put(ParseNumber("0x" + byte, 0xFF, "byte"), 1);
  } else {
    // The key is closed before this throw.
    win32::RegCloseKey(key);
    throw ScriptError("unknown type: " + type + " (sz expand_sz dword qword binary)");
  }
  // A binary value with no tokens writes zero bytes.
  win32::LONG rc = win32::RegSetValueEx(key, args[4], code, data.data(), data.size());
  win32::RegCloseKey(key);
  if (rc != win32::ERROR_SUCCESS)
    throw ScriptError("cannot write " + args[4] + ": error " + std::to_string(rc));
}

void RegistryCommands::RegDelete(const Args& args) {
  win32::HKEY hive = ParseHive(args[2]);
  // Four arguments delete the whole tree at the path; five delete only the named value. Failures,
  // including a missing key, print nothing.
  if (args.size() == 4) {
    win32::RegDeleteTree(hive, args[3]);
    return;
  }
  win32::HKEY key = nullptr;
  if (win32::RegOpenKeyEx(hive, args[3], win32::KEY_ALL_ACCESS, &key) == win32::ERROR_SUCCESS) {
    win32::RegDeleteValue(key, args[4]);
    win32::RegCloseKey(key);
  }
}

void RegistryCommands::RegReadOnly(const Args& args) {
  win32::HKEY hive = ParseHive(args[2]);
  win32::HKEY key = nullptr;
  // Creating the key first makes sure it exists before its flag is set; only the flag change is
  // checked.
  if (win32::RegCreateKeyEx(hive, args[3], win32::KEY_ALL_ACCESS, &key) == win32::ERROR_SUCCESS) {
    win32::RegCloseKey(key);
  }
  // The flag must be 0 or 1.
  if (win32::RegSetKeyReadOnly(hive, args[3], ParseNumber(args[4], 1, "flag") == 1) !=
      win32::ERROR_SUCCESS) {
    throw ScriptError("cannot change " + args[3]);
  }
}

void RegistryCommands::RegPrint(const Args& args) {
  win32::HKEY key = nullptr;
  win32::DWORD type = win32::REG_NONE;
  std::vector<std::uint8_t> data;
  // Read access only; a missing key and a missing value both print "missing".
  win32::LONG rc = win32::RegOpenKeyEx(ParseHive(args[2]), args[3], win32::KEY_READ, &key);
  if (rc == win32::ERROR_SUCCESS) {
    rc = win32::RegQueryValueEx(key, args[4], &type, &data);
    win32::RegCloseKey(key);
  }
  // e.g. reg HKCU "Software\App" "Level" dword 3.
  out_ << "reg " << args[2] << " " << quote(args[3]) << " " << quote(args[4]);
  if (rc == win32::ERROR_SUCCESS) {
    out_ << " " << TypeName(type) << " " << ShowValue(type, data) << "\n";
  } else {
    out_ << " missing\n";
  }
}

void RegistryCommands::WatchWrites(std::function<void(const std::string& line)> tell) {
  win32::RegSetWriteObserver(
      [this, tell = std::move(tell)](const std::string& hive, const std::string& path,
                                     const std::string& name, win32::DWORD type,
                                     const std::vector<std::uint8_t>& data) {
        // Skips writes made while a HostWrite lives, so `reg set` never echoes itself.
        if (hostWriting_) return;
        std::ostringstream line;
        line << "reg write "
             << (hive == "HKEY_CURRENT_USER"    ? "HKCU"
                 : hive == "HKEY_LOCAL_MACHINE" ? "HKLM"
                                                : hive)
             << " " << quote(path) << " " << quote(name) << " " << TypeName(type) << " "
             << ShowValue(type, data);
        out_ << line.str() << "\n";
        written_.push_back(line.str());
        // The line is printed, recorded and then passed to tell, in that order; an empty tell is
        // skipped.
        if (tell) tell(line.str());
      });
}

// An empty observer ends the printing; lines already in written_ stay.
void RegistryCommands::StopWatching() { win32::RegSetWriteObserver({}); }

}  // namespace fingerhost
