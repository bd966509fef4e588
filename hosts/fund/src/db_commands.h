#pragma once
// The host's commands on the database below the windows: the fault hook of `sqlca` (fault), rules
// the database enforces itself (refuse) and a hash of everything the database holds (dbhash), so
// that a script can fail a window's save at any statement and show that nothing changed.
#include <ostream>
#include <string>
#include <vector>

namespace fundhost {

// `fault sql N [TEXT]`, `fault commit [TEXT]`, `fault off`; without arguments prints what is armed:
// `fault sql N` (statements still to go), `fault commit`, or `fault off`. Throws ScriptError.
void fault_command(const std::vector<std::string>& args, std::ostream& out);
// `refuse NAME TABLE insert|update|delete CONDITION TEXT`: from now on the database itself refuses
// such a change of TABLE with TEXT while CONDITION (over NEW and OLD) holds, as a trigger of the
// back end's dialect; `refuse NAME off` drops it. Throws ScriptError.
void refuse_command(const std::vector<std::string>& args, std::ostream& out);
// `lock RU|RC|RR|TS`: the isolation of the units of work of `sqlca` from the next one on, as the
// runtime names them; without arguments prints `lock NAME`, or `lock default` for the database's
// own. A test hook: it shows what the isolation chosen for a server protects. Throws ScriptError.
void lock_command(const std::vector<std::string>& args, std::ostream& out);
// Prints `dbhash HEX`: every table's rows, as this connection sees them, in a fixed order.
void dbhash_command(std::ostream& out);

}  // namespace fundhost
