#pragma once
// The window library's module object: the instance that dialogs and pages are loaded from.
namespace finger {

class AppModule {
 public:
  void Init(void* instance) { instance_ = instance; }
  void Term() { instance_ = nullptr; }
  void* Instance() const { return instance_; }

 private:
  void* instance_ = nullptr;
};

AppModule& TheAppModule();

}  // namespace finger
