#pragma once
// Where the endpoints' sockets live, and the socket address of one endpoint name.
#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

#include "infzr2/base.h"

namespace infzr2::detail {

// The endpoint folder, made 0700 when missing and `create` is set; raises an Error when it is
// missing or not a folder of this user that only this user can enter.
std::filesystem::path PrivateEndpointFolder(bool create);

// The socket's file name for an endpoint name (UTF-8); raises 0x80070057 for a name that cannot
// be one.
std::string EndpointFileName(const BaseString& name);

// The address of `file` in `folder`. A path longer than an address holds goes through the
// folder's descriptor `folderFd`, which must stay open while the address is used.
sockaddr_un EndpointAddress(const std::filesystem::path& folder, int folderFd,
                            const std::string& file, socklen_t* length);

}  // namespace infzr2::detail
