#pragma once
// Named endpoints of the local protocol: one process serves objects of its modules' classes under
// a name, and one other process of the same user reaches them through proxies.
//
// Server side: a process that has loaded the modules opens a LocalEndpoint under a name, for
// example "SystemSettingsServer::00000001". The endpoint is a Unix-domain socket in the endpoint
// folder (below). It serves exactly one client connection, from the same user; a second
// connection while it serves, or one of another user, is refused and never reaches an object.
// When the client lets go (its last proxy released, or its process gone), the endpoint stops
// listening, removes its socket and WaitForClientGone returns true. A client that hangs up while
// a call runs (its process died, or its calling thread was interrupted) abandons that call: the
// serving thread is interrupted, so that a modal Show ends instead of outliving its caller.
//
// For each object the client asks for, the server creates the class with Object::CreateObject
// (class id, interface id), makes the stub "Object::Remote::STUB|<interface id>" from the loaded
// modules' factories (face "IID_Object::Remote::Stub"), hands it the object's face of that
// interface with SetTarget and keeps both until the client releases the object. The client's
// calls run, one after the other, on one framework thread of the endpoint (the "serving
// thread"): a Show that runs a modal sheet keeps that thread for as long as the sheet is open.
// An Error a stub or object raises goes back to the caller with all its layers (code, text,
// flag, tag).
//
// Client side: Object::CreateObject with the class id
//   "Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|<endpoint name>)<class id>"
// and an interface id connects to the endpoint, asks the server for <class id> with the
// interface's stub, makes the proxy "Object::Remote::PROXY|<interface id>" from this process's
// modules (face "IID_Object::Remote::Proxy"), attaches the channel and its call target, and
// answers the proxy's face of the interface. The channel keeps the proxy's creator reference
// until the proxy reports that no local reference is left (RemoteRefs(1)); then both go, and
// with the last channel the connection closes, which lets the server go too.
//
// Errors the client sees, as Error exceptions:
//   0x800706BA  no endpoint of that name, or it refused the connection (already serving a
//               client, another user, a malformed endpoint name)
//   0x800706BE  the connection broke during a call (the server process died) or the calling
//               thread was interrupted; a client never waits for a server that is gone
//   0x80040154  the server knows no such class, or neither side has a stub/proxy for the
//               interface
//   anything else: the server-side Error as raised there
#include <filesystem>
#include <memory>

#include "infzr2/base.h"

namespace infzr2 {

// The folder of the endpoints' sockets, shared by the processes of one run: made with mode 0700
// on first use and refused when it is not a folder (not a link) owned by this user that only this
// user can enter. Default: the folder "endpoints" in the registry stand-in's root
// (win32::RegGetRoot()), which a child process inherits through OPTDESK_REGISTRY_ROOT.
void SetEndpointFolder(const std::filesystem::path& folder);
std::filesystem::path GetEndpointFolder();

class LocalEndpoint {
 public:
  // Starts listening under `name` (any text without '/' or NUL; at most 200 characters).
  // Raises an Error: 0x800700B7 when a live endpoint of that name exists (a stale socket left by
  // a dead process is replaced), 0x80070057 for a bad name, another code when the folder or the
  // socket cannot be made.
  explicit LocalEndpoint(const BaseString& name);
  // Closes it (see Close).
  ~LocalEndpoint();
  LocalEndpoint(const LocalEndpoint&) = delete;
  LocalEndpoint& operator=(const LocalEndpoint&) = delete;

  const BaseString& Name() const;
  // Stops listening, removes the socket, interrupts the serving thread and ends the client's
  // connection, then waits for that thread: a call that is running (a modal Show) returns first.
  // The client's next call fails with 0x800706BE. Idempotent.
  void Close();
  // Waits until a client has connected and let go (true), or until the endpoint is closed or
  // `timeoutMilliseconds` (negative: no limit) have passed without that (false).
  bool WaitForClientGone(int timeoutMilliseconds = -1);

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace infzr2
