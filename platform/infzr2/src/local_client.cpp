// The client's end of a local endpoint: one connection per client object made through
// CreateObject, a channel per remote object on it, and a proxy of the modules per channel.
#include "local_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "annotated_mutex.h"
#include "face_impl.h"
#include "frames.h"
#include "infzr2/error.h"
#include "infzr2/mt.h"
#include "infzr2/remote.h"
#include "local_socket.h"
#include "modules.h"
#include "threads.h"

namespace infzr2::detail {
namespace {

constexpr std::uint32_t kClassNotRegistered = 0x80040154;

// One connection to a server. Calls take turns; a release goes out between them without an answer.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Descriptor socket, BaseString endpoint)
      : socket_(std::move(socket)), endpoint_(std::move(endpoint)) {}

  // The answer's payload after its kind; raises the server's Error, or kCallFailed when the
  // connection breaks or the calling thread is interrupted.
  Binary RoundTrip(const FrameWriter& request, Binary* answer);
  void SendOneWay(const FrameWriter& message);
  // Ends a round trip that waits, from another thread.
  void Interrupt();

  const BaseString& Endpoint() const { return endpoint_; }

 private:
  void Break();

  // One round trip at a time; a thread waiting for its turn still hears an interruption.
  class Turn {
   public:
    explicit Turn(Connection& connection);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Connection& connection_;
  };

  Descriptor socket_;
  BaseString endpoint_;
  FrameReceiver receiver_;    // used by the call whose turn it is
  bool busy_ = false;         // guarded by WaitMutex()
  optdesk::Mutex sendMutex_;  // one frame at a time
  optdesk::Mutex stateMutex_;
  bool broken_ GUARDED_BY(stateMutex_) = false;
  bool calling_ GUARDED_BY(stateMutex_) = false;
};

// Shuts the connection when the thread that waits in a round trip is interrupted.
class CallInterrupter final : public Implementation<Mt::CurrentThread::Interrupter> {
 public:
  explicit CallInterrupter(std::shared_ptr<Connection> connection)
      : connection_(std::move(connection)) {}
  void Interrupt() override { connection_->Interrupt(); }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Mt::CurrentThread::Interrupter"; }
  std::shared_ptr<Connection> connection_;
};

Connection::Turn::Turn(Connection& connection) : connection_(connection) {
  bool taken = false;
  // The condition runs under WaitMutex(): whoever finds the connection free takes it there.
  WaitUntil([&] {
    if (!connection_.busy_) connection_.busy_ = taken = true;
    return taken;
  });
  if (!taken) {
    throw Error(kCallFailed, L"the call to endpoint '" + connection_.endpoint_ +
                                 L"' was interrupted while another call ran");
  }
}

Connection::Turn::~Turn() {
  std::lock_guard lock(WaitMutex());
  connection_.busy_ = false;
  WakeWaiters();
}

void Connection::Break() {
  optdesk::Lock lock(stateMutex_);
  broken_ = true;
  ::shutdown(socket_.get(), SHUT_RDWR);
}

void Connection::Interrupt() {
  optdesk::Lock lock(stateMutex_);
  if (!calling_) return;
  broken_ = true;
  ::shutdown(socket_.get(), SHUT_RDWR);
}

void Connection::SendOneWay(const FrameWriter& message) {
  {
    optdesk::Lock lock(stateMutex_);
    if (broken_) return;
  }
  optdesk::Lock lock(sendMutex_);
  SendFrame(socket_.get(), message.Payload());
}

Binary Connection::RoundTrip(const FrameWriter& request, Binary* answer) {
  Turn turn(*this);
  FacePtr<BaseFace> registration = RegisterInterrupter(
      Make<CallInterrupter, Mt::CurrentThread::Interrupter>(shared_from_this()).get());
  {
    optdesk::Lock lock(stateMutex_);
    if (broken_)
      throw Error(kCallFailed, L"the connection to endpoint '" + endpoint_ + L"' is gone");
    calling_ = true;
  }
  struct EndCall {
    Connection* self;
    ~EndCall() {
      optdesk::Lock lock(self->stateMutex_);
      self->calling_ = false;
    }
  } endCall{this};
  if (IsInterrupted(CurrentThreadState())) {
    throw Error(kCallFailed, L"the call to endpoint '" + endpoint_ + L"' was interrupted");
  }
  try {
    try {
      optdesk::Lock lock(sendMutex_);
      SendFrame(socket_.get(), request.Payload());
    } catch (const Error&) {
      // A server that refused us has said why and closed before our request went out.
      pollfd waiting{socket_.get(), POLLIN, 0};
      if (::poll(&waiting, 1, 0) != 1 || !receiver_.Next(socket_.get(), answer) ||
          answer->empty() || static_cast<FrameKind>((*answer)[0]) != FrameKind::kRefused) {
        throw;
      }
      Break();
      return ParseAnswer(*answer, endpoint_);
    }
    if (!receiver_.Next(socket_.get(), answer)) {
      throw Error(kCallFailed, L"the server of endpoint '" + endpoint_ + L"' ended the connection");
    }
  } catch (const Error&) {
    Break();
    throw;
  }
  // After a refusal or a malformed answer nothing more can be asked.
  if (answer->empty() || (static_cast<FrameKind>((*answer)[0]) != FrameKind::kReply &&
                          static_cast<FrameKind>((*answer)[0]) != FrameKind::kFailure)) {
    Break();
  }
  return ParseAnswer(*answer, endpoint_);
}

// The call target of one remote object; keeps the proxy's creator reference until the proxy has
// no local reference left.
class Channel final : public Implementation<BaseFace>, public Object::Remote::CallTarget {
 public:
  Channel(std::shared_ptr<Connection> connection, std::uint32_t objectId, BaseString interfaceId)
      : connection_(std::move(connection)),
        objectId_(objectId),
        interfaceId_(std::move(interfaceId)) {}

  void Keep(FacePtr<Object::Remote::Proxy> proxy) {
    optdesk::Lock lock(mutex_);
    proxy_ = std::move(proxy);
  }
  void Drop() {
    FacePtr<Object::Remote::Proxy> proxy;  // released outside the lock: the proxy may go with it
    {
      optdesk::Lock lock(mutex_);
      proxy = std::move(proxy_);
    }
  }

  void Call(std::uint32_t method, const Binary& request, Binary* reply) override {
    Binary answer;
    FrameWriter frame(FrameKind::kCall);
    frame.U32(objectId_).U32(method).Bytes(request);
    Binary body = connection_->RoundTrip(frame, &answer);
    FrameReader reader(body);
    Binary bytes = reader.Bytes();
    reader.End();
    if (reply != nullptr) *reply = std::move(bytes);
  }

  bool RemoteRefs(int operation) override {
    if (operation == 1) {
      Drop();
      return false;
    }
    Binary answer;
    FrameWriter frame(FrameKind::kHeld);
    frame.U32(objectId_);
    Binary body = connection_->RoundTrip(frame, &answer);
    FrameReader reader(body);
    const bool held = reader.U8() == 1;
    reader.End();
    return held;
  }

  BaseFace* QueryRemote(const wchar_t* interfaceId) override;

 private:
  ~Channel() override {
    try {
      connection_->SendOneWay(FrameWriter(FrameKind::kRelease).U32(objectId_));
    } catch (const Error&) {
      // A server that is gone holds nothing any more.
    }
  }
  const wchar_t* InterfaceId() const override { return L"IID_BaseFace"; }

  std::shared_ptr<Connection> connection_;
  std::uint32_t objectId_;
  BaseString interfaceId_;
  optdesk::Mutex mutex_;
  FacePtr<Object::Remote::Proxy> proxy_ GUARDED_BY(mutex_);
};

// The proxy's face of `interfaceId` for the server's object `objectId`.
FacePtr<BaseFace> MakeProxy(const std::shared_ptr<Connection>& connection, std::uint32_t objectId,
                            const BaseString& interfaceId) {
  const BaseString proxyClass = L"Object::Remote::PROXY|" + interfaceId;
  FacePtr<BaseFace> created = CreateFromModules(proxyClass.c_str(), L"IID_Object::Remote::Proxy");
  auto proxy = QueryAs<Object::Remote::Proxy>(created.get(), L"IID_Object::Remote::Proxy");
  auto* channel =
      new Channel(connection, objectId, interfaceId);  // releases the object when it goes
  FacePtr<BaseFace> channelRef(static_cast<BaseFace*>(channel));
  if (!proxy) {
    throw Error(kClassNotRegistered, L"no proxy class '" + proxyClass + L"' is registered");
  }
  created.reset();
  proxy->Attach(channelRef.get(), channel);
  FacePtr<BaseFace> face(proxy->QueryFace(interfaceId.c_str()));
  channel->Keep(std::move(proxy));
  if (!face) {
    channel->Drop();
    throw Error(kClassNotRegistered,
                L"the proxy '" + proxyClass + L"' does not answer its interface");
  }
  return face;
}

BaseFace* Channel::QueryRemote(const wchar_t* interfaceId) {
  if (interfaceId == nullptr) return nullptr;
  if (interfaceId_ == interfaceId || BaseString(L"IID_BaseFace") == interfaceId) {
    // The identity of the remote object here is the proxy of this channel.
    FacePtr<Object::Remote::Proxy> proxy;
    {
      optdesk::Lock lock(mutex_);
      proxy = proxy_;
    }
    return proxy ? proxy->QueryFace(interfaceId_.c_str()) : nullptr;
  }
  Binary answer;
  FrameWriter frame(FrameKind::kQuery);
  frame.U32(objectId_).Text(interfaceId);
  Binary body = connection_->RoundTrip(frame, &answer);
  FrameReader reader(body);
  const std::uint32_t other = reader.U32();
  reader.End();
  if (other == 0) return nullptr;
  try {
    return MakeProxy(connection_, other, interfaceId).detach();
  } catch (const Error&) {
    return nullptr;  // no proxy of that interface here: the object does not answer it for us
  }
}

}  // namespace

FacePtr<BaseFace> CreateLocalClient(const BaseString& endpoint, const BaseString& classId,
                                    const BaseString& interfaceId) {
  EndpointPlace place;
  try {
    place = PlaceOf(endpoint, false);
  } catch (const Error& error) {
    Error unavailable = error;
    unavailable.AddLayer(kServerUnavailable, L"no server at endpoint '" + endpoint + L"'", false);
    throw unavailable;
  }
  Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket || ConnectTo(socket.get(), place) != 0) {
    throw Error(kServerUnavailable, L"no server at endpoint '" + endpoint + L"'");
  }
  // The folder keeps others out; the check keeps a socket someone else made from passing as ours.
  if (!PeerIsUser(socket.get(), ::geteuid())) {
    throw Error(kServerUnavailable, L"endpoint '" + endpoint + L"' is served by another user");
  }
  auto connection = std::make_shared<Connection>(std::move(socket), endpoint);
  Binary answer;
  FrameWriter frame(FrameKind::kCreate);
  frame.Text(classId).Text(interfaceId);
  Binary body = connection->RoundTrip(frame, &answer);
  FrameReader reader(body);
  const std::uint32_t objectId = reader.U32();
  reader.End();
  return MakeProxy(connection, objectId, interfaceId);
}

}  // namespace infzr2::detail
