#pragma once
// The automation variant: the one value type that crosses late-bound calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "com/unknown.h"

namespace com {

class Dispatch;

enum class VarType { Empty, Null, Boolean, Long, Double, String, Date, Object, Error };

// Error code that marks an optional argument the caller left out.
inline constexpr std::int32_t DISP_E_PARAMNOTFOUND = static_cast<std::int32_t>(0x80020004);

class Variant {
 public:
  Variant() = default;
  Variant(bool b) : type_(VarType::Boolean), long_(b ? 1 : 0) {}
  Variant(int v) : type_(VarType::Long), long_(v) {}
  Variant(double v) : type_(VarType::Double), double_(v) {}
  Variant(const char* s) : type_(VarType::String), text_(s) {}
  Variant(std::string s) : type_(VarType::String), text_(std::move(s)) {}
  Variant(std::string_view s) : type_(VarType::String), text_(s) {}
  Variant(Ptr<Dispatch> o) : type_(VarType::Object), object_(std::move(o)) {}
  template <class T>
  Variant(const Ptr<T>& o) : Variant(Ptr<Dispatch>(o)) {}

  static Variant Null();
  static Variant Nothing() { return Variant(Ptr<Dispatch>()); }
  static Variant Missing() { return ErrorValue(DISP_E_PARAMNOTFOUND); }
  static Variant ErrorValue(std::int32_t code);
  // Days since 1899-12-30, the fraction being the time of day.
  static Variant Date(double serial);
  static Variant FromDate(int year, int month, int day);

  VarType type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsObject() const { return type_ == VarType::Object; }
  bool IsNothing() const { return type_ == VarType::Object && !object_; }
  bool IsMissing() const { return type_ == VarType::Error && long_ == DISP_E_PARAMNOTFOUND; }
  bool IsNumeric() const;

  // Conversions in the manner of CBool, CLng, CDbl and CStr; a value that does not convert
  // raises error 13 (type mismatch), Null raises 94.
  bool ToBool() const;
  std::int32_t ToLong() const;
  double ToDouble() const;
  std::string ToString() const;
  double DateSerial() const;
  // Raises 424 (object required) unless this holds an object; Nothing is answered as null.
  Ptr<Dispatch> ToObject() const;
  std::int32_t ErrorCode() const { return long_; }

  // Equal type and value; objects by identity.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  VarType type_ = VarType::Empty;
  std::int32_t long_ = 0;
  double double_ = 0;
  std::string text_;
  Ptr<Dispatch> object_;
};

// The numeric prefix of a text in the manner of Val: "12ab" is 12, "x" is 0. Non-text values
// convert as numbers, Null and Empty give 0.
double Val(const Variant& v);
// The whole part of a number (cut toward zero) as a 32-bit integer; raises 6 (overflow) when it
// does not fit, so that a stored "99999999999" is an error the caller traps, never a wrapped value.
std::int32_t FixLong(double d);

// year-month-day of a date serial: its whole part, cut toward zero, is the day.
void DateParts(double serial, int* year, int* month, int* day);

}  // namespace com

// Objects held by a variant are released through Dispatch, so every user needs it complete.
#include "com/dispatch.h"
