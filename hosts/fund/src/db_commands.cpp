#include "db_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "pb/runtime.h"

namespace fundhost {
namespace {

using hostscript::ScriptError;

std::string quote_identifier(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// FNV-1a: stable across runs and machines, enough to tell two states of a database apart.
void mix(std::uint64_t& h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
}

}  // namespace

void fault_command(const std::vector<std::string>& args, std::ostream& out) {
  pb::FaultHook& hook = pb::sqlca().faults();
  const std::string what = args.size() > 1 ? args[1] : "";
  if (args.size() == 1) {
    if (hook.statements_to_go() > 0) out << "fault sql " << hook.statements_to_go() << "\n";
    if (hook.commit_armed()) out << "fault commit\n";
    if (hook.statements_to_go() == 0 && !hook.commit_armed()) out << "fault off\n";
  } else if (what == "sql" && (args.size() == 3 || args.size() == 4)) {
    auto n = hostscript::parse_integer(args[2], 1, std::numeric_limits<long>::max());
    if (!n) throw ScriptError("not a statement count: " + args[2]);
    if (args.size() == 4) {
      hook.fail_statement(*n, args[3]);
    } else {
      hook.fail_statement(*n);
    }
  } else if (what == "commit" && args.size() <= 3) {
    if (args.size() == 3) {
      hook.fail_commit(args[2]);
    } else {
      hook.fail_commit();
    }
  } else if (what == "off" && args.size() == 2) {
    hook.clear();
  } else {
    throw ScriptError("usage: fault sql N [TEXT] | fault commit [TEXT] | fault off");
  }
}

void dbhash_command(std::ostream& out) {
  pb::Transaction& sqlca = pb::sqlca();
  pb::FaultHook::Pause pause(sqlca.faults());
  std::uint64_t h = 14695981039346656037ull;
  for (const std::string& table : sqlca.tables()) {
    std::vector<std::string> rows;
    for (const pb::Row& row : sqlca.query("SELECT * FROM " + quote_identifier(table))) {
      std::string line;
      // NULL differs from an empty text; fields are separated by a byte no text holds.
      for (size_t i = 0; i < row.size(); ++i) line += (row.is_null(i) ? "\x01" : "\x02" + row.text(i)) + "\x1f";
      rows.push_back(std::move(line));
    }
    if (sqlca.sqlcode == -1) throw ScriptError("dbhash: " + sqlca.sqlerrtext);
    // Sorted, so the hash depends on what the rows hold, not on the order they were written in.
    std::sort(rows.begin(), rows.end());
    mix(h, table + "\x1d");
    for (const auto& r : rows) mix(h, r + "\x1e");
  }
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  out << "dbhash " << hex << "\n";
}

}  // namespace fundhost
