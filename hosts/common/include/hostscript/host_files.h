#pragma once
// The files a host loads (its deliverable, its screen module, helper programs) lie at a fixed place
// relative to the program: one place in the build tree, another once installed, where a program in
// bin/ finds its component's files in lib/optdesk/COMPONENT/. No build path is compiled in, so an
// installed tree can be moved; an environment variable still names another file.
#include <string>

namespace hostscript {

// What a host loads: where it lies relative to the program in the build tree, and its
// component folder and file name once installed.
struct HostFile {
  const char* environment;  // a variable that names another file; null when none does
  const char* build_path;   // relative to the program's folder in the build tree
  const char* component;    // lib/optdesk/COMPONENT/ once installed
  const char* file;         // the file's name there
};

// The variable's value when it is set and not empty, else the file's place in the layout the
// program runs from.
std::string locate(const HostFile& file);

}  // namespace hostscript
