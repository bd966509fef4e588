#include "code_tree.h"

#include <vector>

#include "host_context.h"
#include "pb/strings.h"
#include "unit_of_work.h"

namespace fund {

const CodeTable kRegionTable = {
    // Compared without RTRIM: the server ignores trailing blanks in the comparison anyway, and a
    // function on the column would keep the parent index from serving the test.
    "SELECT COUNT(s_qybm.qymc) FROM s_qybm WHERE s_qybm.qyfbm = ?",
    "SELECT s_qybm.qybm, s_qybm.qymc, (SELECT COUNT(g.qymc) FROM s_qybm g WHERE g.qyfbm = "
    "s_qybm.qybm) "
    "FROM s_qybm WHERE s_qybm.qyfbm = ? ORDER BY s_qybm.qybm ASC",
    "SELECT MAX(CAST(qybm AS BIGINT)) + 1 FROM s_qybm WHERE qyfbm = ?",
    "DELETE FROM s_qybm WHERE qybm = ?",
};

bool has_child_rows(const CodeTable& table, const std::string& code) {
  auto count = sqlca().select_into(table.has_children_sql, {code});
  return count && count->integer(0) > 0;
}

ui::TreeItem code_item(const std::string& code, const std::string& label, bool children) {
  ui::TreeItem item;
  item.data = code;
  item.label = label;
  item.picture = 1;
  item.selected_picture = 2;
  item.children = children;
  return item;
}

void populate_code_item(ui::TreeView& tree, long handle, const CodeTable& table, ItemLabel label) {
  const ui::TreeItem parent = tree.item(handle);
  if (parent.expanded_once) return;

  // A failed read shows the database's text and no children.
  std::vector<ui::TreeItem> items;
  pb::Cursor c_children(sqlca(), table.children_with_counts_sql);
  c_children.open({parent.data});
  pb::Row row;
  while (sqlca().sqlcode == 0 && c_children.fetch(row)) {
    const std::string code = row.text(0);
    items.push_back(
        code_item(code, label == ItemLabel::CodeAndName ? code + " " + row.text(1) : row.text(1),
                  row.integer(2) > 0));
  }
  c_children.close();
  if (sqlca().sqlcode == -1) {
    stop_box("提示", sqlca().sqlerrtext);
    return;
  }
  for (const ui::TreeItem& item : items) tree.insert_item_last(handle, item);
}

void add_saved_item(ui::TreeView& tree, long parent, const CodeTable& table, ItemLabel label,
                    const std::string& code, const std::string& name) {
  ui::TreeItem item = tree.item(parent);
  if (item.expanded_once) {
    tree.insert_item_last(
        parent, code_item(code, label == ItemLabel::CodeAndName ? code + " " + name : name, false));
  } else {
    populate_code_item(tree, parent, table, label);
    item = tree.item(parent);
  }
  // The button also keeps the parent from being deleted while the new row hangs under it.
  item.expanded_once = true;
  item.children = true;
  tree.set_item(parent, item);
}

bool delete_code_item(ui::TreeView& tree, long handle, const CodeTable& table,
                      const std::string& code) {
  UnitOfWork work;
  // The table decides too, in the delete's own unit of work: another operator may have added a
  // row below since the tree was loaded.
  if (tree.item(handle).children || has_child_rows(table, code)) {
    stop_box("错误", "不能删除该项目");
    return false;
  }
  // An unread count is no proof that nothing hangs below.
  if (sqlca().sqlcode == -1) {
    stop_box("提示", work.rollback());
    return false;
  }
  if (!ask_box("确认", "确认删除该区域")) return false;
  sqlca().execute(table.delete_sql, {code});
  if (!work.commit()) {
    stop_box("提示", work.rollback());
    return false;
  }
  tree.delete_item(handle);
  return true;
}

std::optional<std::string> next_child_code(const CodeTable& table, const std::string& parent) {
  auto next = sqlca().select_into(table.next_code_sql, {parent});
  if (!next || next->is_null(0)) return std::nullopt;
  return next->text(0);
}

std::string label_name(const std::string& label, const std::string& code) {
  return pb::mid(label, pb::len(code) + 2);
}

}  // namespace fund
