// Expanding a region with 2,000 sub-regions in a table of 20,000: the tree's statement (each child
// with its has-children count on the parent index, and in an RTRIM form that cannot use the index)
// against one grouped query that gives every child and its count at once.
#include <benchmark/benchmark.h>

#include <string>

#include "code_tree.h"
#include "pb/runtime.h"
#include "pb/strings.h"

namespace {

constexpr int kChildren = 2000;
// Each of the 1,000 even-numbered children gets 18 grandchildren. Half the children therefore show
// an expand button, and the table holds 21,001 rows.
constexpr int kGrandchildrenEach = 18;  // under every second child: 18,000 more rows

const char kParent[] = "101";

// The child's segment is four digits after the parent code, so child 7 is "1010007".
std::string child_code(int i) { return kParent + pb::right("0000" + std::to_string(i), 4); }

// Fills an in-memory database once per process. Every benchmark in the file shares it, so
// whichever runs first pays for the load.
void fill_database() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  pb::Transaction& sqlca = pb::sqlca();
  sqlca.database = ":memory:";
  sqlca.connect();
  sqlca.execute_immediate(
      "CREATE TABLE s_qybm (qybm VARCHAR(12) NOT NULL PRIMARY KEY, qymc VARCHAR(50) NOT NULL,"
      " qyfbm VARCHAR(12) NOT NULL, qyjb INT NULL, dwmc VARCHAR(60) NULL);"
      "CREATE INDEX ix_s_qybm_qyfbm ON s_qybm (qyfbm);");
  const char* insert = "INSERT INTO s_qybm (qybm, qymc, qyfbm, qyjb, dwmc) VALUES (?, ?, ?, ?, '')";
  // The root row's parent code is "8", a code no row in the table has; only the generated children
  // hang under kParent.
  sqlca.execute(insert,
                {std::string(kParent), std::string("青山省"), std::string("8"), std::int64_t{1}});
  for (int i = 0; i < kChildren; ++i) {
    std::string code = child_code(i);
    sqlca.execute(insert, {code, "区" + code, std::string(kParent), std::int64_t{2}});
    if (i % 2 != 0) continue;
    for (int j = 0; j < kGrandchildrenEach; ++j) {
      // The grandchild's segment is two digits, so grandchild 5 of "1010000" is "101000005".
      std::string grandchild = code + pb::right("00" + std::to_string(j), 2);
      sqlca.execute(insert, {grandchild, "乡" + grandchild, code, std::int64_t{3}});
    }
  }
  sqlca.commit();
}

void expand_with(benchmark::State& state, const fund::CodeTable& table) {
  fill_database();
  for (auto _ : state) {
    // Each iteration builds a fresh tree, because populate_code_item does nothing for an item that
    // was expanded before.
    ui::TreeView tree("tv_1");
    long root = tree.insert_item_last(0, fund::code_item(kParent, "青山省", true));
    fund::populate_code_item(tree, root, table, fund::ItemLabel::CodeAndName);
    benchmark::DoNotOptimize(tree.children(root).size());
  }
  pb::sqlca().commit();
}

void BM_ExpandPerChildIndexed(benchmark::State& state) { expand_with(state, fund::kRegionTable); }

void BM_ExpandPerChildRtrim(benchmark::State& state) {
  fund::CodeTable table = fund::kRegionTable;
  // This is the same statement as kRegionTable's, except that RTRIM is applied to g.qyfbm in the
  // count subquery.
  table.children_with_counts_sql =
      "SELECT s_qybm.qybm, s_qybm.qymc, (SELECT COUNT(g.qymc) FROM s_qybm g WHERE RTRIM(g.qyfbm) = "
      "s_qybm.qybm) "
      "FROM s_qybm WHERE s_qybm.qyfbm = ? ORDER BY s_qybm.qybm ASC";
  expand_with(state, table);
}

// Every child with its number of sub-regions in one statement.
void expand_grouped(ui::TreeView& tree, long root) {
  // The LEFT JOIN keeps children that have no sub-regions. COUNT(g.qybm) skips the NULLs on the
  // unmatched side, so those children count 0 and get no expand button.
  pb::Cursor cursor(
      pb::sqlca(),
      "SELECT c.qybm, c.qymc, COUNT(g.qybm) FROM s_qybm c LEFT JOIN s_qybm g ON g.qyfbm = c.qybm"
      " WHERE c.qyfbm = ? GROUP BY c.qybm, c.qymc ORDER BY c.qybm");
  cursor.open({std::string(kParent)});
  pb::Row row;
  while (cursor.fetch(row))
    tree.insert_item_last(
        root, fund::code_item(row.text(0), row.text(0) + " " + row.text(1), row.integer(2) > 0));
}

// The items of the root's children, one line each, to compare two ways of loading them.
std::string dump(const ui::TreeView& tree, long root) {
  std::string out;
  // A trailing " +" marks an item with an expand button. The comparison therefore covers code,
  // label and the has-children flag, in order.
  for (long h : tree.children(root))
    out += tree.item(h).data + " " + tree.item(h).label + (tree.item(h).children ? " +\n" : "\n");
  return out;
}

void BM_ExpandGroupedQuery(benchmark::State& state) {
  fill_database();
  ui::TreeView per_child("tv_1"), grouped("tv_1");
  long a = per_child.insert_item_last(0, fund::code_item(kParent, "青山省", true));
  long b = grouped.insert_item_last(0, fund::code_item(kParent, "青山省", true));
  fund::populate_code_item(per_child, a, fund::kRegionTable, fund::ItemLabel::CodeAndName);
  expand_grouped(grouped, b);
  // This check runs once, outside the timing: the grouped query must yield exactly the per-child
  // items. The count test keeps two empty trees from passing as equal.
  if (dump(per_child, a) != dump(grouped, b) || per_child.children(a).size() != kChildren) {
    state.SkipWithError("the grouped query loads other items than the per-child test");
    return;
  }
  for (auto _ : state) {
    ui::TreeView tree("tv_1");
    long root = tree.insert_item_last(0, fund::code_item(kParent, "青山省", true));
    expand_grouped(tree, root);
    benchmark::DoNotOptimize(tree.children(root).size());
  }
  pb::sqlca().commit();
}

BENCHMARK(BM_ExpandPerChildIndexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandPerChildRtrim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandGroupedQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
