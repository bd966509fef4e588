#include "run/errors.h"

#include <exception>
#include <string>
#include <vector>

#include "module/infra_import.h"

namespace finger {

Error SystemError(win32::DWORD code) {
  // The text is asked for with a buffer that grows until it fits; no text leaves it empty.
  std::vector<wchar_t> buffer(256);
  BaseString text;
  while (true) {
    auto bytes = static_cast<std::uint32_t>(buffer.size() * sizeof(wchar_t));
    int written = Infra().systemError(buffer.data(), bytes, code);
    if (written > 0) {
      text.assign(buffer.data());
      break;
    }
    if (written < 0 || buffer.size() >= 0x10000) break;
    buffer.resize(buffer.size() * 2);
  }
  return Error(code, text, true);
}

Error CurrentExceptionAsError(const wchar_t* tag) {
  try {
    throw;
  } catch (const Error& error) {
    return error;
  } catch (const std::exception& exception) {
    const std::string what = exception.what();
    return InternalError(L"exception(%s)", tag, {BaseString(what.begin(), what.end())});
  } catch (...) {
    return InternalError(L"exception", tag, {});
  }
}

}  // namespace finger
