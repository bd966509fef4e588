// A local endpoint: a listening socket with an accepting thread, and one serving thread for the
// one client it takes.
#include "infzr2/endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <thread>

#include "annotated_mutex.h"
#include "frames.h"
#include "infzr2/error.h"
#include "infzr2/remote.h"
#include "infzr2/text.h"
#include "local_socket.h"
#include "modules.h"
#include "threads.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace infzr2 {
namespace {

using detail::FrameWriter;

constexpr std::uint32_t kAlreadyExists = 0x800700B7;
constexpr std::uint32_t kInvalidHandle = 0x80070006;
constexpr std::uint32_t kUnexpected = 0x8000FFFF;

Error SystemFailure(const std::string& what, int error) {
  return Error(0x80070000u | static_cast<std::uint32_t>(error & 0xFFFF),
               FromUtf8(what + ": " + std::strerror(error)), true);
}

// The objects one client holds, each with the stub that serves it.
class ObjectTable {
 public:
  // The answer to a request; none is sent for kRelease.
  FrameWriter Handle(const detail::Request& request);
  void Clear() { served_.clear(); }

 private:
  struct Served {
    FacePtr<BaseFace> object;
    FacePtr<Object::Remote::Stub> stub;
  };

  // Serves `object` through the stub of `interfaceId`; 0 when no module has that stub.
  std::uint32_t Serve(FacePtr<BaseFace> object, const BaseString& interfaceId);
  Served& Find(std::uint32_t id);

  std::map<std::uint32_t, Served> served_;
  std::uint32_t lastId_ = 0;
};

std::uint32_t ObjectTable::Serve(FacePtr<BaseFace> object, const BaseString& interfaceId) {
  const BaseString stubClass = L"Object::Remote::STUB|" + interfaceId;
  FacePtr<BaseFace> created =
      detail::CreateFromModules(stubClass.c_str(), L"IID_Object::Remote::Stub");
  auto stub = QueryAs<Object::Remote::Stub>(created.get(), L"IID_Object::Remote::Stub");
  if (!stub) return 0;
  stub->SetTarget(object.get());
  const std::uint32_t id = ++lastId_;
  served_[id] = Served{std::move(object), std::move(stub)};
  return id;
}

ObjectTable::Served& ObjectTable::Find(std::uint32_t id) {
  auto it = served_.find(id);
  if (it == served_.end()) throw Error(kInvalidHandle, L"no remote object " + std::to_wstring(id));
  return it->second;
}

FrameWriter ObjectTable::Handle(const detail::Request& request) {
  FrameWriter reply(detail::FrameKind::kReply);
  switch (request.kind) {
    case detail::FrameKind::kCreate: {
      FacePtr<BaseFace> object(
          Object_CreateObject_2_zr2(request.classId.c_str(), request.interfaceId.c_str()));
      const std::uint32_t id = Serve(std::move(object), request.interfaceId);
      if (id == 0) {
        throw Error(0x80040154u, L"no stub class 'Object::Remote::STUB|" + request.interfaceId +
                                     L"' is registered");
      }
      reply.U32(id);
      break;
    }
    case detail::FrameKind::kCall: {
      // Held for the call: a release that arrives meanwhile is read only after it returns.
      FacePtr<Object::Remote::Stub> stub = Find(request.objectId).stub;
      Binary answer;
      stub->Dispatch(request.method, request.arguments, &answer);
      reply.Bytes(answer);
      break;
    }
    case detail::FrameKind::kQuery: {
      FacePtr<BaseFace> face(Find(request.objectId).object->QueryFace(request.interfaceId.c_str()));
      reply.U32(face ? Serve(std::move(face), request.interfaceId) : 0);
      break;
    }
    case detail::FrameKind::kHeld:
      reply.U8(served_.count(request.objectId) != 0 ? 1 : 0);
      break;
    default:
      served_.erase(request.objectId);  // kRelease: the object goes on the serving thread
      break;
  }
  return reply;
}

}  // namespace

class LocalEndpoint::State : public std::enable_shared_from_this<State> {
 public:
  BaseString name;
  detail::EndpointPlace place;
  detail::Descriptor lock;
  detail::Descriptor listener;
  detail::Descriptor wakeRead;
  detail::Descriptor wakeWrite;
  std::thread acceptor;
  std::thread serving;
  std::shared_ptr<detail::ThreadState> servingState = std::make_shared<detail::ThreadState>();

  optdesk::Mutex mutex;
  std::condition_variable_any changed;
  detail::Descriptor client GUARDED_BY(mutex);
  bool clientCame GUARDED_BY(mutex) = false;
  bool clientGone GUARDED_BY(mutex) = false;
  bool closed GUARDED_BY(mutex) = false;

  void Accept();
  void Serve();
  void Wake() const {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite.get(), &byte, 1);
  }
  void RemoveSocket() const { ::unlinkat(place.folderFd.get(), place.socketFile.c_str(), 0); }
};

namespace {

void Refuse(int fd, const BaseString& why) {
  try {
    detail::SendFrame(fd, detail::FrameWriter(detail::FrameKind::kRefused).Text(why).Payload());
  } catch (const Error&) {
    // It has gone already.
  }
}

}  // namespace

// Takes the first connection of this user and refuses every other, until the client has gone
// or the endpoint closes. While the client is there it watches for the client hanging up: a call
// the serving thread runs then (a modal Show) is abandoned, and its thread is interrupted.
void LocalEndpoint::State::Accept() {
  pollfd waits[3] = {{listener.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}, {-1, POLLRDHUP, 0}};
  for (;;) {
    if (::poll(waits, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[1].revents != 0 || (waits[0].revents & (POLLERR | POLLNVAL)) != 0) break;
    if (waits[2].revents != 0) {
      detail::Interrupt(servingState);
      waits[2].fd = -1;
    }
    if ((waits[0].revents & POLLIN) == 0) continue;
    detail::Descriptor connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) continue;
    if (!detail::PeerIsUser(connection.get(), ::geteuid())) {
      Refuse(connection.get(), L"only the user who opened the endpoint may connect");
      continue;
    }
    bool taken;
    {
      optdesk::Lock lock(mutex);
      taken = clientCame || closed;
      if (!taken) {
        clientCame = true;
        client = std::move(connection);
        waits[2].fd = client.get();  // open until Close: the serving thread only shuts it down
        serving = std::thread([self = shared_from_this()] { self->Serve(); });
      }
    }
    if (taken) Refuse(connection.get(), L"the endpoint serves another client");
  }
  // Nobody else gets in once the one client has gone or the endpoint closes.
  RemoveSocket();
  listener.reset();
}

void LocalEndpoint::State::Serve() {
  detail::AdoptThreadState(servingState);
  int fd = -1;
  {
    optdesk::Lock lock(mutex);
    fd = client.get();
  }
  ObjectTable objects;
  detail::FrameReceiver receiver;
  Binary request;
  for (;;) {
    detail::Request parsed;
    try {
      if (!receiver.Next(fd, &request)) break;
      parsed = detail::ParseRequest(request);
    } catch (const Error&) {
      break;  // a broken or malformed frame: the connection cannot be trusted any further
    }
    Binary answer;
    try {
      answer = objects.Handle(parsed).Payload();
    } catch (const Error& error) {
      answer = FrameWriter(detail::FrameKind::kFailure).Layers(error).Payload();
    } catch (const std::exception& failure) {
      answer = FrameWriter(detail::FrameKind::kFailure)
                   .Layers(Error(kUnexpected, FromUtf8(failure.what())))
                   .Payload();
    } catch (...) {
      answer = FrameWriter(detail::FrameKind::kFailure)
                   .Layers(Error(kUnexpected, L"unexpected failure in the server"))
                   .Payload();
    }
    if (parsed.kind == detail::FrameKind::kRelease) continue;
    try {
      detail::SendFrame(fd, answer);
    } catch (const Error&) {
      break;
    }
  }
  objects.Clear();
  detail::EndFrameworkThread();
  RemoveSocket();  // before anyone hears that the client has gone
  {
    optdesk::Lock lock(mutex);
    clientGone = true;
    ::shutdown(fd, SHUT_RDWR);
  }
  changed.notify_all();
  Wake();
}

LocalEndpoint::LocalEndpoint(const BaseString& name) : state_(std::make_shared<State>()) {
  State& state = *state_;
  state.name = name;
  state.place = detail::PlaceOf(name, true);
  const int folderFd = state.place.folderFd.get();
  state.lock = detail::Descriptor(::openat(folderFd, state.place.lockFile.c_str(),
                                           O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!state.lock) throw SystemFailure("cannot open the lock of endpoint " + ToUtf8(name), errno);
  if (::flock(state.lock.get(), LOCK_EX | LOCK_NB) != 0) {
    throw Error(kAlreadyExists, L"endpoint '" + name + L"' is served by another process");
  }
  // The lock is ours, so a socket left there belongs to a process that has gone.
  state.RemoveSocket();
  state.listener = detail::Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!state.listener) throw SystemFailure("cannot make a socket", errno);
  if (int error = detail::BindTo(state.listener.get(), state.place); error != 0) {
    throw SystemFailure("cannot open endpoint " + ToUtf8(name), error);
  }
  if (::listen(state.listener.get(), 4) != 0) {
    const int error = errno;
    state.RemoveSocket();
    throw SystemFailure("cannot listen at endpoint " + ToUtf8(name), error);
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    const int error = errno;
    state.RemoveSocket();
    throw SystemFailure("cannot make a pipe", error);
  }
  state.wakeRead = detail::Descriptor(pipeFds[0]);
  state.wakeWrite = detail::Descriptor(pipeFds[1]);
  state.acceptor = std::thread([self = state_] { self->Accept(); });
}

LocalEndpoint::~LocalEndpoint() { Close(); }

const BaseString& LocalEndpoint::Name() const { return state_->name; }

void LocalEndpoint::Close() {
  State& state = *state_;
  {
    optdesk::Lock lock(state.mutex);
    if (state.closed) return;
    state.closed = true;
    if (state.client) ::shutdown(state.client.get(), SHUT_RDWR);
  }
  state.changed.notify_all();
  state.Wake();
  detail::Interrupt(state.servingState);
  state.acceptor.join();
  // The serving thread is started only by the acceptor, which has ended.
  if (!state.serving.joinable()) return;
  if (state.serving.get_id() == std::this_thread::get_id()) {
    state.serving.detach();  // it still reads the client's socket: that goes with the state
    return;
  }
  state.serving.join();
  optdesk::Lock lock(state.mutex);
  state.client.reset();
}

bool LocalEndpoint::WaitForClientGone(int timeoutMilliseconds) {
  State& state = *state_;
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(std::max(timeoutMilliseconds, 0));
  optdesk::Lock lock(state.mutex);
  // The condition is read here, under the lock, where the analysis sees it held.
  while (!state.clientGone && !state.closed) {
    if (timeoutMilliseconds < 0) {
      state.changed.wait(state.mutex);
    } else if (state.changed.wait_until(state.mutex, until) == std::cv_status::timeout) {
      break;
    }
  }
  return state.clientGone;
}

}  // namespace infzr2
