#pragma once
// Errors travel as Error exceptions. An error is a stack of layers, each with a code and a text;
// the first layer is the cause and later layers add context.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "infzr2/base.h"

inline constexpr std::uint32_t kInternalErrorCode = 0xE7210001;

struct ErrorLayer {
  std::uint32_t code = 0;
  BaseString text;
  bool flag = false;  // true: a system error whose text comes from the system
  BaseString tag;     // internal errors: the component that raised it
};

class Error {
 public:
  Error() = default;
  Error(std::uint32_t code, BaseString text, bool flag = false) {
    AddLayer(code, std::move(text), flag);
  }

  Error& AddLayer(std::uint32_t code, BaseString text, bool flag) {
    layers_.push_back(ErrorLayer{code, std::move(text), flag, {}});
    return *this;
  }

  // A layer as another process raised it, tag and all.
  Error& AddLayer(ErrorLayer layer) {
    layers_.push_back(std::move(layer));
    return *this;
  }

  // An internal error: `format` with each "%s" replaced by the next argument.
  Error& AddInternalErrorLayerV(const wchar_t* format, std::uint32_t code, const wchar_t* tag,
                                std::initializer_list<BaseString> arguments) {
    BaseString text;
    auto argument = arguments.begin();
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
      if (p[0] == L'%' && p[1] == L's') {
        if (argument != arguments.end()) text += *argument++;
        ++p;
      } else {
        text += *p;
      }
    }
    layers_.push_back(ErrorLayer{code, std::move(text), false, tag});
    return *this;
  }

  // The text for the user: the outermost layer first, one line per layer.
  BaseString Format() const {
    BaseString text;
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      if (!text.empty()) text += L'\n';
      if (!layer->tag.empty()) {
        text += L"Internal error (" + layer->tag + L"): ";
      }
      text += layer->text;
    }
    return text;
  }

  bool HasCode(std::uint32_t code) const {
    for (const ErrorLayer& layer : layers_) {
      if (layer.code == code) return true;
    }
    return false;
  }
  bool HasLayers() const { return !layers_.empty(); }
  const std::vector<ErrorLayer>& Layers() const { return layers_; }
  void Clear() { layers_.clear(); }

 private:
  std::vector<ErrorLayer> layers_;
};

inline Error InternalError(const wchar_t* format, const wchar_t* tag,
                           std::initializer_list<BaseString> arguments) {
  Error error;
  error.AddInternalErrorLayerV(format, kInternalErrorCode, tag, arguments);
  return error;
}
