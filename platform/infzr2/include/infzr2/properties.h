#pragma once
// Named values kept below "SOFTWARE\" of the per-user or machine store.
#include <cstdint>

#include "infzr2/base.h"

class PersistentProperties : public BaseFace {
 public:
  enum Type : std::uint32_t { kNone = 0, kNumber = 1, kString = 2, kBinary = 3, kHandle = 5 };

  // These raise an Error when the value is missing (or, for the getters, of another type).
  virtual std::uint32_t GetType(const BaseString& name) = 0;
  virtual std::uint32_t GetNumber(const BaseString& name) = 0;
  virtual BaseString GetString(const BaseString& name) = 0;
  virtual Binary GetBinary(const BaseString& name) = 0;
  virtual std::uint64_t GetHandle(const BaseString& name) = 0;
  // A missing value gives the default; one of another type raises.
  virtual std::uint32_t GetNumber(const BaseString& name, std::uint32_t defaultValue) = 0;
  virtual void SetNumber(const BaseString& name, std::uint32_t value) = 0;

 protected:
  ~PersistentProperties() = default;
};
