/*
 * Backs late-bound calls. AutoObject keeps two tables: a case-folded name to DISPID map, and a
 * DISPID to member map holding a getter and an optional setter. The free Invoke turns a Variant
 * into a Dispatch, resolves the name, then lets the object pick get or put by the call kind.
 * Failures are thrown as ComError carrying a numbered standard text.
 */
#include "com/dispatch.h"

#include <algorithm>
#include <cctype>

#include "com/error.h"

namespace com {
namespace {

// Both Add and GetIDOfName key ids_ through this, which makes name lookup case-insensitive. The
// cast to unsigned char keeps tolower from seeing a negative value.
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

}  // namespace

const Variant& Args::operator[](std::size_t i) const {
  // An index past the end yields one shared Missing value instead of failing, so handlers can read
  // optional arguments without checking the count.
  static const Variant missing = Variant::Missing();
  return i < values_.size() ? values_[i] : missing;
}

HRESULT Dispatch::QueryInterface(const Guid& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IDispatch || iid == IID_IUnknown) {
    AddRef();
    *out = this;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

DISPID AutoObject::Add(std::string name, Handler get, Setter put, DISPID id) {
  // An id of 0 asks for the next automatic id. Adding a name again in any case rebinds that name,
  // and reusing an id replaces its member.
  if (id == 0) id = next_id_++;
  ids_[Lower(name)] = id;
  members_[id] = Member{std::move(name), std::move(get), std::move(put)};
  return id;
}

void AutoObject::DefineMethod(std::string name, Handler call, DISPID id) {
  Add(std::move(name), std::move(call), {}, id);
}

void AutoObject::DefineProperty(std::string name, Handler get, Setter put, DISPID id) {
  Add(std::move(name), std::move(get), std::move(put), id);
}

DISPID AutoObject::GetIDOfName(std::string_view name) {
  auto it = ids_.find(Lower(name));
  return it == ids_.end() ? DISPID_UNKNOWN : it->second;
}

Variant AutoObject::Invoke(DISPID id, std::uint16_t kind, Args& args) {
  auto it = members_.find(id);
  if (it == members_.end()) throw ComError(438, StandardErrorText(438));
  Member& m = it->second;
  // For a put, the last argument is the new value and is popped before the setter runs. For
  // example, args (i, j, v) reach put as args [i, j] with value v.
  if (kind & (kPropertyPut | kPropertyPutRef)) {
    if (!m.put || args.size() == 0) throw ComError(450, StandardErrorText(450));
    Variant value = args.values().back();
    args.values().pop_back();
    m.put(args, value);
    return Variant();
  }
  // A write-only or method-less member read as a value raises 450, as a put without a setter does.
  if (!m.get) throw ComError(450, StandardErrorText(450));
  return m.get(args);
}

std::string StandardErrorText(std::int32_t number) {
  switch (number) {
    case 1:
      return "Application-defined or object-defined error";
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 9:
      return "Subscript out of range";
    case 13:
      return "Type mismatch";
    case 91:
      return "Object variable or With block variable not set";
    case 94:
      return "Invalid use of Null";
    case 424:
      return "Object required";
    case 429:
      return "ActiveX component can't create object";
    case 438:
      return "Object doesn't support this property or method";
    case 450:
      return "Wrong number of arguments or invalid property assignment";
    case 457:
      return "This key is already associated with an element of this collection";
    default:
      // Numbers with no listed text share the generic text; 0 alone gives an empty string.
      return number == 0 ? "" : "Application-defined or object-defined error";
  }
}

Variant Invoke(const Variant& object, std::string_view name, std::uint16_t kind,
               std::vector<Variant> args) {
  // A Variant holding no object raises 91, and a name the object does not know raises 438.
  Ptr<Dispatch> target = object.ToObject();
  if (!target) throw ComError(91, StandardErrorText(91));
  DISPID id = target->GetIDOfName(name);
  if (id == DISPID_UNKNOWN) throw ComError(438, StandardErrorText(438));
  Args a(std::move(args));
  return target->Invoke(id, kind, a);
}

}  // namespace com
