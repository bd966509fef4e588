#pragma once
// Late binding: objects reached by member name, with positional and optional arguments.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "com/unknown.h"
#include "com/variant.h"

namespace com {

using DISPID = std::int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;

// Bit flags, combined as a caller that cannot tell a method from a property does.
enum InvokeKind : std::uint16_t {
  kMethod = 1,
  kPropertyGet = 2,
  kPropertyPut = 4,
  kPropertyPutRef = 8,
};

// Positional arguments; a position past the end reads as Missing.
class Args {
 public:
  Args() = default;
  Args(std::vector<Variant> values) : values_(std::move(values)) {}
  const Variant& operator[](std::size_t i) const;
  Variant& at(std::size_t i) { return values_.at(i); }
  // Present and not left out by the caller.
  bool Has(std::size_t i) const { return i < values_.size() && !values_[i].IsMissing(); }
  std::size_t size() const { return values_.size(); }
  std::vector<Variant>& values() { return values_; }

 private:
  std::vector<Variant> values_;
};

class Dispatch : public Unknown {
 public:
  HRESULT QueryInterface(const Guid& iid, void** out) override;
  // DISPID_UNKNOWN when the object has no member of that name (compared ignoring ASCII case).
  virtual DISPID GetIDOfName(std::string_view name) = 0;
  // A property put passes the new value as the last argument. Failures throw ComError.
  virtual Variant Invoke(DISPID id, std::uint16_t kind, Args& args) = 0;
  // The class name, as TypeName shows it.
  virtual std::string TypeName() const { return "Object"; }
};

// A dispatch object whose members are registered by name in its constructor.
class AutoObject : public Dispatch {
 public:
  using Handler = std::function<Variant(Args&)>;
  using Setter = std::function<void(Args&, const Variant&)>;

  DISPID GetIDOfName(std::string_view name) override;
  Variant Invoke(DISPID id, std::uint16_t kind, Args& args) override;
  std::string TypeName() const override { return type_name_; }

 protected:
  explicit AutoObject(std::string type_name = "Object") : type_name_(std::move(type_name)) {}
  // id 0 means "next free id"; a fixed id keeps a published interface stable.
  void DefineMethod(std::string name, Handler call, DISPID id = 0);
  void DefineProperty(std::string name, Handler get, Setter put = {}, DISPID id = 0);

 private:
  struct Member {
    std::string name;
    Handler get;
    Setter put;
  };
  DISPID Add(std::string name, Handler get, Setter put, DISPID id);

  std::string type_name_;
  std::map<DISPID, Member> members_;
  std::map<std::string, DISPID> ids_;  // lower-cased names
  DISPID next_id_ = 1;
};

// The standard description of a runtime error number ("" for numbers it does not know).
std::string StandardErrorText(std::int32_t number);

// Late-bound calls on a variant holding an object. Errors: 424 not an object, 91 Nothing,
// 438 no such member; the member's own errors pass through.
Variant Invoke(const Variant& object, std::string_view name, std::uint16_t kind,
               std::vector<Variant> args);

template <class... A>
Variant Call(const Variant& object, std::string_view name, A&&... args) {
  return Invoke(object, name, kMethod | kPropertyGet, {Variant(std::forward<A>(args))...});
}
template <class... A>
Variant Get(const Variant& object, std::string_view name, A&&... args) {
  return Invoke(object, name, kPropertyGet | kMethod, {Variant(std::forward<A>(args))...});
}
// Put(obj, "Name", value) or Put(obj, "Name", index..., value).
template <class... A>
void Put(const Variant& object, std::string_view name, A&&... args_then_value) {
  Invoke(object, name, kPropertyPut, {Variant(std::forward<A>(args_then_value))...});
}

}  // namespace com
