#pragma once
// COM as subsystem 3 uses it: per-thread initialisation, class ids in registry form, and binding
// the elevation moniker "Elevation:Administrator!new:{CLSID}", which asks the user through the
// elevation prompt (answered by the host) and then starts the class's registered local server as
// a real second process. That process serves its object through ServeLocalServer.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "win32/window.h"

namespace win32 {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT MK_E_SYNTAX = static_cast<HRESULT>(0x800401E4);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108);
// HRESULT_FROM_WIN32(ERROR_CANCELLED): the user declined the elevation prompt.
inline constexpr HRESULT HRESULT_ERROR_CANCELLED = static_cast<HRESULT>(0x800704C7);

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  bool operator==(const GUID&) const = default;
};
using IID = GUID;
using CLSID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into `text` (at least 39 characters); answers the
// characters written with the terminator, 0 when the buffer is too small.
int StringFromGUID2(const GUID& guid, wchar_t* text, int size);
// The reverse; false for text that is not a class id in registry form.
bool GUIDFromString(const std::string& text, GUID* guid);

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
// S_OK for the thread's first initialisation, S_FALSE for a further one in the same mode (each
// success is balanced by CoUninitialize), RPC_E_CHANGED_MODE for another mode.
HRESULT CoInitializeEx(void* reserved, DWORD mode);
void CoUninitialize();
// Threads on which COM is initialised now, for tests that check nothing is left.
int CoInitializedThreads();

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// The suite's elevated server. Of its methods only the fifth after IUnknown's is called.
inline constexpr IID IID_IElevatedServer = {
    0x7217BA20, 0x7216, 0x48AA, {0x9B, 0x90, 0xE0, 0xAE, 0x47, 0xAA, 0xBC, 0x76}};
class IElevatedServer : public IUnknown {
 public:
  virtual HRESULT Reserved1() = 0;
  virtual HRESULT Reserved2() = 0;
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT Reserved4() = 0;
  // Opens the framework endpoint `name`; `bytes` counts the name in 16-bit units and its
  // terminating zero, as the client computes it.
  virtual HRESULT StartServer(DWORD bytes, const wchar_t* name) = 0;

 protected:
  ~IElevatedServer() = default;
};

inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

// Third-version bind options; their size on the 32-bit platform is 36 bytes.
inline constexpr DWORD BIND_OPTS3_SIZE = 36;
struct BIND_OPTS3 {
  DWORD cbStruct = 0;
  DWORD grfFlags = 0;
  DWORD grfMode = 0;
  DWORD dwTickCountDeadline = 0;
  DWORD dwTrackFlags = 0;
  DWORD dwClassContext = 0;
  DWORD locale = 0;
  void* pServerInfo = nullptr;
  HWND hwnd = 0;
};

// Binds "Elevation:Administrator!new:{CLSID}": needs COM on the calling thread, bind options of
// at least 36 bytes with the local-server context, and the class's "LocalServer32" command line
// below HKEY_CLASSES_ROOT\CLSID. The prompt decides first (declined: 0x800704C7); the server is
// started without a shell, and `*object` is a proxy of `iid` (only IID_IElevatedServer) whose
// calls cross to it. The last Release ends the connection and waits for the server to exit.
HRESULT CoGetObject(const wchar_t* name, BIND_OPTS3* options, const IID& iid, void** object);

// The person in front of the elevation prompt: answers true to allow. Without one every prompt
// is declined.
using ElevationPrompt = std::function<bool(const std::string& moniker, HWND window)>;
void SetElevationPrompt(ElevationPrompt prompt);

// Told, on the binding thread, each time a local server has been started and before the binding
// waits for it: `console` is this process's end of a stream socket that is the server's standard
// input, for the host to talk to it; the callee owns it. Without an observer it is closed.
using LocalServerObserver = std::function<void(int console)>;
void SetLocalServerObserver(LocalServerObserver observer);

// How long a binding waits for a started server to say it is ready before it ends the server and
// fails with CO_E_SERVER_EXEC_FAILURE; 0 restores the platform's two minutes.
void SetLocalServerStartTimeout(std::chrono::milliseconds timeout);

// In a process that CoGetObject started: tells the client that the server runs, then answers
// its calls on `server` until the client lets go or goes away. False at once when this process
// was not started as a local server.
bool ServeLocalServer(IElevatedServer* server);

}  // namespace win32
