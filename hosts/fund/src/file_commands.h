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
// The commands, each given its checked arguments (the command word first). They throw ScriptError
// for unknown drives, paths outside their drive and files that cannot be written.
void drive(const std::vector<std::string>& args);        // drive LETTER DIR
void make_folder(const std::vector<std::string>& args);  // mkdir PATH
void write_file(const std::vector<std::string>& args);   // writefile PATH [LINE...]
void cut_file(const std::vector<std::string>& args);     // cutfile PATH BYTES
void stat_file(const std::vector<std::string>& args, std::ostream& out);  // statfile PATH
void cat_file(const std::vector<std::string>& args, std::ostream& out);   // catfile PATH

}  // namespace fundhost
