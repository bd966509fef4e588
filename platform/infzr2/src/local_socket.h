#pragma once
// The Unix-domain sockets of local endpoints: where one lives, who is at the other end.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>

#include "infzr2/base.h"

namespace infzr2::detail {

// An open descriptor, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();

 private:
  int fd_ = -1;
};

// The user at the other end of a connected socket is `uid`.
bool PeerIsUser(int fd, uid_t uid);

// The private endpoint folder, opened, and the socket's file name of an endpoint there.
struct EndpointPlace {
  std::filesystem::path folder;
  Descriptor folderFd;
  std::string socketFile;  // in the folder
  std::string lockFile;    // likewise: held by the process that serves the name
};
// Raises what PrivateEndpointFolder and EndpointFileName raise; a server makes the folder.
EndpointPlace PlaceOf(const BaseString& name, bool server);

// Binds `fd` (or connects it) to the place's socket; answers errno, 0 on success.
int BindTo(int fd, const EndpointPlace& place);
int ConnectTo(int fd, const EndpointPlace& place);

}  // namespace infzr2::detail
