/*
 * Tracks COM initialisation per thread and converts GUIDs to and from braced text. Each thread's
 * Apartment holds its nesting count and mode, and an atomic counts the threads whose count is
 * above zero.
 */
#include "win32/com.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace win32 {
namespace {

struct Apartment {
  int count = 0;
  DWORD mode = 0;
};
thread_local Apartment apartment;
std::atomic<int> initializedThreads{0};

}  // namespace

int StringFromGUID2(const GUID& guid, wchar_t* text, int size) {
  // The buffer needs 39 wide characters: 38 of text plus the terminator, which snprintf writes and
  // the loop below copies.
  if (text == nullptr || size < 39) return 0;
  char narrow[40];
  std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
                guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  for (int i = 0; i < 39; ++i) text[i] = static_cast<wchar_t>(narrow[i]);
  return 39;
}

bool GUIDFromString(const std::string& text, GUID* guid) {
  // {8-4-4-4-12} hexadecimal digits, nothing else.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  std::string digits;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // Positions 9, 14, 19 and 24 must be dashes and all other inner characters hex digits of
    // either case, which leaves exactly 32 digits.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash != (text[i] == '-')) return false;
    if (!dash) {
      if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
      digits += text[i];
    }
  }
  auto field = [&](std::size_t at, std::size_t count) {
    return std::strtoull(digits.substr(at, count).c_str(), nullptr, 16);
  };
  // For example, {12345678-9ABC-DEF0-1234-56789ABCDEF0} gives Data1 0x12345678, Data2 0x9ABC,
  // Data3 0xDEF0 and Data4 bytes 12 34 56 78 9A BC DE F0.
  GUID parsed;
  parsed.Data1 = static_cast<std::uint32_t>(field(0, 8));
  parsed.Data2 = static_cast<std::uint16_t>(field(8, 4));
  parsed.Data3 = static_cast<std::uint16_t>(field(12, 4));
  for (std::size_t i = 0; i < 8; ++i)
    parsed.Data4[i] = static_cast<std::uint8_t>(field(16 + 2 * i, 2));
  if (guid != nullptr) *guid = parsed;
  return true;
}

HRESULT CoInitializeEx(void* /*reserved*/, DWORD mode) {
  // Calling again in the same mode only deepens the count and answers S_FALSE. A different mode is
  // refused without counting, so it needs no CoUninitialize.
  if (apartment.count > 0) {
    if (apartment.mode != mode) return RPC_E_CHANGED_MODE;
    ++apartment.count;
    return S_FALSE;
  }
  apartment = Apartment{1, mode};
  initializedThreads.fetch_add(1);
  return S_OK;
}

void CoUninitialize() {
  if (apartment.count == 0) return;
  // An unmatched call does nothing, and the thread leaves the process count only when its last
  // initialisation is undone.
  if (--apartment.count == 0) initializedThreads.fetch_sub(1);
}

int CoInitializedThreads() { return initializedThreads.load(); }

namespace detail {
bool ComInitializedHere() { return apartment.count > 0; }
}  // namespace detail

}  // namespace win32
