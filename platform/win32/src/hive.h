#pragma once
// In-memory image of one hive file: a tree of keys holding typed values, and its text form.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/registry.h"

namespace win32::detail {

// Registry names compare without regard to ASCII case.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
bool NamesEqual(std::string_view a, std::string_view b);

struct HiveValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
};

struct HiveKey {
  std::string name;
  // Stands in for an access-control list that grants read access only.
  bool readOnly = false;
  std::vector<HiveValue> values;  // in the order they were first set
  std::map<std::string, HiveKey, NameLess> children;

  HiveValue* FindValue(std::string_view name);
  const HiveValue* FindValue(std::string_view name) const;
  // Sets or replaces a value, keeping its place when it already exists.
  void SetValue(const std::string& name, DWORD type, std::vector<std::uint8_t> data);
  bool EraseValue(std::string_view name);
};

// A key lies at most this many levels below its hive's root, as on the real system; deeper paths
// are refused, so that the per-level walks (storing, read-only checks, destruction) stay shallow.
inline constexpr std::size_t kMaxKeyDepth = 512;

// Splits "A\B\C" into its parts; nullopt for empty parts or over-long names.
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path);
bool ValidValueName(std::string_view name);

class Hive {
 public:
  HiveKey& Root() { return root_; }
  const HiveKey& Root() const { return root_; }

  // Walks the parts from the root; nullptr when a key on the way is missing.
  HiveKey* Find(const std::vector<std::string>& parts);
  const HiveKey* Find(const std::vector<std::string>& parts) const;

  std::string Serialize() const;
  // Rebuilds the tree from Serialize's text; false (and an empty hive) on any malformed line.
  bool Parse(std::string_view text);

 private:
  bool ParseLine(std::string_view line, HiveKey*& current);

  HiveKey root_;
};

}  // namespace win32::detail
