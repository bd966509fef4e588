/*
 * An in-memory recordset exposed through automation: fixed field names, rows of values, and a
 * cursor that MoveNext advances and MoveFirst resets to row 0. Fields are looked up by
 * case-insensitive name or by 0-based ordinal. Reading a value with no current record raises 3021.
 * "Fields" returns a new Field object holding copies of the name and the current value, while
 * "Collect" returns the value itself.
 */
#include "com/recordset.h"

#include <strings.h>

#include "com/error.h"

namespace com {
namespace {

constexpr std::int32_t kItemNotFound = 3265;
constexpr std::int32_t kNoCurrentRecord = 3021;

class Field final : public AutoObject {
 public:
  Field(std::string name, Variant value) : AutoObject("Field") {
    // The value and name are captured by copy, so a Field keeps what it read even after the cursor
    // moves.
    DefineProperty(
        "Value", [value](Args&) { return value; }, {}, DISPID_VALUE);
    DefineProperty("Name", [name](Args&) { return Variant(name); });
  }

 private:
  // The private destructor keeps a Field from being created on the stack or deleted from outside.
  ~Field() override = default;
};

}  // namespace

Recordset::Recordset(std::vector<std::string> fields, std::vector<std::vector<Variant>> rows)
    : AutoObject("Recordset"), fields_(std::move(fields)), rows_(std::move(rows)) {
  // Short rows are padded with default Variants and long rows are cut, so each row has one value
  // per field and rows_[row_][i] stays in range.
  for (auto& row : rows_) row.resize(fields_.size());
  DefineProperty("EOF", [this](Args&) { return Variant(Eof()); });
  // BOF is true only for an empty recordset and does not depend on the cursor.
  DefineProperty("BOF", [this](Args&) { return Variant(rows_.empty()); });
  DefineProperty("RecordCount", [this](Args&) { return Variant(static_cast<int>(rows_.size())); });
  DefineMethod("MoveNext", [this](Args&) {
    MoveNext();
    return Variant();
  });
  DefineMethod("MoveFirst", [this](Args&) {
    row_ = 0;
    return Variant();
  });
  DefineProperty("Fields", [this](Args& a) {
    std::size_t i = FieldIndex(a[0]);
    return Variant(MakePtr<Field>(fields_[i], Value(a[0])));
  });
  DefineProperty("Collect", [this](Args& a) { return Value(a[0]); });
}

void Recordset::MoveNext() {
  if (Eof())
    throw ComError(kNoCurrentRecord,
                   "Either BOF or EOF is True, or the current record has been deleted.");
  ++row_;
}

std::size_t Recordset::FieldIndex(const Variant& field) const {
  // Strings are matched only by name, so "1" never falls back to ordinal 1. Empty counts as
  // numeric elsewhere but is rejected here, so a missing argument does not select field 0.
  if (field.type() == VarType::String) {
    const std::string name = field.ToString();
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (strcasecmp(fields_[i].c_str(), name.c_str()) == 0) return i;
  } else if (field.IsNumeric() && !field.IsEmpty()) {
    // A fractional ordinal is rounded by ToLong, so 1.5 selects field 2.
    std::int32_t i = field.ToLong();
    if (i >= 0 && static_cast<std::size_t>(i) < fields_.size()) return static_cast<std::size_t>(i);
  }
  throw ComError(
      kItemNotFound,
      "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

const Variant& Recordset::Value(const Variant& field) const {
  // The field is checked before the cursor, so a bad name raises 3265 even at EOF.
  std::size_t i = FieldIndex(field);
  if (Eof())
    throw ComError(kNoCurrentRecord,
                   "Either BOF or EOF is True, or the current record has been deleted.");
  return rows_[row_][i];
}

}  // namespace com
