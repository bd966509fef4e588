#pragma once
// A forward-only recordset with named fields, as a data object answers a query.
#include <string>
#include <vector>

#include "com/dispatch.h"

namespace com {

// Late-bound members: EOF, BOF, RecordCount, MoveNext, MoveFirst, Fields(name or index) giving
// a field with Name and Value, and Collect(name or index) giving the value directly.
class Recordset final : public AutoObject {
 public:
  Recordset(std::vector<std::string> fields, std::vector<std::vector<Variant>> rows);

  bool Eof() const { return row_ >= rows_.size(); }
  void MoveNext();
  std::size_t RecordCount() const { return rows_.size(); }
  // Raises 3265 when no field has that name or position.
  const Variant& Value(const Variant& field) const;

 private:
  ~Recordset() override = default;
  std::size_t FieldIndex(const Variant& field) const;

  std::vector<std::string> fields_;
  std::vector<std::vector<Variant>> rows_;
  std::size_t row_ = 0;
};

}  // namespace com
