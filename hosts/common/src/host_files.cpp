#include "hostscript/host_files.h"

#include <cstdlib>
#include <filesystem>

namespace hostscript {
namespace {

// The folder of the running program, through links.
std::filesystem::path program_folder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// True when the program runs from an installed tree's bin/ folder.
bool installed_layout() { return program_folder().filename() == OPTDESK_INSTALL_BINDIR; }

}  // namespace

std::string locate(const HostFile& file) {
  if (file.environment) {
    const char* value = std::getenv(file.environment);
    if (value && *value) return value;
  }
  std::filesystem::path folder = program_folder();
  std::filesystem::path path =
      installed_layout() ? folder / OPTDESK_LIBDIR_FROM_BINDIR / file.component / file.file
                         : folder / file.build_path;
  return path.lexically_normal().string();
}

}  // namespace hostscript
