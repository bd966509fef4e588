// fund-host [--db PATH] [--demo] [--lib PATH] [--gui] [--screenshot PATH] [SCRIPT]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "fund_host.h"

namespace {

// The window library sits in the build's fund/ folder, two levels above this program.
std::string default_library() {
  if (const char* env = std::getenv("OPTDESK_FUND_LIB")) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../fund/liboptdesk.so").lexically_normal().string();
}

// The query tool is built beside the 4GL runtime.
std::string default_query_tool() {
  if (const char* env = std::getenv("OPTDESK_ISQLW")) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../platform/pb/isqlw").lexically_normal().string();
}

int usage() {
  std::cerr << "usage: fund-host [--db PATH] [--demo] [--lib PATH] [--gui] [--screenshot PATH] [SCRIPT]\n";
  return 1;
}

// A desktop to show windows on, or a Qt platform chosen on purpose (offscreen, vnc...).
bool display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  fundhost::Options options;
  options.library = default_library();
  options.query_tool = default_query_tool();
  std::optional<std::string> script, screenshot;
  bool gui = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      options.db = argv[++i];
    } else if (a == "--lib" && i + 1 < argc) {
      options.library = argv[++i];
    } else if (a == "--demo") {
      options.demo = true;
    } else if (a == "--gui") {
      gui = true;
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (!a.empty() && a[0] != '-' && !script) {
      script = a;
    } else {
      return usage();
    }
  }
  std::ifstream file;
  if (script) {
    file.open(*script);
    if (!file) {
      std::cerr << "cannot read " << *script << "\n";
      return 1;
    }
  }
  if (gui && (script || screenshot)) return usage();  // on screen there is no script to run
  // On screen the demo database is the default, and so in the terminal that stands in for it.
  if (gui && !options.db) options.demo = true;
  if (gui && !display_available()) {
    std::cerr << "fund-host: no display, staying in the terminal\n";
    gui = false;
  }
  options.interactive = !gui && !script && isatty(STDIN_FILENO);
  fundhost::FundHost host(std::cout, std::cerr);
  if (!host.start(options)) return 1;
  if (gui) return host.run_gui(argc, argv);
  int code = host.run(script ? static_cast<std::istream&>(file) : std::cin);
  if (code == 0 && screenshot && !host.screenshot(*screenshot)) return 1;
  return code;
}
