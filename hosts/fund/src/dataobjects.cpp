#include "dataobjects.h"

#include "pb/datawindow.h"

namespace fundhost {

void register_dataobjects() {
  using pb::ColumnType;
  // Household types: code, name and the income-per-head band that decides the type.
  pb::register_dataobject({"d_nhtype",
                           "SELECT lxbm, lxmc, rjsrxx, rjsrsx FROM s_nhtype ORDER BY lxbm",
                           {{"lxbm", ColumnType::String, "lxbm", false, true},
                            {"lxmc", ColumnType::String, "lxmc", true, false},
                            {"rjsrxx", ColumnType::Decimal, "rjsrxx", true, false, -1, 18},
                            {"rjsrsx", ColumnType::Decimal, "rjsrsx", true, false, -1, 18}},
                           "s_nhtype"});
  // Opening balances of one society and period: retrieval arguments region code and period.
  pb::register_dataobject(
      {"d_first_month",
       "SELECT a_zzye.number, a_zzye.kmbm, a_kemu.name, a_zzye.qcjf, a_zzye.qcdf, a_kemu.yefx, a_kemu.mjkm "
       "FROM a_zzye JOIN a_kemu ON a_kemu.number = a_zzye.kmbm "
       "WHERE SUBSTRING(a_zzye.number, 1, 12) = ? AND a_zzye.kjqj = ? ORDER BY a_zzye.kmbm",
       {{"number", ColumnType::String, "number", false, true},
        {"kmbm", ColumnType::String, "", false, false},
        {"a_kemu_name", ColumnType::String, "", false, false},
        {"qcjf", ColumnType::Decimal, "qcjf", true, false, 2, 18},
        {"qcdf", ColumnType::Decimal, "qcdf", true, false, 2, 18},
        {"a_kemu_yefx", ColumnType::Number, "", false, false},
        {"a_kemu_mjkm", ColumnType::Number, "", false, false}},
       "a_zzye"});
}

}  // namespace fundhost
