#pragma once
#include <string>
#include <vector>

#include "com/forms/control.h"

namespace com {

// The common controls' image list: pictures by key, numbered from 1 in the order added. A
// picture here is the key of a stock picture that a renderer knows how to draw.
class ImageList : public Control {
 public:
  explicit ImageList(std::string name);
  bool focusable() const override { return false; }
  // Raises 35602 for a key already used.
  void Add(const std::string& key);
  int count() const { return static_cast<int>(keys_.size()); }
  // The key of a picture given by its 1-based index or by its key; raises 35601 for neither.
  const std::string& Key(const std::string& index_or_key) const;

 private:
  std::vector<std::string> keys_;
};

}  // namespace com
