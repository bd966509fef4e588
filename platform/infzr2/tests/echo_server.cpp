// A process that serves the classes of its modules at a local endpoint until its client lets go:
//   infzr2_echo_server ENDPOINT_FOLDER ENDPOINT_NAME MODULE...
// prints "ready" once the endpoint is open, then "served" (exit 0) or "not served" (exit 4).
#include <iostream>
#include <string>

#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: infzr2_echo_server ENDPOINT_FOLDER ENDPOINT_NAME MODULE...\n";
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
