#pragma once
// Factories, the object manager and the two static lists a module exports.
#include <vector>

#include "infzr2/base.h"

namespace Object {

struct ClassRecord {
  BaseString classId;
  std::vector<BaseString> interfaceIds;
};

class Factory : public BaseFace {
 public:
  // Creates the class and asks it for `interfaceId`; `out` stays empty for an unknown class.
  virtual void CreateWithInterface(const wchar_t* classId, const wchar_t* interfaceId,
                                   FacePtr<BaseFace>* out) = 0;
  virtual void CreateInstance(const wchar_t* classId, FacePtr<BaseFace>* out) = 0;
  virtual void EnumClasses(std::vector<ClassRecord>* out) = 0;

 protected:
  ~Factory() = default;
};

// A factory that lives as long as its module.
class StaticFactory : public Factory {
 protected:
  ~StaticFactory() = default;
};

class Manager : public BaseFace {
 public:
  // Class ids of every registered class that answers `interfaceId`.
  virtual void FindImplementers(std::vector<BaseString>* out, const BaseString& category,
                                const BaseString& interfaceId) = 0;

 protected:
  ~Manager() = default;
};

// Entry of static list 1: the framework calls Start once it has loaded the module.
class ModuleInitializer {
 public:
  virtual void Start() = 0;

  ModuleInitializer* next = nullptr;

 protected:
  ~ModuleInitializer() = default;
};

}  // namespace Object

namespace Module {

// Entry of static list 0.
struct ListItemType {
  ListItemType* next = nullptr;
  FacePtr<Object::Factory> factory;
};

}  // namespace Module
