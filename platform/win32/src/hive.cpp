/*
 * Keeps a hive as a tree of keys and reads and writes it as line-based text. The text starts with
 * a header line. Each key then gets a "key" line holding its read-only flag and escaped full path,
 * followed by one "val" line per value with its type, escaped name and hex data, and children
 * follow their parent. Parsing replays these lines, placing each val line in the key named by the
 * last key line. Key and value names compare without regard to ASCII case.
 */
#include "hive.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace win32::detail {
namespace {

constexpr std::string_view kHeader = "optdesk-hive 1";
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// Only ASCII letters are folded; all other bytes compare as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Every token starts with ':' so that an empty name still is a token; bytes that would break
// the line apart are written as %XX.
std::string Escape(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = ":";
  for (unsigned char c : text) {
    // Spaces, control bytes, DEL and '%' itself are encoded, so "a b" becomes ":a%20b" and an
    // empty name becomes ":".
    if (c <= 0x20 || c == 0x7F || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view token) {
  if (token.empty() || token[0] != ':') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] != '%') {
      out += token[i];
      continue;
    }
    // A '%' must be followed by two more characters, so ":%2" is refused.
    if (i + 2 >= token.size()) return std::nullopt;
    int hi = HexDigit(token[i + 1]);
    int lo = HexDigit(token[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string HexData(const std::vector<std::uint8_t>& data) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = ":";
  for (std::uint8_t b : data) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ParseHexData(std::string_view token) {
  // A valid token is ':' followed by pairs of digits, so its length is odd; for example, ":0AFF"
  // gives the bytes 0x0A and 0xFF.
  if (token.empty() || token[0] != ':' || token.size() % 2 != 1) return std::nullopt;
  std::vector<std::uint8_t> out;
  for (std::size_t i = 1; i < token.size(); i += 2) {
    int hi = HexDigit(token[i]);
    int lo = HexDigit(token[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // Splits on every single space, so an empty line yields one empty token, and doubled spaces
  // yield empty tokens that fail ParseLine's token counts.
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    out.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void SerializeKey(const HiveKey& key, const std::string& path, std::string& out) {
  out += "key ";
  out += key.readOnly ? '1' : '0';
  out += ' ';
  out += Escape(path);
  out += '\n';
  for (const HiveValue& value : key.values) {
    out += "val " + std::to_string(value.type) + ' ' + Escape(value.name) + ' ' +
           HexData(value.data) + '\n';
  }
  for (const auto& [name, child] : key.children) {
    // The root's path is empty and written as ":". Children are written depth first in NameLess
    // order, with each path joined by backslashes.
    SerializeKey(child, path.empty() ? child.name : path + '\\' + child.name, out);
  }
}

}  // namespace

// Orders by ASCII-lowercased bytes, so "Foo" and "foo" name the same child key.
bool NameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

bool NamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

const HiveValue* HiveKey::FindValue(std::string_view wanted) const {
  for (const HiveValue& value : values) {
    if (NamesEqual(value.name, wanted)) return &value;
  }
  return nullptr;
}

HiveValue* HiveKey::FindValue(std::string_view wanted) {
  return const_cast<HiveValue*>(std::as_const(*this).FindValue(wanted));
}

void HiveKey::SetValue(const std::string& valueName, DWORD type, std::vector<std::uint8_t> data) {
  // Lookup ignores case, so setting "Foo" over "foo" replaces the type and data but keeps the
  // stored spelling and position.
  if (HiveValue* existing = FindValue(valueName)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  values.push_back(HiveValue{valueName, type, std::move(data)});
}

bool HiveKey::EraseValue(std::string_view wanted) {
  auto it = std::find_if(values.begin(), values.end(),
                         [&](const HiveValue& v) { return NamesEqual(v.name, wanted); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  // An empty path means the root itself and gives no parts.
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('\\', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    // A leading, trailing or doubled backslash gives an empty part, and that refuses the whole
    // path, as does any name longer than 255 characters.
    if (part.empty() || part.size() > kMaxKeyNameLength) return std::nullopt;
    parts.emplace_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool ValidValueName(std::string_view name) { return name.size() <= kMaxValueNameLength; }

HiveKey* Hive::Find(const std::vector<std::string>& parts) {
  return const_cast<HiveKey*>(std::as_const(*this).Find(parts));
}

const HiveKey* Hive::Find(const std::vector<std::string>& parts) const {
  const HiveKey* key = &root_;
  // An empty parts list returns the root.
  for (const std::string& part : parts) {
    auto it = key->children.find(part);
    if (it == key->children.end()) return nullptr;
    key = &it->second;
  }
  return key;
}

std::string Hive::Serialize() const {
  std::string out(kHeader);
  out += '\n';
  SerializeKey(root_, "", out);
  return out;
}

bool Hive::ParseLine(std::string_view line, HiveKey*& current) {
  std::vector<std::string_view> tokens = Tokens(line);
  if (tokens.size() == 3 && tokens[0] == "key" && (tokens[1] == "0" || tokens[1] == "1")) {
    std::optional<std::string> path = Unescape(tokens[2]);
    std::optional<std::vector<std::string>> parts;
    if (path) parts = SplitKeyPath(*path);
    if (!parts || parts->size() > kMaxKeyDepth) return false;
    current = &root_;
    for (const std::string& part : *parts) {
      HiveKey& child = current->children[part];
      // children[] creates any missing key, and the spelling from the first line that named a key
      // is kept.
      if (child.name.empty()) child.name = part;
      current = &child;
    }
    current->readOnly = tokens[1] == "1";
    return true;
  }
  // A val line is valid only after some key line has set current.
  if (tokens.size() == 4 && tokens[0] == "val" && current != nullptr) {
    DWORD type = 0;
    const char* last = tokens[1].data() + tokens[1].size();
    auto [end, ec] = std::from_chars(tokens[1].data(), last, type);
    std::optional<std::string> name = Unescape(tokens[2]);
    std::optional<std::vector<std::uint8_t>> data = ParseHexData(tokens[3]);
    // The type must use its whole token as decimal digits, so "4x" fails.
    if (ec != std::errc() || end != last || !name || !data || !ValidValueName(*name)) return false;
    current->SetValue(*name, type, std::move(*data));
    return true;
  }
  return false;
}

bool Hive::Parse(std::string_view text) {
  root_ = HiveKey{};
  // Empty text is accepted as an empty hive; any other text must begin with the exact header line.
  if (text.empty()) return true;
  std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos || text.substr(0, lineEnd) != kHeader) return false;
  HiveKey* current = nullptr;
  // Stopping at text.size() means a final newline adds no empty line, while a blank line inside
  // the text fails.
  for (std::size_t lineStart = lineEnd + 1; lineStart < text.size(); lineStart = lineEnd + 1) {
    lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    if (!ParseLine(text.substr(lineStart, lineEnd - lineStart), current)) {
      // A failure discards whatever earlier lines built, so the hive is never left half-parsed.
      root_ = HiveKey{};
      return false;
    }
  }
  return true;
}

}  // namespace win32::detail
