/*
 * Keeps an ordered list of unique image keys on a hidden control and publishes them as a
 * comma-joined "images" property. It also turns a key or a 1-based index back into the stored key,
 * raising 35602 when a duplicate key is added and 35601 when a lookup misses.
 */
#include "com/forms/image_list.h"

#include <algorithm>

#include "com/error.h"

namespace com {

ImageList::ImageList(std::string name) : Control(std::move(name), "imagelist") {
  set_visible(false);
  register_property(
      "images",
      [this] {
        std::string r;
        for (const auto& k : keys_) r += (r.empty() ? "" : ",") + k;
        return r;
      },
      nullptr, false);
}

void ImageList::Add(const std::string& key) {
  if (std::find(keys_.begin(), keys_.end(), key) != keys_.end())
    throw ComError(35602, "Key is not unique in collection: " + key);
  keys_.push_back(key);
  changed("images");
}

const std::string& ImageList::Key(const std::string& index_or_key) const {
  auto it = std::find(keys_.begin(), keys_.end(), index_or_key);
  if (it != keys_.end()) return *it;
  Variant index(index_or_key);
  if (index.IsNumeric()) {
    double i = index.ToDouble();
    // An exact key match is tried first, so a key "2" shadows index 2. Otherwise only a whole
    // number from 1 to count() picks keys_[i-1]: "2" gives the second key, and "1.5" or "0" is not
    // found.
    if (i >= 1 && i <= count() && i == static_cast<int>(i)) return keys_[static_cast<int>(i) - 1];
  }
  throw ComError(35601, "Element not found: " + index_or_key);
}

}  // namespace com
