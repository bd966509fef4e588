// A process that serves the classes of its modules at a local endpoint until its client lets go:
//   infzr2_echo_server ENDPOINT_FOLDER ENDPOINT_NAME MODULE...
// prints "ready" once the endpoint is open, then "served" (exit 0) or "not served" (exit 4).
// With --client first it is a client of the echo module's object there instead, that prints
// "calling" and then waits in a call that the server never finishes by itself.
#include <iostream>
#include <string>

#include "echo.h"
#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

int Client(const char* name) {
  try {
    FacePtr<Test::Echo> echo(static_cast<Test::Echo*>(
        Object_CreateObject_2_zr2((L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|" +
                                   infzr2::FromUtf8(name) + L")CID_Test::Echo")
                                      .c_str(),
                                  L"IID_Test::Echo")));
    std::cout << "calling" << std::endl;
    echo->WaitForInterruption();
  } catch (const Error& error) {
    std::cerr << infzr2::ToUtf8(error.Format()) << "\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool client = argc > 1 && std::string(argv[1]) == "--client";
  if (client) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::cerr << "usage: infzr2_echo_server [--client] ENDPOINT_FOLDER ENDPOINT_NAME MODULE...\n";
    return 1;
  }
  infzr2::SetEndpointFolder(argv[1]);
  for (int i = 3; i < argc; ++i) {
    std::string reason;
    if (!infzr2::LoadModule(argv[i], &reason)) {
      std::cerr << reason << "\n";
      return 1;
    }
  }
  if (client) return Client(argv[2]);
  try {
    infzr2::LocalEndpoint endpoint(infzr2::FromUtf8(argv[2]));
    std::cout << "ready" << std::endl;
    const bool served = endpoint.WaitForClientGone(60000);
    std::cout << (served ? "served" : "not served") << std::endl;
    return served ? 0 : 4;
  } catch (const Error& error) {
    std::cerr << infzr2::ToUtf8(error.Format()) << "\n";
    return 1;
  }
}
