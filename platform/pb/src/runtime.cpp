/*
 * One process-wide runtime holds window classes, open windows, globals, functions and a queue of
 * posted events. Classes come from a loaded library's table or from register_class. open builds a
 * window and runs create, then open; open_modal then spins the UI modal loop until closing marks
 * that window's wait. closing runs the close event and destroy, then parks the object, and pump
 * later runs queued events in order and frees parked windows.
 */
#include "pb/runtime.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

#include "ui/modal_loop.h"

namespace pb {

Runtime& Runtime::instance() {
  static Runtime runtime;
  return runtime;
}

void Runtime::load_library(const std::string& path) {
  // RTLD_LOCAL keeps the library's symbols out of later lookups, so only pb_class_table is
  // reached, through dlsym.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
  auto table = reinterpret_cast<ClassTableFunction>(dlsym(handle, "pb_class_table"));
  if (!table) {
    dlclose(handle);
    throw std::runtime_error(path + " has no window classes");
  }
  libraries_.push_back(handle);
  // The table ends at the first entry with a null name. A name seen before replaces the earlier
  // factory.
  for (const ClassEntry* e = table(); e->name; ++e) {
    WindowFactory create = e->create;
    register_class(e->name, [create] { return std::unique_ptr<Window>(create()); });
  }
}

void Runtime::register_class(const std::string& name,
                             std::function<std::unique_ptr<Window>()> factory) {
  classes_[name] = std::move(factory);
}

Window& Runtime::open(const std::string& class_name, const std::string& parm) {
  auto it = classes_.find(class_name);
  if (it == classes_.end()) throw std::invalid_argument("unknown window class " + class_name);
  // The runtime owns the window. The reference returned stays valid until pump frees it after
  // closing.
  windows_.push_back(it->second());
  Window& w = *windows_.back();
  w.parm_ = parm;
  w.open_ = true;
  w.create();
  w.open();
  return w;
}

std::optional<std::string> Runtime::open_modal(const std::string& class_name,
                                               const std::string& parm) {
  Window& w = open(class_name, parm);
  // A window that closed during open returns its result at once. A window that is not modal
  // returns nothing, without waiting.
  if (!w.is_open()) return w.result();
  if (!w.modal()) return std::nullopt;
  return run_modal(w);
}

std::optional<std::string> Runtime::run_modal(Window& w) {
  if (!w.is_open()) return w.result();
  ModalWait wait{&w, false, std::nullopt};
  modal_waits_.push_back(&wait);
  // Popping in a destructor removes the wait even if the loop throws. Nested modal windows stack
  // their waits in order.
  struct Pop {
    std::vector<ModalWait*>& waits;
    ~Pop() { waits.pop_back(); }
  } pop{modal_waits_};
  ui::run_modal_loop([&wait] { return wait.closed; });
  return wait.result;
}

Window* Runtime::modal_window() const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->is_open() && (*it)->modal()) return it->get();
  return nullptr;
}

Window* Runtime::find_open(const std::string& class_name) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->name() == class_name && (*it)->is_open()) return it->get();
  return nullptr;
}

std::vector<Window*> Runtime::open_windows() const {
  std::vector<Window*> result;
  for (const auto& w : windows_)
    if (w->is_open()) result.push_back(w.get());
  return result;
}

std::string& Runtime::global(const std::string& name) {
  auto it = globals_.find(name);
  if (it == globals_.end()) throw std::out_of_range("unknown global " + name);
  return it->second;
}

long Runtime::call(const std::string& name, const std::vector<std::string>& args) {
  auto it = functions_.find(name);
  if (it == functions_.end()) throw std::out_of_range("unknown function " + name);
  return it->second(args);
}

void Runtime::post(Window& w, std::function<void()> event) {
  posted_.emplace_back(&w, std::move(event));
}

void Runtime::closing(Window& w) {
  w.open_ = false;
  // Every wait for this window is marked, before its close event runs.
  for (ModalWait* wait : modal_waits_) {
    if (wait->window != &w) continue;
    wait->closed = true;
    wait->result = w.result_;
  }
  w.close_event();
  w.destroy();
  if (on_closed) on_closed(w);
  // The window object lives until pump(): its own event script may still be running.
  auto it =
      std::find_if(windows_.begin(), windows_.end(), [&](const auto& p) { return p.get() == &w; });
  if (it != windows_.end()) {
    closed_.push_back(std::move(*it));
    windows_.erase(it);
  }
}

void Runtime::pump() {
  while (!posted_.empty()) {
    // Events run first in, first out. An event posted for a window closed in the meantime is
    // dropped.
    auto [window, event] = std::move(posted_.front());
    posted_.erase(posted_.begin());
    if (window->is_open()) event();
  }
  // Parked windows are freed only when no modal loop is running, since an outer window's script
  // may still be running on the stack.
  if (modal_waits_.empty()) closed_.clear();
}

void Runtime::reset() {
  posted_.clear();
  for (auto& w : windows_)
    if (w->is_open()) w->open_ = false;
  windows_.clear();
  closed_.clear();
  classes_.clear();
  globals_.clear();
  functions_.clear();
  on_closed = nullptr;
  sqlca_.disconnect();
  files_ = FileSystem();
  programs_.clear();
}

void Window::close() {
  // Closing an already closed window does nothing.
  if (open_) Runtime::instance().closing(*this);
}

void Window::close_with_return(std::string result) {
  if (!open_) return;
  result_ = std::move(result);
  close();
}

void Window::post(std::function<void()> event) {
  Runtime::instance().post(*this, std::move(event));
}

}  // namespace pb
