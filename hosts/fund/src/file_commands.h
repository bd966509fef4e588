#pragma once
// The host's drives and its commands on files named in the platform's form (drive, mkdir,
// writefile, cutfile, statfile, catfile), so a script can lay out and inspect the files a window
// works on.
#include <ostream>
#include <string>
#include <vector>

namespace fundhost {

// Maps drive C to the folder drive_c beside the database file, or of the working directory for a
// database in memory (made when missing), and registers the query tool the windows start.
void set_up_platform(const std::string& query_tool, const std::string& database);
// Runs the command and returns true, or returns false when args[0] is none of these commands.
// Throws ScriptError for bad arguments, unknown drives and files that cannot be written.
bool file_command(const std::vector<std::string>& args, std::ostream& out);

}  // namespace fundhost
