// finger-elevated-server -Embedding --lib PATH --plugins PATH [--startfail|--crash] [--gui]
// The suite's elevated local server, as the elevation moniker starts it: it loads the suite's
// plug-ins and the settings module, takes the starting host's set-up lines, and serves StartServer
// by opening the framework endpoint it is given, behind which the framework serves the settings
// object. While its sheet is open it runs the lines that host forwards; it ends when its client
// lets go. Everything it prints goes to the output it shares with that host, each line prefixed
// "elevated: ". `--startfail` makes StartServer fail; `--crash` ends the process once its sheet
// shows, as a server that dies during Show. `--gui` shows the sheet on screen for a person, as
// finger-host --gui registers it; each registry write is then also told to that host.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <streambuf>

#include "finger_host.h"
#include "hostscript/program_help.h"
#include "hostscript/script.h"
#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/text.h"
#include "win32/com.h"

namespace {

// Writes whole lines to standard output, each after the prefix, as soon as it ends. The thread
// that serves the client and the one that started the server each print through a stream of
// their own over this one buffer.
class PrefixedLines : public std::streambuf {
 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    std::lock_guard lock(mutex_);
    line_ += static_cast<char>(c);
    if (c == '\n') {
      std::string text = "elevated: " + line_;
      line_.clear();
      for (std::size_t sent = 0; sent < text.size();) {
        ssize_t n = ::write(1, text.data() + sent, text.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
    }
    return c;
  }

 private:
  std::mutex mutex_;
  std::string line_;
};

class ElevatedServer final : public win32::IElevatedServer {
 public:
  ElevatedServer(std::ostream& out, bool failStart) : out_(out), failStart_(failStart) {}

  win32::HRESULT QueryInterface(const win32::IID&, void**) override { return win32::E_NOINTERFACE; }
  win32::ULONG AddRef() override { return 1; }
  win32::ULONG Release() override { return 1; }
  win32::HRESULT Reserved1() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved2() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved3() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved4() override { return win32::E_NOTIMPL; }

  win32::HRESULT StartServer(win32::DWORD /*bytes*/, const wchar_t* name) override {
    const std::string text = infzr2::ToUtf8(name);
    if (failStart_) {
      out_ << "server failed to start endpoint=" << hostscript::quote(text) << std::endl;
      return win32::E_FAIL;
    }
    try {
      endpoint_ = std::make_unique<infzr2::LocalEndpoint>(name);
    } catch (const Error& error) {
      out_ << "server failed to start endpoint=" << hostscript::quote(text)
           << " text=" << hostscript::quote(infzr2::ToUtf8(error.Format())) << std::endl;
      return win32::E_FAIL;
    }
    out_ << "server started endpoint=" << hostscript::quote(text) << std::endl;
    return win32::S_OK;
  }

  // The client has let go: nothing is served any more.
  void Stop() {
    if (endpoint_) endpoint_->Close();
    endpoint_.reset();
  }

 private:
  std::ostream& out_;
  bool failStart_;
  std::unique_ptr<infzr2::LocalEndpoint> endpoint_;
};

constexpr const char* kUsage =
    "usage: finger-elevated-server -Embedding --lib PATH --plugins PATH [--startfail|--crash] "
    "[--gui]\n";

int Usage() {
  std::cerr << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fingerhost::Options options;
  options.elevatedProcess = true;
  bool failStart = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-Embedding") continue;
    if (arg == "--help" || arg == "--version") {
      if (arg == "--help") {
        std::cout << kUsage
                  << "The suite's elevated local server: started through the elevation prompt, "
                     "it serves the settings object of the fingerprint module to the control "
                     "centre that asked for it.\n";
      } else {
        std::cout << "finger-elevated-server (optdesk) " << hostscript::version() << "\n";
      }
      return 0;
    }
    if ((arg == "--lib" || arg == "--plugins") && i + 1 < argc) {
      (arg == "--lib" ? options.library : options.plugins) = argv[++i];
    } else if (arg == "--startfail") {
      failStart = true;
    } else if (arg == "--crash") {
      options.dieWhenShown = true;
    } else if (arg == "--gui") {
      options.onScreen = true;
    } else {
      return Usage();
    }
  }
  if (options.library.empty() || options.plugins.empty()) return Usage();
  PrefixedLines lines;
  std::ostream out(&lines);
  out << std::unitbuf;
  std::ostream serverOut(&lines);
  serverOut << std::unitbuf;
  int rc = 1;
  {
    fingerhost::FingerHost host(out, out);
    if (!host.Start(options)) return 1;
    host.RunSetup();
    if (host.ExecuteLine("load")) {
      ElevatedServer server(serverOut, failStart);
      auto serve = [&server] { return win32::ServeLocalServer(&server); };
      if (options.onScreen ? host.ServeOnScreen(argc, argv, serve) == 0 : serve()) {
        rc = 0;
        server.Stop();
        serverOut << "server stopped" << std::endl;
      } else if (!options.onScreen) {
        std::cerr << "finger-elevated-server: not started as the suite's local server\n";
      }
    }
  }
  return rc;
}
