// Only the column types of table definitions change; the same words anywhere else stay as written.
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
       "INSERT INTO n VALUES ('it''s; DECIMAL(5, 1)'); create temp table u (d DECIMAL_TEXT(5, 1) COLLATE DECIMAL)"},
      {"-- money\nALTER TABLE t ADD COLUMN e DECIMAL(18, 2)",
       "-- money\nALTER TABLE t ADD COLUMN e DECIMAL_TEXT(18, 2) COLLATE DECIMAL"},
      {"CREATE TABLE t (a DECIMALS(18, 2), b MYDECIMAL(18, 2), c DECIMAL)",
       "CREATE TABLE t (a DECIMALS(18, 2), b MYDECIMAL(18, 2), c DECIMAL)"},
      {"CREATE TABLE t (a DECIMAL(18, 2", "CREATE TABLE t (a DECIMAL(18, 2"},
      {"CREATE TABLE 't", "CREATE TABLE 't"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(pb::sqlite_ddl(c.sql), c.expected);
  }
}

}  // namespace
