// Only the column types of table definitions change; the same words anywhere else stay as written.
// Numeric literals change only where SQLite would not keep their digits.
#include "sqlite_dialect.h"

#include <gtest/gtest.h>

namespace {

TEST(SqliteDialect, RewritesOnlyDecimalColumnsWithPlaces) {
  const struct {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"CREATE TABLE t (a DECIMAL(18, 2) NULL, b DECIMAL(18, 0), c numeric(12,6))",
       "CREATE TABLE t (a DECIMAL_TEXT(18, 2) COLLATE DECIMAL NULL, b DECIMAL(18, 0), "
       "c DECIMAL_TEXT(12, 6) COLLATE DECIMAL)"},
      {"SELECT CAST(x AS DECIMAL(18, 2)) FROM t", "SELECT CAST(x AS DECIMAL(18, 2)) FROM t"},
      {"CREATE TABLE t (a VARCHAR(20) DEFAULT 'DECIMAL(18, 2)', \"DECIMAL(1, 1)\" INT)",
       "CREATE TABLE t (a VARCHAR(20) DEFAULT 'DECIMAL(18, 2)', \"DECIMAL(1, 1)\" INT)"},
      {"INSERT INTO n VALUES ('it''s; DECIMAL(5, 1)'); create temp table u (d Decimal (5 , 1))",
       "INSERT INTO n VALUES ('it''s; DECIMAL(5, 1)'); create temp table u (d DECIMAL_TEXT(5, 1) "
       "COLLATE DECIMAL)"},
      {"-- money\nALTER TABLE t ADD COLUMN e DECIMAL(18, 2)",
       "-- money\nALTER TABLE t ADD COLUMN e DECIMAL_TEXT(18, 2) COLLATE DECIMAL"},
      {"CREATE TABLE t (a DECIMALS(18, 2), b MYDECIMAL(18, 2), c DECIMAL)",
       "CREATE TABLE t (a DECIMALS(18, 2), b MYDECIMAL(18, 2), c DECIMAL)"},
      {"CREATE TABLE t (a DECIMAL(18, 2", "CREATE TABLE t (a DECIMAL(18, 2"},
      {"CREATE TABLE 't", "CREATE TABLE 't"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(pb::to_sqlite(c.sql), c.expected);
  }
}

TEST(SqliteDialect, QuotesOnlyLiteralsABinaryFractionWouldChange) {
  const struct {
    const char* sql;
    const char* expected;
  } cases[] = {
      // What a binary fraction keeps digit for digit stays a number.
      {"SELECT 500.30, 0.005250, 12345678901234.5, 0.0001, 9223372036854775807, 1e30, .5",
       "SELECT 500.30, 0.005250, 12345678901234.5, 0.0001, 9223372036854775807, 1e30, .5"},
      // 16 significant digits, 16 before the point, below 0.0001, beyond 64 bits.
      {"INSERT INTO t (w) VALUES (1234567890123456.7, 1000000000000000.0, 0.00001, "
       "9223372036854775808)",
       "INSERT INTO t (w) VALUES ('1234567890123456.7', '1000000000000000.0', '0.00001', "
       "'9223372036854775808')"},
      {"VALUES (123456789012345678901234567890.123456)",
       "VALUES ('123456789012345678901234567890.123456')"},
      // A sign belongs to the literal; a subtraction stays one.
      {"VALUES (-1234567890123456.78, - 1234567890123456.78)",
       "VALUES ('-1234567890123456.78', '-1234567890123456.78')"},
      {"SELECT w FROM t WHERE w = -1234567890123456.78 OR w < a-1234567890123456.78 OR "
       "-1234567890123456.78 > w",
       "SELECT w FROM t WHERE w = '-1234567890123456.78' OR w < a-'1234567890123456.78' OR "
       "'-1234567890123456.78' > w"},
      {"SELECT (1) - 1234567890123456.78", "SELECT (1) - '1234567890123456.78'"},
      // Names, quoted texts, exponents and parameters are no literals.
      {"SELECT t1234567890123456.x, '1234567890123456.78', \"1234567890123456.78\", "
       "1234567890123456.78e2, ?1",
       "SELECT t1234567890123456.x, '1234567890123456.78', \"1234567890123456.78\", "
       "1234567890123456.78e2, ?1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(pb::to_sqlite(c.sql), c.expected);
  }
}

}  // namespace
