/*
 * Finds and reaches the sockets of local endpoints. PlaceOf opens the private endpoint folder and
 * names the endpoint's socket and lock files in it. BindTo and ConnectTo build the socket address
 * from that place and apply bind or connect. PeerIsUser checks the user at the other end through
 * SO_PEERCRED.
 */
#include "local_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "endpoint_folder.h"
#include "infzr2/error.h"
#include "infzr2/text.h"

namespace infzr2::detail {

void Descriptor::reset() {
  // fd_ becomes -1 afterwards, so a second reset, or the destructor of a moved-from Descriptor,
  // closes nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool PeerIsUser(int fd, uid_t uid) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  // A failed query, or a credentials record of another size, answers false.
  return length == sizeof credentials && credentials.uid == uid;
}

EndpointPlace PlaceOf(const BaseString& name, bool server) {
  EndpointPlace place;
  const std::string file = EndpointFileName(name);
  place.folder = PrivateEndpointFolder(server);
  // O_NOFOLLOW refuses a symbolic link in place of the folder itself.
  place.folderFd =
      Descriptor(::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
  if (!place.folderFd) {
    throw Error(0x80070005, FromUtf8("cannot open the endpoint folder " + place.folder.string()));
  }
  place.socketFile = file + ".sock";
  place.lockFile = file + ".lock";
  return place;
}

namespace {

int WithAddress(int fd, const EndpointPlace& place,
                int (*operation)(int, const sockaddr*, socklen_t)) {
  socklen_t length = 0;
  sockaddr_un address =
      EndpointAddress(place.folder, place.folderFd.get(), place.socketFile, &length);
  return operation(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : errno;
}

}  // namespace

int BindTo(int fd, const EndpointPlace& place) { return WithAddress(fd, place, &::bind); }
int ConnectTo(int fd, const EndpointPlace& place) { return WithAddress(fd, place, &::connect); }

}  // namespace infzr2::detail
