/*
 * Keeps the registry of data window objects and the rows of the DataWindow control. retrieve()
 * loads a query's rows into values typed by column, each row with a copy of its original values
 * and a state. Items are set by the program or the user from text converted to the column's type.
 * update() then writes deletions first, then inserts and updates, as statements with bound values
 * against the object's update table. The original values build the WHERE clause, so an update or
 * delete that matches no row fails as a changed row. Each change to the rows' values or count
 * calls changed("rows") so that a view can redraw.
 */
#include "pb/datawindow.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace pb {
namespace {
// A function-local static, so the registry exists on first use whatever the order of static
// initialization.
std::map<std::string, DataWindowObject>& objects() {
  static std::map<std::string, DataWindowObject> o;
  return o;
}

std::optional<Value> convert(const DwColumn& column, const std::string& text) {
  const ColumnType type = column.type;
  const int decimals = column.decimals;
  // Empty text is NULL for every column type.
  if (text.empty()) return Value{};
  switch (type) {
    case ColumnType::String:
      return Value{text};
    case ColumnType::Number:
    case ColumnType::Decimal: {
      auto d = Decimal::parse(text);
      if (!d) return std::nullopt;
      // Refuses more places than the column has: with two decimals "3.456" formats to "3.46" and
      // no longer matches, while "3.5" gives "3.50" and is accepted.
      if (decimals >= 0 && Decimal::parse(d->format(decimals)) != d) return std::nullopt;
      // Precision counts all digits, so DECIMAL(5,2) allows three whole digits and refuses "1234";
      // negative decimals count as zero.
      if (column.precision > 0 && d->whole_digits() > column.precision - std::max(decimals, 0))
        return std::nullopt;
      // A whole Number is kept as a 64-bit integer when it fits; otherwise it stays a Decimal.
      if (type == ColumnType::Number && d->units() % Decimal::kUnit == 0)
        if (auto whole = d->whole()) return Value{*whole};
      return Value{*d};
    }
    case ColumnType::DateTime: {
      auto t = DateTime::parse(text);
      if (!t) return std::nullopt;
      return Value{*t};
    }
  }
  return std::nullopt;
}

// Database values take the column's type so that decimals stay exact on their way back.
Value typed(ColumnType type, const Row& row, size_t i) {
  // When the value cannot take the column's type, the database's own value is kept; a String
  // column always takes the database's rendering.
  if (row.is_null(i)) return Value{};
  switch (type) {
    case ColumnType::Decimal:
      if (auto d = row.decimal(i)) return *d;
      break;
    case ColumnType::Number:
      // An integer stays an integer, so it is not turned into a decimal.
      if (std::holds_alternative<std::int64_t>(row.value(i))) return row.value(i);
      if (auto d = row.decimal(i)) return *d;
      break;
    case ColumnType::DateTime:
      if (auto t = row.datetime(i)) return *t;
      break;
    case ColumnType::String:
      return row.text(i);
  }
  return row.value(i);
}
}  // namespace

// Throws when an object names an update table but has no key column with a database column;
// registering a name again replaces the earlier object.
void register_dataobject(DataWindowObject object) {
  const bool keyed = std::any_of(object.columns.begin(), object.columns.end(),
                                 [](const DwColumn& c) { return c.key && !c.db_column.empty(); });
  if (!object.update_table.empty() && !keyed)
    throw std::invalid_argument("data window object " + object.name + " updates " +
                                object.update_table + " without a key column");
  std::string name = object.name;
  objects()[name] = std::move(object);
}

const DataWindowObject* find_dataobject(const std::string& name) {
  auto it = objects().find(name);
  return it == objects().end() ? nullptr : &it->second;
}

DataWindow::DataWindow(std::string name) : ui::Control(std::move(name), "datawindow") {
  register_property(
      "dataobject", [this] { return object_.name; }, nullptr);
  register_property(
      "rows", [this] { return std::to_string(rows_.size()); }, nullptr);
}

// Copies the registered object, so registering the same name again later does not change this
// window; reset() then drops every row and pending delete of the previous object.
void DataWindow::set_dataobject(const std::string& name) {
  const DataWindowObject* object = find_dataobject(name);
  if (!object) throw std::invalid_argument("unknown data window object " + name);
  object_ = *object;
  changed("dataobject");
  reset();
}

void DataWindow::reset() {
  rows_.clear();
  deleted_.clear();
  changed("rows");
}

long DataWindow::retrieve(const Params& args) {
  // Returns -1 without a transaction; on a failed query the rows already shown and their change
  // flags are kept.
  if (!trans_) return -1;
  std::vector<Row> rows = trans_->query(object_.select, args);
  if (trans_->sqlcode == -1) return -1;
  rows_.clear();
  deleted_.clear();
  for (const Row& r : rows) {
    DwRow row;
    // Query columns beyond the object's are dropped, and object columns the query lacks stay NULL
    // through the resize below.
    for (size_t i = 0; i < object_.columns.size() && i < r.size(); ++i)
      row.values.push_back(typed(object_.columns[i].type, r, i));
    row.values.resize(object_.columns.size());
    // The original values are the baseline both for the WHERE clause of later writes and for
    // telling which columns changed.
    row.original = row.values;
    rows_.push_back(std::move(row));
  }
  changed("rows");
  return row_count();
}

int DataWindow::column_index(const std::string& column) const {
  for (size_t i = 0; i < object_.columns.size(); ++i)
    if (object_.columns[i].name == column) return static_cast<int>(i);
  return -1;
}

const Value& DataWindow::get_item(long row, const std::string& column) const {
  int c = column_index(column);
  // Unlike set_item_value, a bad row or column throws instead of returning -1.
  if (c < 0 || row < 1 || row > row_count())
    throw std::out_of_range(name() + ": no cell " + std::to_string(row) + "/" + column);
  return rows_[row - 1].values[c];
}

std::string DataWindow::get_item_string(long row, const std::string& column) const {
  return to_text(get_item(row, column));
}

int DataWindow::set_item_value(long row, const std::string& column, const Value& value) {
  int c = column_index(column);
  if (c < 0 || row < 1 || row > row_count()) return -1;
  DwRow& r = rows_[row - 1];
  r.values[c] = value;
  // A New row keeps its state, so update() still inserts it rather than updating it.
  if (r.state == RowState::Unchanged) r.state = RowState::Modified;
  changed("rows");
  return 1;
}

int DataWindow::set_item(long row, const std::string& column, const std::string& text) {
  int c = column_index(column);
  if (c < 0) return -1;
  auto value = convert(object_.columns[c], text);
  if (!value) return -1;
  return set_item_value(row, column, *value);
}

long DataWindow::insert_row(long before) {
  DwRow row;
  row.values.resize(object_.columns.size());
  row.original = row.values;
  row.state = RowState::New;
  // Zero, negative or past-the-end positions append; the new row's number is returned, e.g. 3 on a
  // two-row window.
  if (before <= 0 || before > row_count()) {
    rows_.push_back(std::move(row));
    changed("rows");
    return row_count();
  }
  rows_.insert(rows_.begin() + (before - 1), std::move(row));
  changed("rows");
  return before;
}

int DataWindow::delete_row(long row) {
  if (row < 1 || row > row_count()) return -1;
  // A New row never reached the database, so dropping it needs no DELETE.
  if (rows_[row - 1].state != RowState::New) deleted_.push_back(rows_[row - 1]);
  rows_.erase(rows_.begin() + (row - 1));
  changed("rows");
  return 1;
}

namespace {
bool updatable(const DwColumn& c) { return c.editable && !c.db_column.empty(); }
}  // namespace

// Key columns with a database column are always compared; other updatable columns only as the
// object's update-where rule says. Parameters are appended after any SET parameters, so their
// order matches the placeholders.
std::string DataWindow::where_clause(const DwRow& row, Params& params) const {
  std::string where;
  for (size_t i = 0; i < object_.columns.size(); ++i) {
    const DwColumn& c = object_.columns[i];
    bool compared = c.key && !c.db_column.empty();
    if (!compared && updatable(c)) {
      if (object_.where == UpdateWhere::KeyAndUpdatableColumns) compared = true;
      if (object_.where == UpdateWhere::KeyAndModifiedColumns)
        compared = row.values[i] != row.original[i];
    }
    if (!compared) continue;
    where += where.empty() ? " WHERE " : " AND ";
    // A retrieved NULL is compared as what it is: `= NULL` would never match.
    if (is_null(row.original[i])) {
      where += c.db_column + " IS NULL";
    } else {
      where += c.db_column + " = ?";
      params.push_back(row.original[i]);
    }
  }
  return where;
}

bool DataWindow::write_row(const std::string& sql, const Params& params) {
  trans_->execute(sql, params);
  if (trans_->sqlcode != 0) return false;
  // A statement that ran but matched no row counts as a conflict, not success.
  if (trans_->sqlnrows > 0) return true;
  // Someone changed or deleted the row since it was retrieved: writing on would lose their change
  // or report a save that wrote nothing.
  trans_->sqlcode = -1;
  trans_->sqldbcode = 0;
  trans_->sqlerrtext = kRowChangedText;
  return false;
}

// An insert writes every column that has a database column, editable or not, so key columns a user
// cannot edit are still inserted.
bool DataWindow::run_update(const DwRow& row) {
  Params params;
  if (row.state == RowState::New) {
    std::string cols, marks;
    for (size_t i = 0; i < object_.columns.size(); ++i) {
      if (object_.columns[i].db_column.empty()) continue;
      cols += (cols.empty() ? "" : ", ") + object_.columns[i].db_column;
      marks += marks.empty() ? "?" : ", ?";
      params.push_back(row.values[i]);
    }
    trans_->execute(
        "INSERT INTO " + object_.update_table + " (" + cols + ") VALUES (" + marks + ")", params);
    return trans_->sqlcode == 0;
  }
  std::string sets;
  for (size_t i = 0; i < object_.columns.size(); ++i) {
    const DwColumn& c = object_.columns[i];
    // Only updatable columns whose value changed are set; a Modified row with no such change
    // writes nothing and succeeds.
    if (!updatable(c) || row.values[i] == row.original[i]) continue;
    sets += (sets.empty() ? "" : ", ") + c.db_column + " = ?";
    params.push_back(row.values[i]);
  }
  if (sets.empty()) return true;
  const std::string where = where_clause(row, params);
  return write_row("UPDATE " + object_.update_table + " SET " + sets + where, params);
}

bool DataWindow::run_delete(const DwRow& row) {
  Params params;
  const std::string where = where_clause(row, params);
  return write_row("DELETE FROM " + object_.update_table + where, params);
}

int DataWindow::update(bool reset_flags) {
  if (!trans_) return -1;
  // With nothing pending, update() succeeds without touching the database, even for an object
  // without an update table.
  const bool pending = !deleted_.empty() || std::any_of(rows_.begin(), rows_.end(), [](auto& r) {
    return r.state != RowState::Unchanged;
  });
  if (!pending) return 1;
  if (object_.update_table.empty()) {
    trans_->sqlcode = -1;
    trans_->sqlerrtext = "data window object " + object_.name + " is not updatable";
    return -1;
  }
  // Deletes run before inserts and updates. The first failure stops the save with the
  // transaction's status as left; nothing is rolled back here and the flags stay, so another
  // update() writes the same rows again.
  for (const DwRow& row : deleted_)
    if (!run_delete(row)) return -1;
  for (const DwRow& row : rows_)
    if (row.state != RowState::Unchanged && !run_update(row)) return -1;
  // With reset_flags false the flags stay until reset_update() is called, for example after a
  // commit.
  if (reset_flags) reset_update();
  return 1;
}

void DataWindow::reset_update() {
  // Like the runtime, a successful update clears the change flags.
  deleted_.clear();
  for (DwRow& row : rows_) {
    row.original = row.values;
    row.state = RowState::Unchanged;
  }
}

// An editable_when column must hold a nonzero number for the cell to be editable: NULL, text that
// is no number, or 0 make it read-only, while "1" allows editing.
bool DataWindow::editable(long row, const std::string& column) const {
  int c = column_index(column);
  if (c < 0 || row < 1 || row > row_count() || !object_.columns[c].editable) return false;
  const std::string& when = object_.columns[c].editable_when;
  if (when.empty()) return true;
  const Value& flag = get_item(row, when);
  if (is_null(flag)) return false;
  auto number = Decimal::parse(get_item_string(row, when));
  return number && *number != Decimal();
}

// on_item_changed receives the user's text as typed, not the stored rendering, and only after the
// value was accepted.
int DataWindow::edit_by_user(long row, const std::string& column, const std::string& text) {
  if (!editable(row, column)) return -1;
  int result = set_item(row, column, text);
  if (result == 1 && on_item_changed) on_item_changed(row, column, text);
  return result;
}

}  // namespace pb
