#pragma once
// Data windows: a control bound by name to a presentation object that the host defines (its
// retrieval statement, its columns and how its changes go back to one table).
#include <functional>
#include <string>
#include <vector>

#include "pb/transaction.h"
#include "ui/control.h"

namespace pb {

enum class ColumnType { String, Number, Decimal, DateTime };

struct DwColumn {
  // Every member has its default here, so a definition names only what it needs.
  std::string name{};  // the column name the windows use
  ColumnType type = ColumnType::String;
  std::string db_column{};  // column of the update table; empty: not written back
  bool editable = false;
  bool key = false;   // identifies the row in updates and deletes
  int decimals = -1;  // places a typed decimal may have (2 for money); -1: the type's own
  // Digits in all, as the column's DECIMAL(p, s) says (18 for money); 0: as many as the type holds.
  // A typed number with more digits before the point than p - s is refused, as the server would.
  int precision = 0;
  // How the column shows: its heading (empty: the name), its width in layout units (0: as wide
  // as its contents) and whether it shows at all (internal keys and helper columns do not).
  std::string header{};
  int width = 0;
  bool visible = true;
  // An editable column may be editable only in some rows: those where this other column holds
  // a non-zero number (a leaf account's amounts, say). Empty: every row.
  std::string editable_when{};
};

// Which retrieved values the WHERE clause of an UPDATE or DELETE compares besides the key, as the
// runtime's update properties name them: none; every updatable column; the columns this update
// changes. A statement that then changes no row finds the row changed or deleted by someone else
// since it was retrieved, and the update fails with kRowChangedText.
enum class UpdateWhere { KeyColumns, KeyAndUpdatableColumns, KeyAndModifiedColumns };

// The runtime's error text for an UPDATE or DELETE that found its row no longer as retrieved.
inline constexpr const char* kRowChangedText = "Row changed between retrieve and update.";

struct DataWindowObject {
  std::string name;
  std::string select;  // retrieval arguments are `?` host variables in order
  std::vector<DwColumn> columns;
  std::string update_table;  // empty: the object writes nothing back
  UpdateWhere where = UpdateWhere::KeyAndUpdatableColumns;
};

// Presentation objects are registered by the host and looked up by name. An object that writes
// back needs a key column of its table (without one a row's UPDATE would write every row): it is
// refused with std::invalid_argument.
void register_dataobject(DataWindowObject object);
const DataWindowObject* find_dataobject(const std::string& name);

class DataWindow : public ui::Control {
 public:
  explicit DataWindow(std::string name);

  const std::string& dataobject() const { return object_.name; }
  // Throws std::invalid_argument for an unknown object.
  void set_dataobject(const std::string& name);
  void set_trans_object(Transaction& trans) { trans_ = &trans; }

  // Row count, or -1 with the transaction's status on failure.
  long retrieve(const Params& args = {});
  void reset();
  long row_count() const { return static_cast<long>(rows_.size()); }
  // 1-based row; -1 for an unknown column or row.
  int column_index(const std::string& column) const;
  const Value& get_item(long row, const std::string& column) const;
  std::string get_item_string(long row, const std::string& column) const;
  // Sets silently and marks the row modified. Returns 1, or -1 when the value does not fit the
  // column type.
  int set_item(long row, const std::string& column, const std::string& text);
  int set_item_value(long row, const std::string& column, const Value& value);
  long insert_row(long before);  // 0 appends; returns the new row
  int delete_row(long row);

  // Writes inserted, modified and deleted rows through the transaction without committing.
  // Returns 1, or -1 with the transaction's status on the first failing statement; an UPDATE or
  // DELETE that changed no row fails with sqlcode -1 and kRowChangedText. With
  // reset_flags false the rows stay marked as changed, so that a unit of work that fails after this
  // update and rolls back can write them again; reset_update() clears the marks once it committed.
  int update(bool reset_flags = true);
  void reset_update();

  const std::vector<DwColumn>& columns() const { return object_.columns; }
  // Whether the user may edit this cell: the column is editable, in this row too.
  bool editable(long row, const std::string& column) const;

  // What a user does: edits one cell; raises itemchanged with the row, column and text. A cell
  // that is not editable refuses the edit (-1) and raises nothing.
  int edit_by_user(long row, const std::string& column, const std::string& text);
  std::function<void(long row, const std::string& column, const std::string& text)> on_item_changed;

 private:
  enum class RowState { Unchanged, Modified, New };
  struct DwRow {
    std::vector<Value> values;
    std::vector<Value> original;
    RowState state = RowState::Unchanged;
  };
  bool run_update(const DwRow& row);
  bool run_delete(const DwRow& row);
  // " WHERE ..." for a retrieved row, with its host variables appended to params.
  std::string where_clause(const DwRow& row, Params& params) const;
  // Runs an UPDATE or DELETE of one retrieved row: true when it changed that row.
  bool write_row(const std::string& sql, const Params& params);

  DataWindowObject object_;
  Transaction* trans_ = nullptr;
  std::vector<DwRow> rows_;
  std::vector<DwRow> deleted_;
};

}  // namespace pb
