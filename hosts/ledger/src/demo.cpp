/*
 * Demo seed rows for the suite's store: a chart of accounts and the account set's profile entries.
 * LedgerHost::start runs them into a freshly reset store when its options ask for the demo.
 */
#include "demo.h"

namespace ledgerhost {

// exec_script splits this text at each semicolon that ends a line, so every statement must end
// that way and nothing after the last one is run. The two level-2 accounts keep an FAccountID
// apart from their dotted FNumber, and the EarnAccount and EarnAssignAccount values name the
// account numbers 3131 and 3141 of the first statement.
const char* const kDemoSql = R"(
INSERT INTO t_Account (FAccountID, FNumber, FName, FLevel, FGroupID, FDetailID) VALUES
  (1001, '1001', '现金', 1, 101, 0),
  (1002, '1002', '银行存款', 1, 101, 0),
  (3101, '3101', '实收资本', 1, 301, 0),
  (3131, '3131', '本年利润', 1, 303, 0),
  (3141, '3141', '利润分配', 1, 304, 0),
  (3142, '3141.01', '未分配利润', 2, 304, 0),
  (3143, '3141.02', '提取盈余公积', 2, 304, 7),
  (4101, '4101', '生产成本', 1, 401, 0),
  (5101, '5101', '主营业务收入', 1, 501, 0);
INSERT INTO t_SystemProfile (FCategory, FKey, FValue, FReadonly, FLevel) VALUES
  ('General', 'CompanyName', '泓岳示范公司', 0, NULL),
  ('General', 'CompanyAddress', '北京市海淀区1号', 0, NULL),
  ('General', 'CompanyPhone', '010-12345678', 0, NULL),
  ('GL', 'GaSystem', '0', 1, NULL),
  ('GR', 'DataType', '1', 1, NULL),
  ('GL', 'PeriodCount', '12', 1, NULL),
  ('GL', 'PeriodByMonth', '1', 1, NULL),
  ('GL', 'StartYear', '2024', 1, NULL),
  ('GL', 'StartPeriod', '1', 1, NULL),
  ('GL', 'CurrentYear', '2025', 1, NULL),
  ('GL', 'CurrentPeriod', '3', 1, NULL),
  ('GL', 'CheckBeforePost', '1', 0, NULL),
  ('GL', 'ClosePnl', '1', 0, NULL),
  ('GL', 'TransCheckStart', '0', 0, NULL),
  ('GL', 'QtyDefNum', '2', 0, NULL),
  ('GL', 'EndVoucherDate', '25', 0, NULL),
  ('GL', 'ContrastSendType', '2', 0, NULL),
  ('GL', 'NoOverBud', '1', 0, NULL),
  ('GL', 'EarnAccount', '3131', 0, NULL),
  ('GL', 'EarnAssignAccount', '3141', 0, NULL);
)";

}  // namespace ledgerhost
