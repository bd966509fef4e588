/*
 * Exercises DataWindow over the embedded database: a definition is registered by name with its
 * SELECT, typed columns and update table, then a DataWindow is bound to it with set_dataobject and
 * to a connection with set_trans_object. Only after that does it retrieve, take edits through
 * set_item or edit_by_user, and write them with update. update does not commit; each test commits
 * or rolls back on the transaction itself. A trigger makes an UPDATE that sets label to 'bad' fail
 * with the text "no", giving a real database failure to test.
 */
#include "pb/datawindow.h"

#include <gtest/gtest.h>

namespace {

class DataWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.connect());
    t.execute_immediate(
        "CREATE TABLE amounts (id TEXT PRIMARY KEY, amount DECIMAL(18,2), label TEXT);"
        "INSERT INTO amounts VALUES ('1', 10.10, 'a'), ('2', 0.20, 'b');"
        "CREATE TRIGGER refuse BEFORE UPDATE ON amounts WHEN NEW.label = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    t.commit();
    // id is the key and not editable. amount is an editable decimal with two places.
    pb::register_dataobject({"d_amounts",
                             "SELECT id, amount, label FROM amounts WHERE id >= ? ORDER BY id",
                             {{"id", pb::ColumnType::String, "id", false, true},
                              {"amount", pb::ColumnType::Decimal, "amount", true, false, 2, 18},
                              {"label", pb::ColumnType::String, "label", true, false}},
                             "amounts"});
    dw.set_dataobject("d_amounts");
    dw.set_trans_object(t);
  }
  pb::Transaction t;
  pb::DataWindow dw{"dw_1"};
};

TEST_F(DataWindowTest, RetrievesTypedAndWritesOnlyChangedCells) {
  // The argument "1" for id >= ? retrieves both rows, numbered from 1.
  ASSERT_EQ(dw.retrieve({std::string("1")}), 2);
  EXPECT_EQ(dw.get_item_string(1, "amount"), "10.10");
  EXPECT_EQ(dw.set_item(2, "amount", "0.1"), 1);
  // Text that is not a number is refused with -1.
  EXPECT_EQ(dw.set_item(2, "amount", "abc"), -1);
  ASSERT_EQ(dw.update(), 1);
  t.commit();
  auto sum = t.select_into("SELECT SUM(amount) FROM amounts");
  // Only row 2's amount changed: 10.10 + 0.10 = 10.20.
  EXPECT_EQ(sum->decimal(0)->to_string(), "10.20");
}

TEST_F(DataWindowTest, FailedUpdateKeepsTheChangesPending) {
  dw.retrieve({std::string("1")});
  dw.set_item(1, "label", "bad");
  // The trigger's text comes through in sqlerrtext.
  EXPECT_EQ(dw.update(), -1);
  EXPECT_EQ(t.sqlerrtext, "no");
  t.rollback();
  // The change stayed pending after the failure, so the second update writes the row.
  dw.set_item(1, "label", "good");
  EXPECT_EQ(dw.update(), 1);
  t.commit();
  EXPECT_EQ(t.select_into("SELECT label FROM amounts WHERE id = '1'")->text(0), "good");
}

TEST_F(DataWindowTest, MoneyCellsTakeAtMostTheColumnsPlaces) {
  dw.retrieve({std::string("1")});
  const struct {
    const char* text;
    int result;
  } cases[] = {{"300.10", 1},   {"300.1", 1},  {"-5", 1},
               {"300.105", -1}, {"0.001", -1}, {"300.100000", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dw.set_item(1, "amount", c.text), c.result);
  }
  // Refused values leave the cell alone, so the last accepted "300.100000" reads "300.10".
  EXPECT_EQ(dw.get_item_string(1, "amount"), "300.10");
}

// DECIMAL(18, 2) holds 16 digits before the point: one more is refused as typed, however long the
// text, and nothing overflows on the way.
TEST_F(DataWindowTest, MoneyCellsRefuseWhatTheColumnCannotHold) {
  dw.retrieve({std::string("1")});
  const struct {
    const char* text;
    int result;
  } cases[] = {
      {"9223372036854.78", 1},       {"9223372036855", 1},
      {"9999999999999999.99", 1},    {"-9999999999999999.99", 1},
      {"0009999999999999999.99", 1}, {"10000000000000000", -1},
      {"-10000000000000000.00", -1}, {"99999999999999999999999999999999999999999", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dw.set_item(1, "amount", c.text), c.result);
  }
  // The last accepted text, "0009999999999999999.99", still has sixteen digits before the point,
  // and the three texts after it are refused.
  EXPECT_EQ(dw.get_item_string(1, "amount"), "9999999999999999.99");
}

TEST_F(DataWindowTest, UpdateKeptPendingIsWrittenAgainAfterALaterRollback) {
  dw.retrieve({std::string("1")});
  dw.set_item(1, "amount", "7.77");
  // update(false) writes but keeps the changes pending, so after the rollback they are written
  // again.
  ASSERT_EQ(dw.update(false), 1);
  t.rollback();  // a later statement of the same unit of work failed
  ASSERT_EQ(dw.update(false), 1);
  t.commit();
  // reset_update clears the pending changes, so the later update writes nothing and the direct "1"
  // survives as "1.00".
  dw.reset_update();
  EXPECT_EQ(t.select_into("SELECT amount FROM amounts WHERE id = '1'")->decimal(0)->to_string(),
            "7.77");
  t.execute("UPDATE amounts SET amount = 1 WHERE id = '1'");
  t.commit();
  ASSERT_EQ(dw.update(), 1);  // nothing left to write
  t.commit();
  EXPECT_EQ(t.select_into("SELECT amount FROM amounts WHERE id = '1'")->decimal(0)->to_string(),
            "1.00");
}

TEST_F(DataWindowTest, InsertsAndDeletes) {
  dw.retrieve({std::string("1")});
  // insert_row returns the new row's number for the set_item calls that follow.
  long row = dw.insert_row(0);
  dw.set_item(row, "id", "3");
  dw.set_item(row, "amount", "1.05");
  dw.delete_row(1);
  // The delete of id '1' and the insert of '3' go out together, leaving ids '2' and '3'.
  ASSERT_EQ(dw.update(), 1);
  t.commit();
  auto rows = t.query("SELECT id, amount FROM amounts ORDER BY id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text(0), "2");
  EXPECT_EQ(rows[1].decimal(1)->to_string(), "1.05");
}

}  // namespace

namespace {

// Amounts typed only where the row's leaf flag says so: a parent's amount is computed.
TEST(DataWindowRows, EditableOnlyWhereTheRowAllowsIt) {
  pb::Transaction t;
  ASSERT_TRUE(t.connect());
  t.execute_immediate(
      "CREATE TABLE accounts (code TEXT PRIMARY KEY, amount DECIMAL(18,2), leaf INT);"
      "INSERT INTO accounts VALUES ('10', 0, 0), ('1001', 0, 1), ('1002', 0, NULL);");
  t.commit();
  // editable_when names the row's flag column: amount is editable where leaf is 1, but not where
  // it is 0 or NULL.
  pb::register_dataobject({"d_leaf_amounts",
                           "SELECT code, amount, leaf FROM accounts ORDER BY code",
                           {{.name = "code", .db_column = "code", .key = true},
                            {.name = "amount",
                             .type = pb::ColumnType::Decimal,
                             .db_column = "amount",
                             .editable = true,
                             .decimals = 2,
                             .editable_when = "leaf"},
                            {.name = "leaf", .type = pb::ColumnType::Number}},
                           "accounts"});
  pb::DataWindow dw("dw_1");
  dw.set_dataobject("d_leaf_amounts");
  dw.set_trans_object(t);
  // The SELECT takes no arguments, and all three rows are read.
  ASSERT_EQ(dw.retrieve(), 3);
  int changes = 0;
  dw.on_item_changed = [&](long, const std::string&, const std::string&) { ++changes; };
  const struct {
    long row;
    const char* column;
    bool editable;
  } cases[] = {
      {1, "amount", false},  // leaf 0: a parent
      {2, "amount", true},   // leaf 1
      {3, "amount", false},  // no flag at all
      {2, "code", false},    // a column nobody edits
      {4, "amount", false},  // no such row
      {2, "nothing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.column);
    EXPECT_EQ(dw.editable(c.row, c.column), c.editable);
    // edit_by_user returns 1 and fires on_item_changed only where editable() holds; it returns -1
    // for a key column, a missing row or an unknown column.
    EXPECT_EQ(dw.edit_by_user(c.row, c.column, "5"), c.editable ? 1 : -1);
  }
  EXPECT_EQ(changes, 1);
  // Refused edits leave row 1's amount at its retrieved value.
  EXPECT_EQ(dw.get_item_string(1, "amount"), "0.00");
  // The flag is read from the row as it is now.
  dw.set_item(1, "leaf", "1");
  EXPECT_TRUE(dw.editable(1, "amount"));
}

}  // namespace
