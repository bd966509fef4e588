#pragma once
// Property-sheet extensions: the settings object and the settings plug-ins of the suite.
#include <cstdint>
#include <vector>

#include "infzr2/base.h"
#include "infzr2/error.h"
#include "infzr2/mt.h"
#include "win32/prsht.h"
#include "win32/window.h"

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

// "CID_Gui::MessageQueue": a blocker that finishes when a window message waits for the thread
// that runs it.
class MessageQueue : public Mt::Blocker {
 public:
  // Answers messages sent from other threads, then takes the next posted one; false when none.
  virtual bool FetchMessage(win32::MSG* message) = 0;

 protected:
  ~MessageQueue() = default;
};

// "CID_Gui::CommonDialogs": the suite's message boxes.
class CommonDialogs : public BaseFace {
 public:
  // Shows the error's text with the stop icon and OK.
  virtual void ShowError(std::uint32_t parentWindow, const Error& error) = 0;
  // Flags and answers as the platform's message box has them (0x24: question icon, Yes and No;
  // answer 6 is Yes). Raises an Error when no box can be shown.
  virtual int MessageBox(std::uint32_t parentWindow, const BaseString& text,
                         const BaseString& caption, std::uint32_t flags) = 0;

 protected:
  ~CommonDialogs() = default;
};

// "CID_Gui::ShowHelp": opens a topic of a help book.
class ShowHelp : public BaseFace {
 public:
  virtual void ShowTopic(int reserved1, const BaseString& book, int reserved2,
                         const BaseString& topic, int reserved3) = 0;

 protected:
  ~ShowHelp() = default;
};

}  // namespace Gui
