// A library with a version table, loaded by the version-resource test.
#include "win32/version.h"

extern "C" __attribute__((visibility("default")))
const win32::VersionStringEntry VS_VERSION_INFO[] = {
    {"FileDescription", "version test module"}, {"InfraClassFactory", "1"}, {nullptr, nullptr}};
