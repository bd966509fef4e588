#pragma once
// Property-sheet extensions: the settings object and the settings plug-ins of the suite.
#include <cstdint>
#include <vector>

#include "infzr2/base.h"
#include "win32/prsht.h"

namespace Gui {

using PageHandles = std::vector<win32::HPROPSHEETPAGE>;

class PropertySheetExtension : public BaseFace {
 public:
  virtual PageHandles GetPages() = 0;
  virtual void Show(std::uint32_t parentWindow) = 0;
  virtual bool IsAvailable() = 0;

 protected:
  ~PropertySheetExtension() = default;
};

// Implemented by settings plug-ins in other modules.
class SystemSettings : public BaseFace {
 public:
  virtual PageHandles GetPages() = 0;
  virtual void Reserved() = 0;  // second operation of the interface, never called here
  virtual bool IsAvailable() = 0;
  // A larger key puts the plug-in's pages earlier.
  virtual std::uint32_t GetOrder() = 0;
  // True: the plug-in needs a reboot.
  virtual bool OnSheetClosed(int sheetResult) = 0;

 protected:
  ~SystemSettings() = default;
};

}  // namespace Gui

namespace Gui {

// "CID_Gui::ShowHelp": opens a topic of a help book.
class ShowHelp : public BaseFace {
 public:
  virtual void ShowTopic(int reserved1, const BaseString& book, int reserved2, const BaseString& topic,
                         int reserved3) = 0;

 protected:
  ~ShowHelp() = default;
};

}  // namespace Gui
