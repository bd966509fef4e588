/*
 * Parses and prints 16-byte GUIDs in the registry text form and defines well-known interface IDs
 * from that text. Parse accepts 36 characters with hyphens at offsets 8, 13, 18 and 23, optionally
 * wrapped in braces, and fills the bytes in the order the hex pairs appear. ToString writes the
 * braced uppercase form, so a parsed and reprinted GUID always gains braces and capitals.
 */
#include "com/guid.h"

#include <cstdio>
#include <cstdlib>

namespace com {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  // Only a 38-character text is treated as braced. Any other length must already be 36, so a
  // single brace or surrounding spaces fail.
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  Guid g;
  std::size_t b = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Each group between hyphens has an even length, so a hex pair never straddles a hyphen or the
    // end, and b ends at exactly 16.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    g.bytes[b++] = static_cast<std::uint8_t>(hi * 16 + lo);
    i += 2;
  }
  return g;
}

std::string Guid::ToString() const {
  char out[39];
  std::snprintf(out, sizeof out,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return out;
}

Guid MakeGuid(std::string_view text) {
  auto g = Guid::Parse(text);
  // Meant for constants: malformed text ends the process instead of producing a value.
  if (!g) std::abort();
  return *g;
}

const Guid IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
const Guid IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");
const Guid IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");

}  // namespace com
