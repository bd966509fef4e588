// What every back end of `sqlca` must do alike, run on the embedded database and, when
// OPTDESK_TEST_ODBC names one (scripts/with-server.sh), on a server through ODBC.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "pb/clock.h"
#include "pb/connect_string.h"
#include "pb/transaction.h"

namespace {

// A connected transaction object of the back end, and a table of this process's own.
class BackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A Server run without OPTDESK_TEST_ODBC is skipped before any connection is made. Dropping
  // before creating lets a table left behind by an earlier run under the same process id be
  // replaced rather than make CREATE fail. The final commit keeps the table through every rollback
  // the tests make.
  void SetUp() override {
    if (server()) {
      const char* cs = std::getenv("OPTDESK_TEST_ODBC");
      // GTEST_SKIP returns from SetUp, and the test body is then not run.
      if (!cs) GTEST_SKIP() << "no server: run under scripts/with-server.sh";
      connect_to_server(t, cs);
    } else {
      ASSERT_TRUE(t.connect());
    }
    table = "pbt_" + std::to_string(getpid());
    t.execute_immediate("DROP TABLE IF EXISTS " + table);
    t.execute_immediate(
        "CREATE TABLE " + table +
        " (k VARCHAR(20) PRIMARY KEY, v VARCHAR(40) NULL, c CHAR(6) NULL, "
        "m DECIMAL(18, 2) NULL, n DECIMAL(18, 0) NULL, r DECIMAL(12, 6) NULL, d DATETIME NULL, "
        "w DECIMAL(36, 6) NULL)");
    // Only CREATE is checked, since sqlcode reflects the last statement run.
    ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
    t.commit();
  }
  void TearDown() override {
    // Nothing to clean when SetUp skipped or failed to connect.
    if (!t.connected()) return;
    // Rolls back what the test left open so that only the DROP is committed.
    t.rollback();
    t.execute_immediate("DROP TABLE IF EXISTS " + table);
    t.commit();
  }
  // Static so the write-skew test can connect a second transaction the same way. An ASSERT failure
  // here returns only from this helper.
  static void connect_to_server(pb::Transaction& trans, const std::string& cs) {
    trans.dbms = "ODBC";
    trans.dbparm = "ConnectString='" + cs + "'";
    const char* password = std::getenv("OPTDESK_ODBC_PASSWORD");
    // A missing password variable gives an empty logpass.
    trans.logpass = password ? password : "";
    ASSERT_TRUE(trans.connect()) << trans.sqlerrtext;
  }
  // The parameter is "Sqlite" or "Server", as given to INSTANTIATE_TEST_SUITE_P below.
  bool server() const { return GetParam() == "Server"; }
  // Reads the first column of the first row as an integer, without checking that a row came back.
  long count() { return t.select_into("SELECT COUNT(*) FROM " + table)->integer(0); }
  std::string sql(const std::string& text) {
    std::string s = text;
    // Replaces every "$T", searching from the start each time, so "INSERT INTO $T ...; INSERT INTO
    // $T ..." under process 1234 names pbt_1234 twice.
    for (size_t at; (at = s.find("$T")) != std::string::npos;) s.replace(at, 2, table);
    return s;
  }

  pb::Transaction t;
  std::string table;
};

// An insert that is rolled back is gone, and a committed one survives a later rollback. An UPDATE
// that matches no row still reports sqlcode 0 with sqlnrows 0, not 100.
TEST_P(BackendTest, NothingIsKeptWithoutCommit) {
  t.execute(sql("INSERT INTO $T (k, v) VALUES (?, ?)"), {std::string("a"), std::string("1")});
  EXPECT_EQ(t.sqlcode, 0) << t.sqlerrtext;
  EXPECT_EQ(t.sqlnrows, 1);
  t.rollback();
  EXPECT_EQ(count(), 0);
  t.execute(sql("INSERT INTO $T (k, v) VALUES (?, ?)"), {std::string("a"), std::string("1")});
  t.commit();
  // The rollback after a commit has nothing left to undo, so count() sees 1.
  t.rollback();
  EXPECT_EQ(count(), 1);
  t.execute(sql("UPDATE $T SET v = ? WHERE k = ?"), {std::string("2"), std::string("none")});
  EXPECT_EQ(t.sqlcode, 0);
  EXPECT_EQ(t.sqlnrows, 0);
}

// Both inserts share one unit of work, so the rollback after the duplicate-key failure also
// removes the first 'a'.
TEST_P(BackendTest, FailuresCarryTheDatabaseTextAndKeepNothing) {
  t.execute(sql("INSERT INTO $T (k) VALUES ('a')"));
  t.execute(sql("INSERT INTO $T (k) VALUES ('a')"));
  EXPECT_EQ(t.sqlcode, -1);
  // Each back end reports a duplicate key in its own words: "duplicate key" on a server, "UNIQUE"
  // on the embedded database.
  EXPECT_NE(t.sqlerrtext.find(server() ? "duplicate key" : "UNIQUE"), std::string::npos)
      << t.sqlerrtext;
  // The text must come without bracketed driver prefixes.
  EXPECT_EQ(t.sqlerrtext.find('['), std::string::npos) << "no driver tags: " << t.sqlerrtext;
  t.rollback();
  EXPECT_EQ(count(), 0);
  // A placeholder with an empty parameter list fails rather than binding NULL.
  t.execute(sql("SELECT * FROM $T WHERE k = ?"), {});
  EXPECT_EQ(t.sqlcode, -1) << "missing host variable";
  t.rollback();
  // An unknown table fails with a non-empty text.
  t.execute("SELECT * FROM nowhere_at_all");
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_FALSE(t.sqlerrtext.empty());
  t.rollback();
}

TEST_P(BackendTest, SelectIntoAndCursors) {
  // select_into returns nothing and sets sqlcode 100 when no row matches.
  EXPECT_FALSE(t.select_into(sql("SELECT v FROM $T WHERE k = ?"), {std::string("x")}));
  EXPECT_EQ(t.sqlcode, 100);
  t.execute_immediate(
      sql("INSERT INTO $T (k, v) VALUES ('b', '2'); INSERT INTO $T (k, v) VALUES ('a', NULL);"));
  ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
  // With the argument "a", both rows match, and ORDER BY k makes 'a' come before 'b'. A NULL v
  // reads through is_null, not as text.
  pb::Cursor c(t, sql("SELECT k, v FROM $T WHERE k >= ? ORDER BY k"));
  c.open({std::string("a")});
  pb::Row row;
  std::vector<std::string> seen;
  while (c.fetch(row)) seen.push_back(row.text(0) + "=" + (row.is_null(1) ? "NULL" : row.text(1)));
  // The fetch that finds no more rows leaves sqlcode at 100.
  EXPECT_EQ(t.sqlcode, 100);
  c.close();
  EXPECT_EQ(seen, (std::vector<std::string>{"a=NULL", "b=2"}));
  // query returns an empty list and also sets 100.
  EXPECT_EQ(t.query(sql("SELECT k FROM $T WHERE k = 'z'")).size(), 0u);
  EXPECT_EQ(t.sqlcode, 100);
}

// Money, rates and long keys travel as exact digits both ways; texts keep every character.
TEST_P(BackendTest, ValuesRoundTripExactly) {
  // A case either compares Row::decimal against `decimal` or, when that is empty, compares
  // Row::text against `text`.
  struct Case {
    const char* name;
    pb::Value in;
    const char* column;
    std::string decimal;  // what Row::decimal reads back, or "" for texts
    std::string text;     // the text when no decimal is checked
  };
  // The rate is written with six places and read back as "0.00525", while money keeps its two
  // places, as in "-0.10". The CHAR(6) value "2026" must come back without padding.
  const Case cases[] = {
      {"money", *pb::Decimal::parse("1234567890123.45"), "m", "1234567890123.45", ""},
      {"cent", *pb::Decimal::parse("0.01"), "m", "0.01", ""},
      {"negative money", *pb::Decimal::parse("-0.10"), "m", "-0.10", ""},
      {"rate", *pb::Decimal::parse("0.005250"), "r", "0.00525", ""},
      {"chinese", std::string("杏花村互助社"), "v", "", "杏花村互助社"},
      {"quote", std::string("O'Brien; DROP"), "v", "", "O'Brien; DROP"},
      {"padded fixed width", std::string("2026"), "c", "", "2026"},
      {"date-time", pb::DateTime{2026, 1, 31, 23, 59, 58}, "d", "", "2026-01-31 23:59:58"},
  };
  // Each case gets its own key, "1" to "8", so every insert is a new row.
  int key = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string k = std::to_string(++key);
    t.execute(sql("INSERT INTO $T (k, ") + c.column + ") VALUES (?, ?)", {k, c.in});
    ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
    // sql is applied to the pieces around the column name, which never holds "$T".
    auto row = t.select_into(sql("SELECT ") + c.column + sql(" FROM $T WHERE k = ?"), {k});
    ASSERT_TRUE(row) << t.sqlerrtext;
    if (!c.decimal.empty()) {
      ASSERT_TRUE(row->decimal(0));
      EXPECT_EQ(row->decimal(0)->to_string(), c.decimal);
    } else {
      EXPECT_EQ(row->text(0), c.text);
    }
  }
  // Sums of cents stay exact on the database too.
  t.execute(sql("INSERT INTO $T (k, m, n) VALUES ('s1', ?, ?)"),
            {*pb::Decimal::parse("0.10"), std::int64_t{101010101001003}});
  t.execute(sql("INSERT INTO $T (k, m) VALUES ('s2', ?)"), {*pb::Decimal::parse("0.20")});
  // 0.10 + 0.20 must sum to exactly "0.30".
  auto sum = t.select_into(sql("SELECT SUM(m) FROM $T WHERE k IN ('s1', 's2')"));
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->decimal(0)->to_string(), "0.30");
  auto key_row = t.select_into(sql("SELECT n FROM $T WHERE k = 's1'"));
  EXPECT_EQ(key_row->integer(0), 101010101001003) << key_row->text(0);
  // Discards every row; the committed table stays.
  t.rollback();
}

// The widest values a Decimal takes reach a wide column whole and come back whole, as host
// variables and as literals of a statement's text (which the embedded database would otherwise
// read as binary fractions).
TEST_P(BackendTest, WidestDecimalsRoundTripExactly) {
  // Each text uses two keys: the first gives "1" for the bound row and "2" for the literal row.
  int key = 0;
  for (const char* text :
       {"123456789012345678901234567890.123456", "-999999999999999999999999999999.999999",
        "100000000000000000000000000000.00", "-0.000001"}) {
    SCOPED_TRACE(text);
    auto in = pb::Decimal::parse(text);
    ASSERT_TRUE(in);
    const std::string bound = std::to_string(++key), literal = std::to_string(++key);
    t.execute(sql("INSERT INTO $T (k, w) VALUES (?, ?)"), {bound, *in});
    ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
    // The value goes in as literal digits in the statement text, not as a host variable.
    t.execute_immediate(sql("INSERT INTO $T (k, w) VALUES ('") + literal + "', " + text + ")");
    ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
    for (const std::string& k : {bound, literal}) {
      auto row = t.select_into(sql("SELECT w FROM $T WHERE k = ?"), {k});
      ASSERT_TRUE(row) << t.sqlerrtext;
      ASSERT_TRUE(row->decimal(0)) << row->text(0);
      EXPECT_EQ(row->decimal(0)->to_string(), in->to_string())
          << (k == bound ? "bound" : "literal");
    }
    // Found by value by a literal too.
    auto found = t.select_into(sql("SELECT COUNT(*) FROM $T WHERE w = ") + text);
    ASSERT_TRUE(found) << t.sqlerrtext;
    EXPECT_EQ(found->integer(0), 2);
  }
  t.rollback();
}

// Rows the embedded database wrote from such literals before they were kept as text hold the
// exponent form of a binary fraction: still read as decimals, and found by value.
TEST_P(BackendTest, EmbeddedExponentRowsStayReadable) {
  // Only the embedded database can hold these strings in decimal columns.
  if (server()) GTEST_SKIP() << "a server's decimal columns hold digits only";
  // Strings are bound into the decimal columns, so the rows hold exponent text.
  t.execute(sql("INSERT INTO $T (k, w, r) VALUES ('a', ?, ?)"),
            {std::string("1.23456789012346e+29"), std::string("5.0e-05")});
  ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
  // The lookup binds the Decimal 0.00005 and must match the stored "5.0e-05".
  auto row =
      t.select_into(sql("SELECT w, r FROM $T WHERE r = ?"), {*pb::Decimal::parse("0.00005")});
  ASSERT_TRUE(row) << t.sqlerrtext;
  ASSERT_TRUE(row->decimal(0) && row->decimal(1)) << row->text(0) << " " << row->text(1);
  EXPECT_EQ(row->decimal(0)->to_string(), "123456789012346000000000000000.00");
  EXPECT_EQ(row->decimal(1)->to_string(), "0.00005");
  t.rollback();
}

TEST_P(BackendTest, ServerFunctionsFollowTheRuntime) {
  // With a fixed time set, GETDATE on the database returns it.
  pb::set_fixed_now(pb::DateTime{2026, 3, 4, 5, 6, 7});
  // LEN ignores trailing spaces, so 'ab  ' gives 2, and it counts characters, so the two wide
  // characters plus a space also give 2. CONCAT skips the NULL.
  auto row = t.select_into(
      "SELECT LEN('ab  '), LEN(NULL), CONCAT('a', NULL, 'b'), GETDATE(), LEN('互助 ')");
  ASSERT_TRUE(row) << t.sqlerrtext;
  EXPECT_EQ(row->integer(0), 2);
  EXPECT_TRUE(row->is_null(1));
  EXPECT_EQ(row->text(2), "ab");
  EXPECT_EQ(row->text(3), "2026-03-04 05:06:07");
  EXPECT_EQ(row->integer(4), 2);
  // A rollback does not lose the fixed time, and a new one reaches the database.
  t.rollback();
  pb::set_fixed_now(pb::DateTime{2027, 1, 2, 3, 4, 5});
  EXPECT_EQ(t.select_into("SELECT GETDATE()")->text(0), "2027-01-02 03:04:05");
  t.rollback();
  EXPECT_EQ(t.select_into("SELECT GETDATE()")->text(0), "2027-01-02 03:04:05");
  // Clearing the fixed time lets GETDATE differ from the last fixed value.
  pb::set_fixed_now(std::nullopt);
  EXPECT_NE(t.select_into("SELECT GETDATE()")->text(0), "2027-01-02 03:04:05");
  t.rollback();
}

TEST_P(BackendTest, AutocommitKeepsEachStatement) {
  // With autocommit on, the insert of 'a' is kept despite the rollback. After it is off again, 'b'
  // is undone, so the count stays at 1.
  t.autocommit = true;
  t.execute(sql("INSERT INTO $T (k) VALUES ('a')"));
  t.rollback();
  t.autocommit = false;
  EXPECT_EQ(count(), 1);
  t.execute(sql("INSERT INTO $T (k) VALUES ('b')"));
  t.rollback();
  EXPECT_EQ(count(), 1);
}

// What the host's inspection and the fault sweep ask of any back end.
TEST_P(BackendTest, TellsOpenWorkAndItsTables) {
  EXPECT_FALSE(t.uncommitted());
  count();
  EXPECT_FALSE(t.uncommitted()) << "a read is no unit of work";
  t.execute(sql("INSERT INTO $T (k) VALUES ('a')"));
  EXPECT_TRUE(t.uncommitted());
  // The next commit fails with this text and leaves the work open, so uncommitted() stays true
  // until the rollback.
  t.faults().fail_commit("log full");
  t.commit();
  EXPECT_EQ(t.sqlerrtext, "log full");
  EXPECT_TRUE(t.uncommitted());
  t.rollback();
  EXPECT_FALSE(t.uncommitted());
  // tables() must list this test's table and come back sorted.
  auto tables = t.tables();
  EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end());
  EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end()));
}

// Two connections write what each other read: under serializable units of work one of them is
// refused with the database's text, so both cannot act on a state the other changed.
TEST_P(BackendTest, SerializableWorkRefusesWriteSkew) {
  // A second connection on the same server; the embedded database skips this test.
  pb::Transaction other;
  if (server()) {
    connect_to_server(other, std::getenv("OPTDESK_TEST_ODBC"));
  } else {
    GTEST_SKIP() << "one writer at a time on the embedded database";
  }
  t.execute(sql("INSERT INTO $T (k, v) VALUES ('a', '1'), ('b', '1')"));
  t.commit();
  // "TS" is set on both before their reads. Each sees two rows at '1', then sets a different row
  // to '0'. One commit must be refused with text containing "serialize".
  t.lock = other.lock = "TS";
  auto ones = [&](pb::Transaction& x) {
    return x.select_into(sql("SELECT COUNT(*) FROM $T WHERE v = '1'"))->integer(0);
  };
  ASSERT_EQ(ones(t), 2);
  ASSERT_EQ(ones(other), 2);
  t.execute(sql("UPDATE $T SET v = '0' WHERE k = 'a'"));
  other.execute(sql("UPDATE $T SET v = '0' WHERE k = 'b'"));
  t.commit();
  other.commit();
  EXPECT_TRUE(t.sqlcode == -1 || other.sqlcode == -1) << "both kept a row at 1";
  pb::Transaction& refused = t.sqlcode == -1 ? t : other;
  EXPECT_NE(refused.sqlerrtext.find("serialize"), std::string::npos) << refused.sqlerrtext;
  refused.rollback();
  other.disconnect();
  // Whichever side was refused, only the survivor's change is committed, so t sees one row at '1'.
  EXPECT_EQ(ones(t), 1);
  t.rollback();
  // An unknown lock code makes the next statement fail, even a SELECT.
  t.lock = "XX";
  t.execute("SELECT 1");
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_EQ(t.sqlerrtext, "unknown lock XX");
}

// The name generator makes each test name end in /Sqlite or /Server.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values("Sqlite", "Server"),
                         [](const auto& info) { return info.param; });

// Connecting: what the fields name, and what goes wrong.
TEST(ServerConnect, FillsTheFieldsAndReportsRefusals) {
  const char* cs = std::getenv("OPTDESK_TEST_ODBC");
  if (!cs) GTEST_SKIP() << "no server: run under scripts/with-server.sh";
  pb::Transaction t;
  // The dbms name is accepted in lower case.
  t.dbms = "odbc";
  t.dbparm = std::string("ConnectString='") + cs + "'";
  t.logpass = std::getenv("OPTDESK_ODBC_PASSWORD");
  ASSERT_TRUE(t.connect()) << t.sqlerrtext;
  auto parsed = pb::ConnectString::parse(cs);
  // After connecting, servername joins Server and Port from the connect string with a comma, and
  // database and logid come from Database and UID.
  EXPECT_EQ(t.servername, *parsed->get("Server") + "," + *parsed->get("Port"));
  EXPECT_EQ(t.database, *parsed->get("Database"));
  EXPECT_EQ(t.logid, *parsed->get("UID"));

  pb::Transaction wrong;
  wrong.dbms = "ODBC";
  wrong.dbparm = t.dbparm;
  wrong.logpass = "not the password";
  // A wrong password fails with sqlcode -1 and a text that mentions the password.
  EXPECT_FALSE(wrong.connect());
  EXPECT_EQ(wrong.sqlcode, -1);
  EXPECT_NE(wrong.sqlerrtext.find("password"), std::string::npos) << wrong.sqlerrtext;
}

// A dbparm without ConnectString cannot connect, and a statement afterwards fails with "not
// connected".
TEST(OdbcConnect, NeedsAConnectString) {
  pb::Transaction t;
  t.dbms = "ODBC";
  t.dbparm = "DisableBind=1";
  EXPECT_FALSE(t.connect());
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_NE(t.sqlerrtext.find("ConnectString"), std::string::npos);
  t.execute("SELECT 1");
  EXPECT_EQ(t.sqlerrtext, "not connected");
}

TEST(ConnectString, ParsesWhatDriversAccept) {
  struct Case {
    const char* text;
    bool valid;
    const char* key;
    const char* value;
  };
  // Keys match in any case ("driver" finds Driver). Spaces around keys and values are trimmed
  // ("uid = sa " gives "sa"). Braces quote values holding ';', with "}}" standing for "}", so
  // "{a;b}}c}" gives "a;b}c". Unclosed braces, pairs without '=', empty keys and text after a
  // closing brace make the whole string invalid. An empty string is valid and holds no keys.
  const Case cases[] = {
      {"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432", true, "driver",
       "PostgreSQL Unicode"},
      {"DSN=fund; uid = sa ;", true, "UID", "sa"},
      {"PWD={a;b}}c};UID=x", true, "pwd", "a;b}c"},
      {"Server=host", true, "Database", nullptr},
      {"", true, "Server", nullptr},
      {"PWD={never closed", false, nullptr, nullptr},
      {"just words", false, nullptr, nullptr},
      {"=value", false, nullptr, nullptr},
      {"A=1;junk;B=2", false, nullptr, nullptr},
      {"PWD={x}y;", false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto cs = pb::ConnectString::parse(c.text);
    ASSERT_EQ(cs.has_value(), c.valid);
    if (!c.key) continue;
    if (c.value) {
      ASSERT_TRUE(cs->get(c.key));
      EXPECT_EQ(*cs->get(c.key), c.value);
      // What it writes back reads the same.
      EXPECT_EQ(*pb::ConnectString::parse(cs->to_string())->get(c.key), c.value);
    } else {
      EXPECT_FALSE(cs->get(c.key));
    }
  }
  // Either Password or PWD counts, even with an empty value; "pwd" as a value does not.
  EXPECT_TRUE(pb::ConnectString::parse("Driver=x;Password=y")->has_password());
  EXPECT_TRUE(pb::ConnectString::parse("pwd=")->has_password());
  EXPECT_FALSE(pb::ConnectString::parse("Driver=x;UID=pwd")->has_password());
}

TEST(ConnectString, ComesOutOfDbparm) {
  // The value is taken between matching single or double quotes under a ConnectString key in any
  // case. A missing key or an unclosed quote gives "".
  EXPECT_EQ(pb::dbparm_connect_string("ConnectString='DSN=fund;UID=sa',DisableBind=1"),
            "DSN=fund;UID=sa");
  EXPECT_EQ(pb::dbparm_connect_string("connectstring=\"DSN=x\""), "DSN=x");
  EXPECT_EQ(pb::dbparm_connect_string("DisableBind=1"), "");
  EXPECT_EQ(pb::dbparm_connect_string("ConnectString='unclosed"), "");
}

}  // namespace
