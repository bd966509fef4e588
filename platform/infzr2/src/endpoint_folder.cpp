/*
 * Keeps the folder where endpoint sockets live and turns an endpoint name into a socket address. A
 * folder set through SetEndpointFolder, shared under a mutex, wins over the default under the
 * registry root. PrivateEndpointFolder requires a directory owned by this user with no group or
 * other permissions. EndpointFileName vets a name before it becomes a file. EndpointAddress then
 * builds the sockaddr_un, reaching the folder through /proc/self/fd when the plain path is too
 * long.
 */
#include "endpoint_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/text.h"
#include "win32/registry.h"

namespace infzr2 {
namespace {

constexpr std::uint32_t kInvalidArgument = 0x80070057;
constexpr std::uint32_t kAccessDenied = 0x80070005;
// Counted in wide characters before conversion; the UTF-8 form is checked separately against 255
// bytes.
constexpr std::size_t kMaxNameLength = 200;

std::mutex folderMutex;
std::filesystem::path chosenFolder;  // guarded by folderMutex; empty: the default

Error SystemFailure(const std::string& what, int error) {
  return Error(0x80070000u | static_cast<std::uint32_t>(error & 0xFFFF),
               FromUtf8(what + ": " + std::strerror(error)), true);
}

}  // namespace

void SetEndpointFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(folderMutex);
  chosenFolder = folder;
}

std::filesystem::path GetEndpointFolder() {
  {
    std::lock_guard lock(folderMutex);
    if (!chosenFolder.empty()) return chosenFolder;
  }
  // An empty chosen folder means no choice was made, so the default is the endpoints folder under
  // the registry root.
  return win32::RegGetRoot() / "endpoints";
}

namespace detail {

std::filesystem::path PrivateEndpointFolder(bool create) {
  const std::filesystem::path folder = GetEndpointFolder();
  if (create) {
    std::error_code ignored;
    if (folder.has_parent_path())
      std::filesystem::create_directories(folder.parent_path(), ignored);
    // Only the last level gets 0700 from mkdir; parents come from create_directories with their
    // default mode, and its errors are ignored because the lstat below reports a folder that is
    // still missing.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw SystemFailure("cannot make the endpoint folder " + folder.string(), errno);
    }
  }
  struct stat info {};
  // lstat rather than stat, so a symbolic link standing in the folder's place is seen as a link
  // and refused below.
  if (::lstat(folder.c_str(), &info) != 0) {
    throw SystemFailure("cannot read the endpoint folder " + folder.string(), errno);
  }
  // Anyone else who could enter the folder could plant or reach a socket there.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    throw Error(kAccessDenied, FromUtf8("the endpoint folder " + folder.string() +
                                        " is not a folder that only this user can enter"));
  }
  return folder;
}

std::string EndpointFileName(const BaseString& name) {
  if (name.empty() || name.size() > kMaxNameLength || name == L"." || name == L".." ||
      name.find_first_of(BaseString(L"/\0", 2)) != BaseString::npos) {
    throw Error(kInvalidArgument, L"'" + name + L"' cannot name an endpoint");
  }
  std::string file = ToUtf8(name);
  if (file.size() > 255) throw Error(kInvalidArgument, L"'" + name + L"' cannot name an endpoint");
  return file;
}

sockaddr_un EndpointAddress(const std::filesystem::path& folder, int folderFd,
                            const std::string& file, socklen_t* length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = (folder / file).string();
  // sun_path has a fixed size that must also hold the terminating NUL, so a path of that length or
  // more does not fit.
  if (path.size() >= sizeof address.sun_path) {
    // Example: folderFd 7 and file "x" give "/proc/self/fd/7/x", which reaches the folder through
    // its open descriptor however deep the folder is.
    path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + file;
  }
  if (path.size() >= sizeof address.sun_path) {
    throw Error(kInvalidArgument, FromUtf8("the endpoint name " + file + " is too long"));
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return address;
}

}  // namespace detail
}  // namespace infzr2
