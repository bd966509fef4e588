#include "dataobjects.h"

#include "pb/datawindow.h"

namespace fundhost {

void register_dataobjects() {
  using pb::ColumnType;
  // Household types: code, name and the income-per-head band that decides the type. Widths fit
  // w_syspro's data window without a horizontal scroll bar. The table is one for every society,
  // so operators of several societies may edit it at once: an update compares the cells it
  // changes with what was retrieved, which refuses overwriting another operator's change of the
  // same cell (or saving into a deleted row) and keeps changes to different rows and cells.
  pb::register_dataobject(
      {"d_nhtype",
       "SELECT lxbm, lxmc, rjsrxx, rjsrsx FROM s_nhtype ORDER BY lxbm",
       {{.name = "lxbm", .db_column = "lxbm", .key = true, .header = "编码", .width = 229},
        {.name = "lxmc", .db_column = "lxmc", .editable = true, .header = "农户类型", .width = 370},
        {.name = "rjsrxx",
         .type = ColumnType::Decimal,
         .db_column = "rjsrxx",
         .editable = true,
         .precision = 18,
         .header = "人均收入下限",
         .width = 430},
        {.name = "rjsrsx",
         .type = ColumnType::Decimal,
         .db_column = "rjsrsx",
         .editable = true,
         .precision = 18,
         .header = "人均收入上限",
         .width = 430}},
       "s_nhtype",
       pb::UpdateWhere::KeyAndModifiedColumns});
  // Opening balances of one society and period: retrieval arguments region code and period. Only
  // a leaf account's amounts are typed; enabling rolls them up into the accounts above, over
  // whatever was typed there. Two operators may have the same society's books open: an update
  // compares the amounts it changes with what was retrieved, so amounts typed over a screen that
  // another operator's save or reopening made stale are refused, never lost or reported as saved.
  pb::register_dataobject(
      {"d_first_month",
       "SELECT a_zzye.number, a_zzye.kmbm, a_kemu.name, a_zzye.qcjf, a_zzye.qcdf, a_kemu.yefx, "
       "a_kemu.mjkm "
       "FROM a_zzye JOIN a_kemu ON a_kemu.number = a_zzye.kmbm "
       "WHERE SUBSTRING(a_zzye.number, 1, 12) = ? AND a_zzye.kjqj = ? ORDER BY a_zzye.kmbm",
       {{.name = "number", .db_column = "number", .key = true, .visible = false},
        {.name = "kmbm", .header = "科目编码", .width = 370},
        {.name = "a_kemu_name", .header = "科目名称", .width = 560},
        {.name = "qcjf",
         .type = ColumnType::Decimal,
         .db_column = "qcjf",
         .editable = true,
         .decimals = 2,
         .precision = 18,
         .header = "期初借方",
         .width = 450,
         .editable_when = "a_kemu_mjkm"},
        {.name = "qcdf",
         .type = ColumnType::Decimal,
         .db_column = "qcdf",
         .editable = true,
         .decimals = 2,
         .precision = 18,
         .header = "期初贷方",
         .width = 450,
         .editable_when = "a_kemu_mjkm"},
        {.name = "a_kemu_yefx", .type = ColumnType::Number, .visible = false},
        {.name = "a_kemu_mjkm", .type = ColumnType::Number, .visible = false}},
       "a_zzye",
       pb::UpdateWhere::KeyAndModifiedColumns});
}

}  // namespace fundhost
