/*
 * Keeps windows, GDI objects, registered messages and per-thread message queues in process-wide
 * tables, all guarded by one mutex. Each window belongs to the thread that created it. A change or
 * message aimed at another thread's window is queued as a SentMessage on that thread's
 * ThreadQueue, and the caller blocks on its future until that thread runs PeekMessage, which
 * answers sent items before handing out a posted one. Procedures run with the lock released, so a
 * procedure may call back into any function here. The message-arrived hook is called after each
 * queueing so a waiting loop can wake and pump.
 */
#include "win32/window.h"

#include <cstdlib>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "annotated_mutex.h"
#include "window_base.h"

namespace win32 {
namespace {

// Windows belong to the thread that created them; the lock keeps the tables and the windows'
// fields consistent for threads that read them.
using optdesk::Lock;
// Each function here releases this lock before a window procedure, a sent call or the arrived hook
// runs, because those may call back in and take it again.
optdesk::Mutex tableMutex;

// A window's fixed facts (handle, class, owner) are set before it enters the table; what changes
// is guarded by the table's lock and changed only on the owning thread.
struct Window {
  HWND handle = 0;
  std::string className;
  std::thread::id owner;  // the thread whose queue gets the window's messages
  std::string text GUARDED_BY(tableMutex);
  DWORD style GUARDED_BY(tableMutex) = 0;
  DWORD exStyle GUARDED_BY(tableMutex) = 0;
  UINT id GUARDED_BY(tableMutex) = 0;
  HWND parent GUARDED_BY(tableMutex) = 0;
  std::vector<HWND> children GUARDED_BY(tableMutex);
  // In the parent's client coordinates for a child, else on the screen.
  RECT rect GUARDED_BY(tableMutex);
  HFONT font GUARDED_BY(tableMutex) = 0;
  LONG_PTR messageResult GUARDED_BY(tableMutex) = 0;  // DWL_MSGRESULT
  // CallProcedure copies this under the lock and calls the copy with the lock released; a button's
  // procedure holds a raw pointer to its own Window.
  WindowProc procedure GUARDED_BY(tableMutex);
  // Controls' own state.
  WPARAM check GUARDED_BY(tableMutex) = BST_UNCHECKED;
  // Set by BCM_SETSHIELD; when true it adds kShieldWidth to the width that BCM_GETIDEALSIZE
  // reports.
  bool shield GUARDED_BY(tableMutex) = false;
  // Set before children are destroyed and WM_DESTROY is sent, so a DestroyWindow made from inside
  // WM_DESTROY returns FALSE instead of recursing.
  bool destroying GUARDED_BY(tableMutex) = false;  // WM_DESTROY is on its way
};

// One record type serves brushes and fonts: isBrush says whether color or face and pointSize is
// meaningful, and GetBrushColor and GetFontInfo each refuse the other kind.
struct GdiObject {
  bool isBrush = false;
  COLORREF color = 0;
  std::string face;
  int pointSize = 0;
};

// Live windows only: a destroyed one leaves the table (its handle is never given out again). A
// caller holds a window by shared_ptr, so a window destroyed meanwhile is never a dangling pointer.
std::map<HWND, std::shared_ptr<Window>> windows GUARDED_BY(tableMutex);
// CreateWindowEx takes this value and then adds 2, so with no base set in the environment the
// first window is 0x10010 and the next 0x10012.
HWND nextWindow GUARDED_BY(tableMutex) = static_cast<HWND>(detail::WindowHandleBase());
HWND foreground GUARDED_BY(tableMutex) = 0;  // the top-level window shown last
std::map<HGDIOBJ, GdiObject> gdiObjects GUARDED_BY(tableMutex);
// Brushes and fonts share this counter, which rises by one per object and is never lowered, so a
// deleted handle is not handed out again.
HGDIOBJ nextGdiObject GUARDED_BY(tableMutex) = 0x0A000010;
// Keys are lower-cased names, so names differing only in case share one id.
std::map<std::string, UINT> registeredMessages GUARDED_BY(tableMutex);
// A message sent from another thread, waiting for the owning thread to answer it.
struct SentMessage {
  // For a call queued by CallOnOwner, only hwnd is meaningful and message is WM_NULL.
  MSG message;
  std::function<LRESULT()> call;  // a window call made on the owning thread instead
  // Fulfilled by AnswerSentMessages on the owning thread; the sender blocks on its future.
  std::promise<LRESULT> answer;
};

// One per thread, created on demand by queues[]; PeekMessage empties sent before it takes one item
// from posted.
struct ThreadQueue {
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
};

// Entries are made by operator[] when first needed; nothing here removes one.
std::map<std::thread::id, ThreadQueue> queues GUARDED_BY(tableMutex);
MessageArrivedHook messageArrived GUARDED_BY(tableMutex);

// The hook is copied under the lock and called without it, so it may call into the tables, and a
// SetMessageArrivedHook made meanwhile does not affect the call already under way.
void TellMessageArrived() EXCLUDES(tableMutex) {
  MessageArrivedHook hook;
  {
    Lock lock(tableMutex);
    hook = messageArrived;
  }
  if (hook) hook();
}
// Read and written only through GetWorkArea and SetWorkArea; no window placement here consults it.
RECT workArea GUARDED_BY(tableMutex){0, 0, 1024, 728};

// Declared here because OnOwner needs it; it is defined after AnswerSentMessages.
LRESULT CallOnOwner(HWND handle, std::function<LRESULT()> call) EXCLUDES(tableMutex);

// Returns a shared_ptr copy, so the window stays alive after the lock is dropped; an unknown
// handle, including 0, gives null.
std::shared_ptr<Window> FindLocked(HWND handle) REQUIRES(tableMutex) {
  auto it = windows.find(handle);
  return it != windows.end() ? it->second : nullptr;
}

std::shared_ptr<Window> Find(HWND handle) EXCLUDES(tableMutex) {
  Lock lock(tableMutex);
  return FindLocked(handle);
}

// Windows belong to the thread that created them: a change made from another thread is made by
// the owning thread when it next takes its messages, while the caller waits, as the platform does
// for ShowWindow. 0 for a window that is gone (before or while the change waits).
LRESULT OnOwner(HWND handle, std::function<LRESULT(Window&)> change) EXCLUDES(tableMutex) {
  std::shared_ptr<Window> window = Find(handle);
  if (window == nullptr) return 0;
  if (window->owner != std::this_thread::get_id())
    return CallOnOwner(handle, [handle, change] { return OnOwner(handle, change); });
  return change(*window);
}

// Average character cell of "MS Shell Dlg" 8 point, which every control here is measured in.
constexpr LONG kCharWidth = 6;
constexpr LONG kButtonHeight = 23;
constexpr LONG kButtonMargin = 8;
constexpr LONG kShieldWidth = 20;

// Counts UTF-8 code points that would be drawn: "&OK" counts 2 and measures 12, while "A&&B"
// counts 3 and measures 18, because the first '&' of a pair is kept and the second marks a
// mnemonic.
LONG TextWidth(const std::string& text) {
  LONG count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;  // mnemonic marker
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so "naïve" counts 5, not 6.
    if ((c & 0xC0) != 0x80) ++count;                                      // one per code point
  }
  return count * kCharWidth;
}

// Answers button messages under the lock and passes the others to DefWindowProc. For BM_CLICK it
// only notes the parent and id under the lock, then sends WM_COMMAND to the parent after the lock
// is released.
LRESULT ButtonProc(Window& button, UINT message, WPARAM wParam, LPARAM lParam)
    EXCLUDES(tableMutex) {
  HWND parent;
  UINT id;
  {
    Lock lock(tableMutex);
    const DWORD kind = button.style & BS_TYPEMASK;
    switch (message) {
      case BM_GETCHECK:
        return static_cast<LRESULT>(button.check);
      case BM_SETCHECK:
        button.check = wParam;
        return 0;
      case BM_CLICK:
        // A disabled button ignores the click: its check state stays as it is and the parent is
        // not told.
        if ((button.style & WS_DISABLED) != 0) return 0;
        if (kind == BS_AUTOCHECKBOX)
          button.check = button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        parent = button.parent;
        id = button.id;
        break;
      case BCM_SETSHIELD:
        button.shield = lParam != 0;
        return 1;
      case BCM_GETSHIELD:
        return button.shield ? 1 : 0;
      case BCM_GETIDEALSIZE: {
        // Only push buttons report an ideal size. For text "OK" with no shield it is 2*6 + 2*8 =
        // 28 wide and 23 high, and with a shield it is 48 wide.
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) return 0;
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (size == nullptr) return 0;
        size->cx = TextWidth(button.text) + 2 * kButtonMargin + (button.shield ? kShieldWidth : 0);
        size->cy = kButtonHeight;
        return 1;
      }
      default:
        parent = 0;
        id = 0;
        break;
    }
  }
  if (message != BM_CLICK) return DefWindowProc(button.handle, message, wParam, lParam);
  // The parent's procedure runs without the lock: it may call back into any window.
  if (parent != 0) {
    // The low word of wParam is the button's id and the high word is BN_CLICKED, with the button's
    // handle in lParam.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                static_cast<LPARAM>(button.handle));
  }
  return 0;
}

// Puts x in the low 16 bits and y in the high 16 bits, so (-1, 2) becomes 0x0002FFFF; a reader
// must sign-extend each word to get back negative values.
LPARAM PackPoint(LONG x, LONG y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}

// The top-left corner of a window's client area on the screen (0: the screen itself).
POINT ScreenOrigin(HWND handle) REQUIRES(tableMutex) {
  POINT at;
  for (std::shared_ptr<Window> window = FindLocked(handle); window != nullptr;
       window = (window->style & WS_CHILD) != 0 ? FindLocked(window->parent) : nullptr) {
    at.x += window->rect.left;
    at.y += window->rect.top;
  }
  return at;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  auto created = std::make_shared<Window>();
  {
    Lock lock(tableMutex);
    // A top-level window may be owned by a window of another process, which this one does not
    // know; a child needs a parent here.
    std::shared_ptr<Window> known = parent != 0 ? FindLocked(parent) : nullptr;
    // A top-level window whose owner is unknown is still created but is not added to any children
    // list; only a child with an unknown parent is refused.
    if (parent != 0 && known == nullptr && (style & WS_CHILD) != 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    created->handle = nextWindow;
    nextWindow += 2;
    created->className = className;
    created->text = title;
    created->style = style;
    created->exStyle = exStyle;
    // Only a child keeps its id; a top-level window's id reads 0.
    created->id = (style & WS_CHILD) != 0 ? id : 0;
    created->parent = parent;
    created->owner = std::this_thread::get_id();
    created->rect = RECT{x, y, x + width, y + height};
    if (className == "BUTTON") {
      // The table holds the button while its procedure can be called.
      Window* button = created.get();
      // Capturing `created` itself would make the Window own itself through its own procedure;
      // while the procedure runs, CallProcedure holds a shared_ptr to the window.
      created->procedure = [button](HWND, UINT m, WPARAM w, LPARAM l) {
        return ButtonProc(*button, m, w, l);
      };
    } else {
      created->procedure = &DefWindowProc;
    }
    windows[created->handle] = created;
    if (known != nullptr) known->children.push_back(created->handle);
  }
  // Sent after the lock is released and once the window is already in the table, so the procedure
  // can look the window up; on this thread the call runs directly.
  SendMessage(created->handle, WM_CREATE, 0, 0);
  return created->handle;
}

// Runs on the owning thread. It destroys the children first, each on its own owner, then sends
// WM_DESTROY while the window can still be found, and only then removes it, clears foreground and
// unlinks it from its parent.
BOOL DestroyWindow(HWND handle) {
  return static_cast<BOOL>(OnOwner(handle, [handle](Window& window) -> LRESULT {
    std::vector<HWND> children;
    {
      Lock lock(tableMutex);
      // A window destroyed again from its own WM_DESTROY is destroyed once.
      if (window.destroying) return FALSE;
      window.destroying = true;
      children = window.children;
    }
    // Iterates over a copy, because each child's DestroyWindow erases that child from this
    // window's children list.
    for (HWND child : children) DestroyWindow(child);
    SendMessage(handle, WM_DESTROY, 0, 0);
    Lock lock(tableMutex);
    windows.erase(handle);
    if (foreground == handle) foreground = 0;
    if (std::shared_ptr<Window> parent = FindLocked(window.parent))
      std::erase(parent->children, handle);
    // Posted messages for a dead window are dropped.
    std::erase_if(queues[window.owner].posted, [&](const MSG& m) { return m.hwnd == handle; });
    return TRUE;
  }));
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr ? TRUE : FALSE; }

HWND GetParent(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr ? window->parent : 0;
}

// Returns a copy, in creation order.
std::vector<HWND> GetChildren(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr ? window->children : std::vector<HWND>{};
}

// Searches only direct children and returns the first one, in creation order, whose id matches.
HWND GetDlgItem(HWND parent, int id) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(parent);
  if (window == nullptr) return 0;
  for (HWND child : window->children) {
    // A child destroyed meanwhile is no longer in the table and is skipped.
    std::shared_ptr<Window> control = FindLocked(child);
    if (control != nullptr && control->id == static_cast<UINT>(id)) return child;
  }
  return 0;
}

int GetDlgCtrlID(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr ? static_cast<int>(window->id) : 0;
}

std::string GetClassName(HWND handle) {
  std::shared_ptr<Window> window = Find(handle);
  return window != nullptr ? window->className : std::string();
}

std::string GetWindowText(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr ? window->text : std::string();
}

// The text is captured by reference while the caller waits in OnOwner for the change to finish.
// The text is stored directly, without sending WM_SETTEXT, so a replaced procedure does not see
// it.
BOOL SetWindowText(HWND handle, const std::string& text) {
  return static_cast<BOOL>(OnOwner(handle, [&text](Window& window) -> LRESULT {
    Lock lock(tableMutex);
    window.text = text;
    return TRUE;
  }));
}

// Gives 0 both for an unknown window and for an unknown index, so 0 cannot tell those cases from a
// stored 0.
LONG_PTR GetWindowLongPtr(HWND handle, int index) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  if (window == nullptr) return 0;
  switch (index) {
    case GWL_ID:
      return window->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(window->exStyle);
    case DWL_MSGRESULT:
      return window->messageResult;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND handle, int index, LONG_PTR value) {
  return OnOwner(handle, [handle, index, value](Window& window) -> LRESULT {
    // The old value is read before the lock is taken, because GetWindowLongPtr takes the lock
    // itself.
    LONG_PTR old = GetWindowLongPtr(handle, index);
    Lock lock(tableMutex);
    switch (index) {
      case GWL_ID:
        window.id = static_cast<UINT>(value);
        break;
      case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        break;
      case GWL_EXSTYLE:
        window.exStyle = static_cast<DWORD>(value);
        break;
      case DWL_MSGRESULT:
        window.messageResult = value;
        break;
      default:
        // An unknown index changes nothing and returns 0.
        return 0;
    }
    return old;
  });
}

// Shifts each point by the difference of the two client origins. From a child whose origin is
// (110,70) to 0 (the screen), the point (5,5) becomes (115,75).
void MapWindowPoints(HWND from, HWND to, POINT* points, int count) {
  POINT a, b;
  {
    Lock lock(tableMutex);
    a = ScreenOrigin(from);
    b = ScreenOrigin(to);
  }
  for (int i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  if (rect == nullptr) return FALSE;
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  if (window == nullptr) return FALSE;
  POINT corner;
  // Only a child's rect needs to be shifted, by its parent's client origin; a top-level window's
  // rect is already on the screen.
  if ((window->style & WS_CHILD) != 0) corner = ScreenOrigin(window->parent);
  *rect = RECT{window->rect.left + corner.x, window->rect.top + corner.y,
               window->rect.right + corner.x, window->rect.bottom + corner.y};
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  if (rect == nullptr) return FALSE;
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  if (window == nullptr) return FALSE;
  *rect =
      RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

// The z-order argument is ignored. WM_MOVE and then WM_SIZE are sent only when the position or
// size actually changed, and only after the lock is released.
BOOL SetWindowPos(HWND handle, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
  return static_cast<BOOL>(OnOwner(handle, [=](Window& window) -> LRESULT {
    RECT old, now;
    {
      Lock lock(tableMutex);
      old = now = window.rect;
      if ((flags & SWP_NOMOVE) == 0)
        now = RECT{x, y, x + (old.right - old.left), y + (old.bottom - old.top)};
      if ((flags & SWP_NOSIZE) == 0) {
        now.right = now.left + width;
        now.bottom = now.top + height;
      }
      window.rect = now;
    }
    if (now.left != old.left || now.top != old.top)
      SendMessage(handle, WM_MOVE, 0, PackPoint(now.left, now.top));
    LONG w = now.right - now.left, h = now.bottom - now.top;
    if (w != old.right - old.left || h != old.bottom - old.top)
      SendMessage(handle, WM_SIZE, 0, PackPoint(w, h));
    return TRUE;
  }));
}

BOOL ShowWindow(HWND handle, int command) {
  return static_cast<BOOL>(OnOwner(handle, [handle, command](Window& window) -> LRESULT {
    Lock lock(tableMutex);
    // Only top-level windows take or lose foreground; any command other than SW_HIDE shows the
    // window.
    if ((window.style & WS_CHILD) == 0) {
      if (command != SW_HIDE) {
        foreground = handle;
      } else if (foreground == handle) {
        foreground = 0;
      }
    }
    BOOL wasVisible = (window.style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    if (command == SW_HIDE) {
      window.style &= ~WS_VISIBLE;
    } else {
      window.style |= WS_VISIBLE;
    }
    // Returns whether the window was visible before, as the platform call does.
    return wasVisible;
  }));
}

HWND GetForegroundWindow() {
  Lock lock(tableMutex);
  // Also checks that the handle is still live.
  return FindLocked(foreground) != nullptr ? foreground : 0;
}

BOOL IsWindowVisible(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr && (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  return static_cast<BOOL>(OnOwner(handle, [enable](Window& window) -> LRESULT {
    Lock lock(tableMutex);
    BOOL wasDisabled = (window.style & WS_DISABLED) != 0 ? TRUE : FALSE;
    if (enable) {
      window.style &= ~WS_DISABLED;
    } else {
      window.style |= WS_DISABLED;
    }
    // TRUE means the window was disabled before the call.
    return wasDisabled;
  }));
}

BOOL IsWindowEnabled(HWND handle) {
  Lock lock(tableMutex);
  std::shared_ptr<Window> window = FindLocked(handle);
  return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

namespace {

LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    EXCLUDES(tableMutex) {
  WindowProc procedure;
  std::shared_ptr<Window> window;  // alive while its procedure runs, even once destroyed
  {
    Lock lock(tableMutex);
    window = FindLocked(handle);
    if (window == nullptr) return 0;
    procedure = window->procedure;  // a procedure may replace itself while it runs
  }
  // An empty procedure answers 0.
  return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

// Answers the messages other threads have sent to this thread's windows.
void AnswerSentMessages() EXCLUDES(tableMutex) {
  while (true) {
    std::shared_ptr<SentMessage> sent;
    {
      Lock lock(tableMutex);
      auto& waiting = queues[std::this_thread::get_id()].sent;
      if (waiting.empty()) return;
      sent = waiting.front();
      waiting.pop_front();
    }
    const MSG& m = sent->message;
    // A queued call runs as it is; a queued message goes to the window's procedure, which answers
    // 0 if the window is gone.
    sent->answer.set_value(sent->call ? sent->call()
                                      : CallProcedure(m.hwnd, m.message, m.wParam, m.lParam));
  }
}

// Runs `call` on the thread that owns the window, as a sent message would run; 0 for a window
// that is gone.
LRESULT CallOnOwner(HWND handle, std::function<LRESULT()> call) {
  std::future<LRESULT> answer;
  {
    Lock lock(tableMutex);
    std::shared_ptr<Window> window = FindLocked(handle);
    // A window that is already gone is answered 0 without being queued.
    if (window == nullptr) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->message = MSG{handle, WM_NULL, 0, 0};
    sent->call = std::move(call);
    answer = sent->answer.get_future();
    queues[window->owner].sent.push_back(std::move(sent));
  }
  // The hook is called after the lock is released, so it can wake the owning thread and that
  // thread can take the lock.
  TellMessageArrived();
  // Blocks until the owning thread next answers its sent messages, normally from PeekMessage.
  return answer.get();
}

}  // namespace

// On the owning thread the procedure is called directly; from any other thread the message is
// queued and the caller blocks for the answer.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  std::future<LRESULT> answer;
  {
    Lock lock(tableMutex);
    std::shared_ptr<Window> window = FindLocked(handle);
    if (window == nullptr) return 0;
    if (window->owner != std::this_thread::get_id()) {
      auto sent = std::make_shared<SentMessage>();
      sent->message = MSG{handle, message, wParam, lParam};
      answer = sent->answer.get_future();
      queues[window->owner].sent.push_back(std::move(sent));
    }
  }
  // A future that is not valid means nothing was queued, which is the same-thread path.
  if (!answer.valid()) return CallProcedure(handle, message, wParam, lParam);
  TellMessageArrived();
  return answer.get();
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Each top-level window gets its own copy on its owner's queue; children get none. The call
  // returns TRUE even when there are no windows.
  if (handle == HWND_BROADCAST) {
    {
      Lock lock(tableMutex);
      for (auto& [each, window] : windows) {
        if ((window->style & WS_CHILD) == 0) {
          queues[window->owner].posted.push_back(MSG{each, message, wParam, lParam});
        }
      }
    }
    TellMessageArrived();
    return TRUE;
  }
  {
    Lock lock(tableMutex);
    std::shared_ptr<Window> window = FindLocked(handle);
    if (window == nullptr) return FALSE;
    queues[window->owner].posted.push_back(MSG{handle, message, wParam, lParam});
  }
  TellMessageArrived();
  return TRUE;
}

// Never blocks. It answers every pending sent message first, then hands out at most one posted
// message in FIFO order, or returns FALSE.
BOOL PeekMessage(MSG* message) {
  AnswerSentMessages();
  Lock lock(tableMutex);
  auto& posted = queues[std::this_thread::get_id()].posted;
  if (posted.empty()) return FALSE;
  *message = posted.front();
  posted.pop_front();
  return TRUE;
}

BOOL HasMessageWaiting() {
  Lock lock(tableMutex);
  // Uses find rather than operator[], so asking does not create a queue entry.
  auto it = queues.find(std::this_thread::get_id());
  return it != queues.end() && (!it->second.sent.empty() || !it->second.posted.empty()) ? TRUE
                                                                                        : FALSE;
}

void SetMessageArrivedHook(MessageArrivedHook hook) {
  Lock lock(tableMutex);
  messageArrived = std::move(hook);
}

// Routed through SendMessage, so the message runs on the window's owning thread and answers 0 for
// a destroyed window.
LRESULT DispatchMessage(const MSG& message) {
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

// Ids are handed out in order of first registration: the first name gets 0xC000 and the next
// 0xC001, and "MyMsg" and "mymsg" share one id.
UINT RegisterWindowMessage(const std::string& name) {
  Lock lock(tableMutex);
  std::string key;
  for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [it, added] =
      registeredMessages.emplace(key, 0xC000 + static_cast<UINT>(registeredMessages.size()));
  return it->second;
}

// For an unknown window the change never runs, so nothing is installed and an empty procedure is
// returned.
WindowProc SetWindowProc(HWND handle, WindowProc procedure) {
  WindowProc previous;
  OnOwner(handle, [&previous, &procedure](Window& window) -> LRESULT {
    Lock lock(tableMutex);
    previous = std::exchange(window.procedure, std::move(procedure));
    return TRUE;
  });
  return previous;
}

// Handles font, text and help; any other message answers 0. WM_HELP is forwarded to the parent
// after the lock is released.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent;
  {
    Lock lock(tableMutex);
    std::shared_ptr<Window> window = FindLocked(handle);
    if (window == nullptr) return 0;
    switch (message) {
      case WM_SETFONT:
        window->font = static_cast<HFONT>(wParam);
        return 0;
      case WM_GETFONT:
        return static_cast<LRESULT>(window->font);
      case WM_SETTEXT:
        // lParam must point to a null-terminated string; the text is copied.
        window->text = reinterpret_cast<const char*>(lParam);
        return 1;
      case WM_HELP:
        parent = window->parent;
        break;
      default:
        return 0;
    }
  }
  // Help goes up to the parent until someone handles it.
  return parent != 0 ? SendMessage(parent, WM_HELP, wParam, lParam) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Lock lock(tableMutex);
  HGDIOBJ handle = nextGdiObject++;
  gdiObjects[handle] = GdiObject{true, color, {}, 0};
  return handle;
}

HFONT CreateFont(const std::string& face, int pointSize) {
  Lock lock(tableMutex);
  HGDIOBJ handle = nextGdiObject++;
  gdiObjects[handle] = GdiObject{false, 0, face, pointSize};
  return handle;
}

// Returns FALSE for an unknown or already deleted handle. Windows that still hold the font in
// their font field are not checked.
BOOL DeleteObject(HGDIOBJ object) {
  Lock lock(tableMutex);
  return gdiObjects.erase(object) != 0 ? TRUE : FALSE;
}

BOOL GetBrushColor(HBRUSH brush, COLORREF* color) {
  Lock lock(tableMutex);
  auto it = gdiObjects.find(brush);
  // A font handle is refused here, and a brush handle is refused by GetFontInfo.
  if (it == gdiObjects.end() || !it->second.isBrush) return FALSE;
  *color = it->second.color;
  return TRUE;
}

BOOL GetFontInfo(HFONT font, std::string* face, int* pointSize) {
  Lock lock(tableMutex);
  auto it = gdiObjects.find(font);
  if (it == gdiObjects.end() || it->second.isBrush) return FALSE;
  *face = it->second.face;
  *pointSize = it->second.pointSize;
  return TRUE;
}

// Counts brushes and fonts that have been created and not yet deleted.
int LiveGdiObjects() {
  Lock lock(tableMutex);
  return static_cast<int>(gdiObjects.size());
}

BOOL GetWorkArea(RECT* rect) {
  Lock lock(tableMutex);
  *rect = workArea;
  return TRUE;
}

void SetWorkArea(const RECT& rect) {
  Lock lock(tableMutex);
  workArea = rect;
}

}  // namespace win32
