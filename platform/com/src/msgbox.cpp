/*
 * Shows message boxes for a program or library and picks a default title per module. A module is
 * identified from any address inside it through dladdr, falling back to the program's own name.
 * SetAppTitle records a title for that file under a mutex, and AppTitle returns the recorded title
 * or derives one from the file name. MsgBoxOf maps the button and icon bits of the flags onto the
 * ui box, and maps its answer back onto the vb result codes.
 */
#include "com/msgbox.h"

#include <dlfcn.h>
#include <errno.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "ui/message_box.h"

namespace com {
namespace {

struct Titles {
  std::mutex lock;
  std::map<std::string, std::string> by_module;  // module file -> title
};

Titles& titles() {
  static Titles* t = new Titles();  // boxes may be shown while the process ends
  return *t;
}

std::string ModuleFile(const void* anchor) {
  Dl_info info{};
  // Uses the program name when the address lies in no loaded module or dladdr gives an empty file
  // name.
  if (dladdr(anchor, &info) && info.dli_fname && *info.dli_fname) return info.dli_fname;
  return program_invocation_name;
}

}  // namespace

void SetAppTitle(const void* anchor, const std::string& title) {
  Titles& t = titles();
  std::lock_guard<std::mutex> hold(t.lock);
  t.by_module[ModuleFile(anchor)] = title;
}

std::string AppTitle(const void* anchor) {
  const std::string file = ModuleFile(anchor);
  {
    Titles& t = titles();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.by_module.find(file);
    if (it != t.by_module.end()) return it->second;
  }
  std::string name = std::filesystem::path(file).filename().string();
  // "libcom_test_server.so" becomes "com_test_server" and "libfoo.so.1" becomes "foo". A "lib"
  // prefix is dropped only when something follows it, then everything from the first dot is cut.
  if (name.rfind("lib", 0) == 0 && name.size() > 3) name.erase(0, 3);
  return name.substr(0, name.find('.'));
}

int MsgBoxOf(const void* anchor, const std::string& prompt, int buttons, const std::string& title) {
  ui::Buttons set = ui::Buttons::Ok;
  // The low three bits pick the button set and bits 4 to 6 pick the icon; any unlisted value keeps
  // OK alone and no icon.
  switch (buttons & 7) {
    case vbOKCancel:
      set = ui::Buttons::OkCancel;
      break;
    case vbYesNoCancel:
      set = ui::Buttons::YesNoCancel;
      break;
    case vbYesNo:
      set = ui::Buttons::YesNo;
      break;
    default:
      break;
  }
  ui::Icon icon = ui::Icon::None;
  switch (buttons & 0x70) {
    case vbCritical:
      icon = ui::Icon::Stop;
      break;
    case vbQuestion:
      icon = ui::Icon::Question;
      break;
    case vbExclamation:
      icon = ui::Icon::Exclamation;
      break;
    case vbInformation:
      icon = ui::Icon::Information;
      break;
    default:
      break;
  }
  // An empty title means the calling module's title.
  switch (ui::message_box(title.empty() ? AppTitle(anchor) : title, prompt, icon, set)) {
    case ui::Answer::Yes:
      return vbYes;
    case ui::Answer::No:
      return vbNo;
    case ui::Answer::Cancel:
      return vbCancel;
    case ui::Answer::Ok:
      break;
  }
  return vbOK;
}

}  // namespace com
