#pragma once
// The remote test interface "IID_Test::Echo" of the echo module: its class "CID_Test::Echo", the
// proxy "Object::Remote::PROXY|IID_Test::Echo" and the stub "Object::Remote::STUB|IID_Test::Echo".
// The module also has "CID_Test::Available", a Gui::PropertySheetExtension whose IsAvailable
// answers true at once, for the settings object's proxy and stub of another module.
#include <cstdint>

#include "infzr2/base.h"

namespace Test {

// Method indexes of the remote calls.
enum EchoMethod : std::uint32_t {
  kAdd = 0,
  kRaise = 1,
  kExit = 2,
  kWaitForInterruption = 3,
  kListenForThreadEnd = 4
};

class Echo : public BaseFace {
 public:
  virtual std::uint32_t Add(std::uint32_t a, std::uint32_t b) = 0;
  // Raises an Error of two layers: a system one with its flag, then an internal one with a tag.
  virtual void Raise() = 0;
  // Ends the process that holds the object at once, with exit code 3.
  virtual void Exit() = 0;
  // Returns once the thread that runs it is interrupted.
  virtual void WaitForInterruption() = 0;
  // Makes the running thread tell the module when it ends (EchoModule_ThreadEnds).
  virtual void ListenForThreadEnd() = 0;

 protected:
  ~Echo() = default;
};

}  // namespace Test

// The module's counts, for the tests that load it in their own process.
extern "C" {
using EchoModuleCount = int (*)();
// Threads that ended while listening; objects of the module alive now.
inline constexpr const char* kEchoModuleThreadEnds = "EchoModule_ThreadEnds";
inline constexpr const char* kEchoModuleLiveObjects = "EchoModule_LiveObjects";
}
