#include "win32/window.h"

#include <cstdlib>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "window_base.h"

namespace win32 {
namespace {

struct Window {
  HWND handle = 0;
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  HWND parent = 0;
  std::vector<HWND> children;
  RECT rect;  // in the parent's client coordinates for a child, else on the screen
  HFONT font = 0;
  LONG_PTR messageResult = 0;  // DWL_MSGRESULT
  WindowProc procedure;
  std::thread::id owner;  // the thread whose queue gets the window's messages
  // Controls' own state.
  WPARAM check = BST_UNCHECKED;
  bool shield = false;
  bool alive = true;
};

struct GdiObject {
  bool isBrush = false;
  COLORREF color = 0;
  std::string face;
  int pointSize = 0;
};

// Windows belong to the thread that runs the user interface; the mutex only keeps the tables
// consistent when another thread asks about a window.
std::recursive_mutex tableMutex;
std::map<HWND, std::unique_ptr<Window>> windows;  // destroyed ones stay, marked dead
HWND nextWindow = static_cast<HWND>(detail::WindowHandleBase());
HWND foreground = 0;  // the top-level window shown last
std::map<HGDIOBJ, GdiObject> gdiObjects;
HGDIOBJ nextGdiObject = 0x0A000010;
std::map<std::string, UINT> registeredMessages;
// A message sent from another thread, waiting for the owning thread to answer it.
struct SentMessage {
  MSG message;
  std::function<LRESULT()> call;  // a window call made on the owning thread instead
  std::promise<LRESULT> answer;
};

struct ThreadQueue {
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
};

std::map<std::thread::id, ThreadQueue> queues;
MessageArrivedHook messageArrived;

void TellMessageArrived() {
  MessageArrivedHook hook;
  {
    std::lock_guard lock(tableMutex);
    hook = messageArrived;
  }
  if (hook) hook();
}
RECT workArea{0, 0, 1024, 728};

LRESULT CallOnOwner(HWND handle, std::function<LRESULT()> call);

Window* Find(HWND handle) {
  std::lock_guard lock(tableMutex);
  auto it = windows.find(handle);
  return it != windows.end() && it->second->alive ? it->second.get() : nullptr;
}

// Average character cell of "MS Shell Dlg" 8 point, which every control here is measured in.
constexpr LONG kCharWidth = 6;
constexpr LONG kButtonHeight = 23;
constexpr LONG kButtonMargin = 8;
constexpr LONG kShieldWidth = 20;

LONG TextWidth(const std::string& text) {
  LONG count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;  // mnemonic marker
    if ((c & 0xC0) != 0x80) ++count;                                      // one per code point
  }
  return count * kCharWidth;
}

LRESULT ButtonProc(Window& button, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD kind = button.style & BS_TYPEMASK;
  switch (message) {
    case BM_GETCHECK:
      return static_cast<LRESULT>(button.check);
    case BM_SETCHECK:
      button.check = wParam;
      return 0;
    case BM_CLICK:
      if ((button.style & WS_DISABLED) != 0) return 0;
      if (kind == BS_AUTOCHECKBOX)
        button.check = button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      if (button.parent != 0) {
        SendMessage(button.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.id), BN_CLICKED),
                    static_cast<LPARAM>(button.handle));
      }
      return 0;
    case BCM_SETSHIELD:
      button.shield = lParam != 0;
      return 1;
    case BCM_GETSHIELD:
      return button.shield ? 1 : 0;
    case BCM_GETIDEALSIZE: {
      if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) return 0;
      auto* size = reinterpret_cast<SIZE*>(lParam);
      if (size == nullptr) return 0;
      size->cx = TextWidth(button.text) + 2 * kButtonMargin + (button.shield ? kShieldWidth : 0);
      size->cy = kButtonHeight;
      return 1;
    }
    default:
      return DefWindowProc(button.handle, message, wParam, lParam);
  }
}

void Notify(Window& window, UINT message, LPARAM lParam) {
  SendMessage(window.handle, message, 0, lParam);
}

LPARAM PackPoint(LONG x, LONG y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
  auto window = std::make_unique<Window>();
  Window* created = window.get();
  {
    std::lock_guard lock(tableMutex);
    // A top-level window may be owned by a window of another process, which this one does not
    // know; a child needs a parent here.
    if (parent != 0 && Find(parent) == nullptr && (style & WS_CHILD) != 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    created->handle = nextWindow;
    nextWindow += 2;
    created->className = className;
    created->text = title;
    created->style = style;
    created->exStyle = exStyle;
    created->id = (style & WS_CHILD) != 0 ? id : 0;
    created->parent = parent;
    created->owner = std::this_thread::get_id();
    created->rect = RECT{x, y, x + width, y + height};
    if (className == "BUTTON") {
      created->procedure = [created](HWND, UINT m, WPARAM w, LPARAM l) {
        return ButtonProc(*created, m, w, l);
      };
    } else {
      created->procedure = &DefWindowProc;
    }
    windows[created->handle] = std::move(window);
    if (Window* known = parent != 0 ? Find(parent) : nullptr)
      known->children.push_back(created->handle);
  }
  Notify(*created, WM_CREATE, 0);
  return created->handle;
}

BOOL DestroyWindow(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  std::vector<HWND> children = window->children;
  for (HWND child : children) DestroyWindow(child);
  SendMessage(handle, WM_DESTROY, 0, 0);
  std::lock_guard lock(tableMutex);
  window->alive = false;
  if (foreground == handle) foreground = 0;
  if (Window* parent = Find(window->parent)) std::erase(parent->children, handle);
  // Posted messages for a dead window are dropped.
  std::erase_if(queues[window->owner].posted, [&](const MSG& m) { return m.hwnd == handle; });
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr ? TRUE : FALSE; }

HWND GetParent(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr ? window->parent : 0;
}

std::vector<HWND> GetChildren(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr ? window->children : std::vector<HWND>{};
}

HWND GetDlgItem(HWND parent, int id) {
  for (HWND child : GetChildren(parent)) {
    if (Find(child)->id == static_cast<UINT>(id)) return child;
  }
  return 0;
}

int GetDlgCtrlID(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr ? static_cast<int>(window->id) : 0;
}

std::string GetClassName(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr ? window->className : std::string();
}

std::string GetWindowText(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr ? window->text : std::string();
}

BOOL SetWindowText(HWND handle, const std::string& text) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  window->text = text;
  return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND handle, int index) {
  Window* window = Find(handle);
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
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  LONG_PTR old = GetWindowLongPtr(handle, index);
  switch (index) {
    case GWL_ID:
      window->id = static_cast<UINT>(value);
      break;
    case GWL_STYLE:
      window->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      window->exStyle = static_cast<DWORD>(value);
      break;
    case DWL_MSGRESULT:
      window->messageResult = value;
      break;
    default:
      return 0;
  }
  return old;
}

void MapWindowPoints(HWND from, HWND to, POINT* points, int count) {
  auto origin = [](HWND handle) {
    POINT at;
    for (Window* window = Find(handle); window != nullptr;
         window = (window->style & WS_CHILD) != 0 ? Find(window->parent) : nullptr) {
      at.x += window->rect.left;
      at.y += window->rect.top;
    }
    return at;
  };
  POINT a = origin(from), b = origin(to);
  for (int i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  Window* window = Find(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  POINT corner;
  if ((window->style & WS_CHILD) != 0) MapWindowPoints(window->parent, 0, &corner, 1);
  *rect = RECT{window->rect.left + corner.x, window->rect.top + corner.y,
               window->rect.right + corner.x, window->rect.bottom + corner.y};
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  Window* window = Find(handle);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect =
      RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  RECT old = window->rect;
  RECT now = old;
  if ((flags & SWP_NOMOVE) == 0)
    now = RECT{x, y, x + (old.right - old.left), y + (old.bottom - old.top)};
  if ((flags & SWP_NOSIZE) == 0) {
    now.right = now.left + width;
    now.bottom = now.top + height;
  }
  window->rect = now;
  if (now.left != old.left || now.top != old.top)
    Notify(*window, WM_MOVE, PackPoint(now.left, now.top));
  LONG w = now.right - now.left, h = now.bottom - now.top;
  if (w != old.right - old.left || h != old.bottom - old.top)
    Notify(*window, WM_SIZE, PackPoint(w, h));
  return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  if (window->owner != std::this_thread::get_id()) {
    // As on the platform, the owning thread does it while the caller waits.
    return static_cast<BOOL>(CallOnOwner(
        handle, [handle, command] { return static_cast<LRESULT>(ShowWindow(handle, command)); }));
  }
  std::lock_guard lock(tableMutex);
  if ((window->style & WS_CHILD) == 0) {
    if (command != SW_HIDE) {
      foreground = handle;
    } else if (foreground == handle) {
      foreground = 0;
    }
  }
  BOOL wasVisible = (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  if (command == SW_HIDE) {
    window->style &= ~WS_VISIBLE;
  } else {
    window->style |= WS_VISIBLE;
  }
  return wasVisible;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(tableMutex);
  return Find(foreground) != nullptr ? foreground : 0;
}

BOOL IsWindowVisible(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr && (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = Find(handle);
  if (window == nullptr) return FALSE;
  BOOL wasDisabled = (window->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* window = Find(handle);
  return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

namespace {

LRESULT CallProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  WindowProc procedure = window->procedure;  // a procedure may replace itself while it runs
  return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

// Answers the messages other threads have sent to this thread's windows.
void AnswerSentMessages() {
  while (true) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(tableMutex);
      auto& waiting = queues[std::this_thread::get_id()].sent;
      if (waiting.empty()) return;
      sent = waiting.front();
      waiting.pop_front();
    }
    const MSG& m = sent->message;
    sent->answer.set_value(sent->call ? sent->call()
                                      : CallProcedure(m.hwnd, m.message, m.wParam, m.lParam));
  }
}

// Runs `call` on the thread that owns the window, as a sent message would run; 0 for a window
// that is gone.
LRESULT CallOnOwner(HWND handle, std::function<LRESULT()> call) {
  std::future<LRESULT> answer;
  {
    std::lock_guard lock(tableMutex);
    Window* window = Find(handle);
    if (window == nullptr) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->message = MSG{handle, WM_NULL, 0, 0};
    sent->call = std::move(call);
    answer = sent->answer.get_future();
    queues[window->owner].sent.push_back(std::move(sent));
  }
  TellMessageArrived();
  return answer.get();
}

}  // namespace

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  std::future<LRESULT> answer;
  {
    std::lock_guard lock(tableMutex);
    Window* window = Find(handle);
    if (window == nullptr) return 0;
    if (window->owner != std::this_thread::get_id()) {
      auto sent = std::make_shared<SentMessage>();
      sent->message = MSG{handle, message, wParam, lParam};
      answer = sent->answer.get_future();
      queues[window->owner].sent.push_back(std::move(sent));
    }
  }
  if (!answer.valid()) return CallProcedure(handle, message, wParam, lParam);
  TellMessageArrived();
  return answer.get();
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (handle == HWND_BROADCAST) {
    {
      std::lock_guard lock(tableMutex);
      for (auto& [each, window] : windows) {
        if (window->alive && (window->style & WS_CHILD) == 0) {
          queues[window->owner].posted.push_back(MSG{each, message, wParam, lParam});
        }
      }
    }
    TellMessageArrived();
    return TRUE;
  }
  {
    std::lock_guard lock(tableMutex);
    Window* window = Find(handle);
    if (window == nullptr) return FALSE;
    queues[window->owner].posted.push_back(MSG{handle, message, wParam, lParam});
  }
  TellMessageArrived();
  return TRUE;
}

BOOL PeekMessage(MSG* message) {
  AnswerSentMessages();
  std::lock_guard lock(tableMutex);
  auto& posted = queues[std::this_thread::get_id()].posted;
  if (posted.empty()) return FALSE;
  *message = posted.front();
  posted.pop_front();
  return TRUE;
}

BOOL HasMessageWaiting() {
  std::lock_guard lock(tableMutex);
  auto it = queues.find(std::this_thread::get_id());
  return it != queues.end() && (!it->second.sent.empty() || !it->second.posted.empty()) ? TRUE
                                                                                        : FALSE;
}

void SetMessageArrivedHook(MessageArrivedHook hook) {
  std::lock_guard lock(tableMutex);
  messageArrived = std::move(hook);
}

LRESULT DispatchMessage(const MSG& message) {
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

UINT RegisterWindowMessage(const std::string& name) {
  std::lock_guard lock(tableMutex);
  std::string key;
  for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [it, added] =
      registeredMessages.emplace(key, 0xC000 + static_cast<UINT>(registeredMessages.size()));
  return it->second;
}

WindowProc SetWindowProc(HWND handle, WindowProc procedure) {
  Window* window = Find(handle);
  if (window == nullptr) return {};
  return std::exchange(window->procedure, std::move(procedure));
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_SETFONT:
      window->font = static_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(window->font);
    case WM_SETTEXT:
      window->text = reinterpret_cast<const char*>(lParam);
      return 1;
    case WM_HELP:
      // Help goes up to the parent until someone handles it.
      return window->parent != 0 ? SendMessage(window->parent, message, wParam, lParam) : 0;
    default:
      return 0;
  }
}

HBRUSH CreateSolidBrush(COLORREF color) {
  std::lock_guard lock(tableMutex);
  HGDIOBJ handle = nextGdiObject++;
  gdiObjects[handle] = GdiObject{true, color, {}, 0};
  return handle;
}

HFONT CreateFont(const std::string& face, int pointSize) {
  std::lock_guard lock(tableMutex);
  HGDIOBJ handle = nextGdiObject++;
  gdiObjects[handle] = GdiObject{false, 0, face, pointSize};
  return handle;
}

BOOL DeleteObject(HGDIOBJ object) {
  std::lock_guard lock(tableMutex);
  return gdiObjects.erase(object) != 0 ? TRUE : FALSE;
}

BOOL GetBrushColor(HBRUSH brush, COLORREF* color) {
  std::lock_guard lock(tableMutex);
  auto it = gdiObjects.find(brush);
  if (it == gdiObjects.end() || !it->second.isBrush) return FALSE;
  *color = it->second.color;
  return TRUE;
}

BOOL GetFontInfo(HFONT font, std::string* face, int* pointSize) {
  std::lock_guard lock(tableMutex);
  auto it = gdiObjects.find(font);
  if (it == gdiObjects.end() || it->second.isBrush) return FALSE;
  *face = it->second.face;
  *pointSize = it->second.pointSize;
  return TRUE;
}

int LiveGdiObjects() {
  std::lock_guard lock(tableMutex);
  return static_cast<int>(gdiObjects.size());
}

BOOL GetWorkArea(RECT* rect) {
  std::lock_guard lock(tableMutex);
  *rect = workArea;
  return TRUE;
}

void SetWorkArea(const RECT& rect) {
  std::lock_guard lock(tableMutex);
  workArea = rect;
}

}  // namespace win32
