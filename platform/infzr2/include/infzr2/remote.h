#pragma once
// Objects in another process: a proxy stands for the remote object here, a stub serves the real
// one there, and the channel between them carries each call as a method index with a request and
// a reply buffer (see archive.h for their layout).
#include <cstdint>

#include "infzr2/base.h"

namespace Object::Remote {

// The channel's end for one remote object, as a proxy calls it. Lives as long as the channel the
// proxy holds.
class CallTarget {
 public:
  // Raises the remote side's Error with all its layers.
  virtual void Call(std::uint32_t method, const Binary& request, Binary* reply) = 0;
  // Operation 0: does the remote object still hold references for this process? Operation 1: no
  // local reference to the proxy is left (answers false).
  virtual bool RemoteRefs(int operation) = 0;
  // A counted proxy of another face of the remote object, or null.
  virtual BaseFace* QueryRemote(const wchar_t* interfaceId) = 0;

 protected:
  ~CallTarget() = default;
};

// "IID_Object::Remote::Proxy"
class Proxy : public BaseFace {
 public:
  // The framework attaches the channel (counted by the proxy) and the call target after creation.
  virtual void Attach(BaseFace* channel, CallTarget* target) = 0;
  virtual FacePtr<BaseFace> GetChannel() = 0;

 protected:
  ~Proxy() = default;
};

// "IID_Object::Remote::Stub"
class Stub : public BaseFace {
 public:
  // The local object's face of the stub's interface; not counted: the framework keeps it alive
  // while the stub serves.
  virtual void SetTarget(BaseFace* target) = 0;
  virtual void Dispatch(std::uint32_t method, const Binary& request, Binary* reply) = 0;

 protected:
  ~Stub() = default;
};

}  // namespace Object::Remote
