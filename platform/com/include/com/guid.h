#pragma once
// Class, interface and library identifiers, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // Accepts the braced or bare form in either case; nullopt for anything else.
  static std::optional<Guid> Parse(std::string_view text);
  // Braced, upper case: the form the registry keys use.
  std::string ToString() const;

  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

// For identifiers written in code; a malformed literal is a programming error and aborts.
Guid MakeGuid(std::string_view text);

extern const Guid IID_IUnknown;
extern const Guid IID_IDispatch;
extern const Guid IID_IClassFactory;

}  // namespace com
