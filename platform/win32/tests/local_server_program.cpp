// A local server for the elevation tests: says on its console what it inherited, then serves
// StartServer, which succeeds for the name "open" only (any name with `--any`). `--die-at-start`
// ends before serving, `--die-in-call` ends inside the call, `--never-ready` lives on without ever
// serving.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "win32/com.h"
#include "win32/kernel.h"
#include "win32/registry.h"

namespace {

class Server final : public win32::IElevatedServer {
 public:
  Server(bool dieInCall, bool anyName) : dieInCall_(dieInCall), anyName_(anyName) {}
  win32::HRESULT QueryInterface(const win32::IID&, void**) override { return win32::E_NOINTERFACE; }
  win32::ULONG AddRef() override { return 1; }
  win32::ULONG Release() override { return 1; }
  win32::HRESULT Reserved1() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved2() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved3() override { return win32::E_NOTIMPL; }
  win32::HRESULT Reserved4() override { return win32::E_NOTIMPL; }
  win32::HRESULT StartServer(win32::DWORD bytes, const wchar_t* name) override {
    if (dieInCall_) ::_exit(3);
    if (anyName_) return bytes == 2 * std::wcslen(name) + 2 ? win32::S_OK : win32::E_INVALIDARG;
    return std::wcscmp(name, L"open") == 0 && bytes == 10 ? win32::S_OK : win32::E_FAIL;
  }

 private:
  bool dieInCall_;
  bool anyName_;
};

}  // namespace

int main(int argc, char** argv) {
  bool dieAtStart = argc > 1 && std::strcmp(argv[1], "--die-at-start") == 0;
  bool dieInCall = argc > 1 && std::strcmp(argv[1], "--die-in-call") == 0;
  bool anyName = argc > 1 && std::strcmp(argv[1], "--any") == 0;
  std::string line = "session=" + std::to_string(win32::GetProcessSessionId()) +
                     " root=" + win32::RegGetRoot().string() + "\n";
  // Nobody may listen: a console the starter closed is no reason to die.
  (void)!::send(0, line.data(), line.size(), MSG_NOSIGNAL);
  if (dieAtStart) return 3;
  if (argc > 1 && std::strcmp(argv[1], "--never-ready") == 0)
    while (true) ::pause();
  Server server(dieInCall, anyName);
  return win32::ServeLocalServer(&server) ? 0 : 1;
}
