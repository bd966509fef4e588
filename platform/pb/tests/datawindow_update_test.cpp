// Two operators on one table, each with its own connection and data window: what one changed or
// deleted since the other retrieved is never overwritten or reported as saved. Run on an embedded
// database file and, when OPTDESK_TEST_ODBC names one (scripts/with-server.sh), on a server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "pb/datawindow.h"

namespace {

namespace fs = std::filesystem;

void connect(pb::Transaction& t, const std::string& back_end, const fs::path& file) {
  if (back_end == "Server") {
    t.dbms = "ODBC";
    t.dbparm = "ConnectString='" + std::string(std::getenv("OPTDESK_TEST_ODBC")) + "'";
    const char* password = std::getenv("OPTDESK_ODBC_PASSWORD");
    t.logpass = password ? password : "";
  } else {
    t.database = file.string();
  }
  ASSERT_TRUE(t.connect()) << t.sqlerrtext;
}

class DataWindowUpdateTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "Server" && !std::getenv("OPTDESK_TEST_ODBC"))
      GTEST_SKIP() << "no server: run under scripts/with-server.sh";
    file = fs::temp_directory_path() / ("dw-update-" + std::to_string(getpid()) + ".db");
    fs::remove(file);
    ASSERT_NO_FATAL_FAILURE(connect(a, GetParam(), file));
    ASSERT_NO_FATAL_FAILURE(connect(b, GetParam(), file));
    table = "dwu_" + std::to_string(getpid());
    fill();
  }
  // The table afresh: two household types, one without a floor.
  void fill() {
    a.execute_immediate("DROP TABLE IF EXISTS " + table);
    a.execute_immediate("CREATE TABLE " + table +
                        " (code VARCHAR(4) NOT NULL PRIMARY KEY, name VARCHAR(30) NOT NULL, "
                        "floor DECIMAL(18, 2) NULL)");
    a.execute("INSERT INTO " + table + " VALUES ('01', 'poor', NULL), ('02', 'rich', 100.50)");
    ASSERT_EQ(a.sqlcode, 0) << a.sqlerrtext;
    a.commit();
  }
  void TearDown() override {
    if (!a.connected()) return;
    b.disconnect();
    a.rollback();
    a.execute_immediate("DROP TABLE IF EXISTS " + table);
    a.commit();
    a.disconnect();
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
  }

  // A data window over the table with the given update mode, retrieved on `t`.
  void open(pb::DataWindow& dw, pb::Transaction& t, pb::UpdateWhere where) {
    const std::string name = "d_" + table + "_" + std::to_string(static_cast<int>(where));
    pb::register_dataobject({name,
                             "SELECT code, name, floor FROM " + table + " ORDER BY code",
                             {{.name = "code", .db_column = "code", .key = true},
                              {.name = "name", .db_column = "name", .editable = true},
                              {.name = "floor",
                               .type = pb::ColumnType::Decimal,
                               .db_column = "floor",
                               .editable = true,
                               .decimals = 2}},
                             table,
                             where});
    dw.set_dataobject(name);
    dw.set_trans_object(t);
    ASSERT_EQ(dw.retrieve(), 2) << t.sqlerrtext;
  }

  // The table as "code name floor;" lines, read on a connection of its own choosing.
  std::string rows() {
    std::string out;
    for (const pb::Row& r : a.query("SELECT code, name, floor FROM " + table + " ORDER BY code"))
      out += r.text(0) + " " + r.text(1) + " " + (r.is_null(2) ? "-" : r.decimal(2)->to_string()) +
             ";";
    a.rollback();
    return out;
  }

  fs::path file;
  std::string table;
  pb::Transaction a, b;
};

using Edit = std::function<void(pb::DataWindow&)>;
const Edit kRename01 = [](pb::DataWindow& dw) { dw.set_item(1, "name", "A"); };
const Edit kFloor01 = [](pb::DataWindow& dw) { dw.set_item(1, "floor", "7"); };
const Edit kRename02 = [](pb::DataWindow& dw) { dw.set_item(2, "name", "A"); };
const Edit kDelete01 = [](pb::DataWindow& dw) { dw.delete_row(1); };

// Operator A retrieves, operator B writes and commits, then A saves.
TEST_P(DataWindowUpdateTest, ASaveNeverOverwritesOrMissesWhatBChanged) {
  using W = pb::UpdateWhere;
  const struct {
    const char* name;
    W where;
    const char* b_sql;  // $T: the table
    Edit a_edit;
    bool a_saved;
    const char* after;
  } cases[] = {
      {"changed row", W::KeyAndModifiedColumns, "UPDATE $T SET name = 'B' WHERE code = '01'",
       kRename01, false, "01 B -;02 rich 100.50;"},
      {"deleted row", W::KeyAndModifiedColumns, "DELETE FROM $T WHERE code = '01'", kRename01,
       false, "02 rich 100.50;"},
      {"deleted row, key only", W::KeyColumns, "DELETE FROM $T WHERE code = '01'", kRename01, false,
       "02 rich 100.50;"},
      {"row deleted twice", W::KeyColumns, "DELETE FROM $T WHERE code = '01'", kDelete01, false,
       "02 rich 100.50;"},
      {"different rows", W::KeyAndModifiedColumns, "UPDATE $T SET name = 'B' WHERE code = '02'",
       kRename01, true, "01 A -;02 B 100.50;"},
      {"different columns of one row", W::KeyAndModifiedColumns,
       "UPDATE $T SET name = 'B' WHERE code = '01'", kFloor01, true, "01 B 7.00;02 rich 100.50;"},
      {"different columns, all compared", W::KeyAndUpdatableColumns,
       "UPDATE $T SET name = 'B' WHERE code = '01'", kFloor01, false, "01 B -;02 rich 100.50;"},
      {"NULL filled in meanwhile", W::KeyAndModifiedColumns,
       "UPDATE $T SET floor = 3 WHERE code = '01'", kFloor01, false,
       "01 poor 3.00;02 rich 100.50;"},
      {"key only overwrites", W::KeyColumns, "UPDATE $T SET name = 'B' WHERE code = '01'",
       kRename01, true, "01 A -;02 rich 100.50;"},
      {"nothing changed meanwhile", W::KeyAndUpdatableColumns,
       "UPDATE $T SET name = 'B' WHERE 1 = 0", kRename02, true, "01 poor -;02 A 100.50;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(fill());
    pb::DataWindow dw{"dw_1"};
    ASSERT_NO_FATAL_FAILURE(open(dw, a, c.where));
    std::string sql = c.b_sql;
    sql.replace(sql.find("$T"), 2, table);
    b.execute(sql);
    ASSERT_EQ(b.sqlcode, 0) << b.sqlerrtext;
    b.commit();

    c.a_edit(dw);
    if (c.a_saved) {
      EXPECT_EQ(dw.update(), 1) << a.sqlerrtext;
      a.commit();
    } else {
      EXPECT_EQ(dw.update(), -1);
      EXPECT_EQ(a.sqlcode, -1);
      EXPECT_EQ(a.sqlerrtext, pb::kRowChangedText);
      a.rollback();
    }
    EXPECT_EQ(a.sqlcode, 0) << a.sqlerrtext;
    EXPECT_EQ(rows(), c.after);
  }
}

// Both operators retrieve the same rows and save changes to different ones: both are kept.
TEST_P(DataWindowUpdateTest, BothOperatorsKeepTheirChangesToDifferentRows) {
  pb::DataWindow first{"dw_1"}, second{"dw_1"};
  ASSERT_NO_FATAL_FAILURE(open(first, a, pb::UpdateWhere::KeyAndModifiedColumns));
  ASSERT_NO_FATAL_FAILURE(open(second, b, pb::UpdateWhere::KeyAndModifiedColumns));
  first.set_item(1, "name", "A");
  second.set_item(2, "floor", "200.25");
  ASSERT_EQ(second.update(), 1) << b.sqlerrtext;
  b.commit();
  ASSERT_EQ(first.update(), 1) << a.sqlerrtext;
  a.commit();
  EXPECT_EQ(rows(), "01 A -;02 rich 200.25;");
  // Each then saves again over what the other wrote: only the row the other changed is refused.
  first.set_item(2, "floor", "1");
  EXPECT_EQ(first.update(), -1);
  EXPECT_EQ(a.sqlerrtext, pb::kRowChangedText);
  a.rollback();
  EXPECT_EQ(rows(), "01 A -;02 rich 200.25;");
}

INSTANTIATE_TEST_SUITE_P(Backends, DataWindowUpdateTest, ::testing::Values("Sqlite", "Server"),
                         [](const auto& info) { return info.param; });

// Without a key an UPDATE would have no WHERE clause and one row's change would write every row.
TEST(DataWindowObjects, AnUpdatableObjectNeedsAKeyColumn) {
  EXPECT_THROW(pb::register_dataobject({"d_keyless",
                                        "SELECT code, name FROM t",
                                        {{.name = "code", .db_column = "code"},
                                         {.name = "name", .db_column = "name", .editable = true}},
                                        "t"}),
               std::invalid_argument);
  EXPECT_EQ(pb::find_dataobject("d_keyless"), nullptr);
  // A key that is not a column of the table identifies nothing either.
  EXPECT_THROW(pb::register_dataobject({"d_keyless",
                                        "SELECT code, name FROM t",
                                        {{.name = "code", .key = true},
                                         {.name = "name", .db_column = "name", .editable = true}},
                                        "t"}),
               std::invalid_argument);
  // An object that writes nothing back needs none.
  EXPECT_NO_THROW(pb::register_dataobject(
      {"d_readonly", "SELECT code FROM t", {{.name = "code", .db_column = "code"}}, ""}));
}

TEST(DataWindowObjects, ChangesToAnObjectThatWritesNothingBackAreRefused) {
  pb::Transaction t;
  ASSERT_TRUE(t.connect());
  t.execute_immediate("CREATE TABLE t (code TEXT)");
  t.execute("INSERT INTO t VALUES ('1')");
  t.commit();
  pb::register_dataobject(
      {"d_readonly", "SELECT code FROM t", {{.name = "code", .editable = true}}, ""});
  pb::DataWindow dw{"dw_1"};
  dw.set_dataobject("d_readonly");
  dw.set_trans_object(t);
  ASSERT_EQ(dw.retrieve(), 1);
  EXPECT_EQ(dw.update(), 1);  // nothing to write
  dw.set_item(1, "code", "2");
  EXPECT_EQ(dw.update(), -1);
  EXPECT_EQ(t.sqlerrtext, "data window object d_readonly is not updatable");
}

}  // namespace
