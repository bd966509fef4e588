// The suite dictionary: keyed values and objects in insertion order.
#include <utility>
#include <vector>

#include "com/error.h"
#include "objects.h"

namespace suite {
namespace {

// Entries live in a vector of pairs that is searched linearly. Set overwrites an existing key in
// place, so a key keeps its first position and Key(i) follows first insertion.
class Dictionary final : public com::AutoObject {
 public:
  Dictionary() : AutoObject("Dictionary") {
    DefineMethod("SetValue", [this](com::Args& a) {
      Set(a[0].ToString(), a[1]);
      return com::Variant();
    });
    DefineMethod("GetValue", [this](com::Args& a) {
      auto* v = Find(a[0].ToString());
      // A missing key gives back the second argument as a default instead of raising.
      return v ? *v : a[1];
    });
    DefineMethod("Exists",
                 [this](com::Args& a) { return com::Variant(Find(a[0].ToString()) != nullptr); });
    DefineMethod("Remove", [this](com::Args& a) {
      std::string key = a[0].ToString();
      // Removing a key that is not there changes nothing.
      std::erase_if(pairs_, [&](const auto& p) { return p.first == key; });
      return com::Variant();
    });
    DefineMethod("RemoveAll", [this](com::Args&) {
      pairs_.clear();
      return com::Variant();
    });
    DefineProperty("Count",
                   [this](com::Args&) { return com::Variant(static_cast<int>(pairs_.size())); });
    // Positions count from 1.
    DefineMethod("Key", [this](com::Args& a) {
      int i = a[0].ToLong();
      // Error 9 with its standard text for any position outside 1..Count, so Key(0) on an empty
      // dictionary raises.
      if (i < 1 || i > static_cast<int>(pairs_.size()))
        throw com::ComError(9, com::StandardErrorText(9));
      return com::Variant(pairs_[i - 1].first);
    });
    DefineProperty(
        "Item",
        [this](com::Args& a) {
          auto* v = Find(a[0].ToString());
          // Reading Item for a missing key raises error 9, while writing Item adds the key, as Set
          // does.
          if (!v) throw com::ComError(9, com::StandardErrorText(9));
          return *v;
        },
        [this](com::Args& a, const com::Variant& v) { Set(a[0].ToString(), v); });
    DefineMethod("Clone", [this](com::Args&) {
      com::Ptr<Dictionary> copy = com::MakePtr<Dictionary>();
      // The copy gets its own vector of pairs, so a later Set or Remove on either dictionary
      // leaves the other's keys unchanged.
      copy->pairs_ = pairs_;
      return com::Variant(copy);
    });
  }

 private:
  ~Dictionary() override = default;
  com::Variant* Find(const std::string& key) {
    for (auto& p : pairs_)
      if (p.first == key) return &p.second;
    return nullptr;
  }
  void Set(const std::string& key, const com::Variant& v) {
    if (auto* old = Find(key)) {
      *old = v;
      return;
    }
    pairs_.emplace_back(key, v);
  }
  std::vector<std::pair<std::string, com::Variant>> pairs_;
};

}  // namespace

com::Ptr<com::Dispatch> MakeDictionary() { return com::MakePtr<Dictionary>(); }

}  // namespace suite
