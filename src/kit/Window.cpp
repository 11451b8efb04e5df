/*
 * Links each Window object to its HWND. CreateTopLevel and CreateChild pass the object as the
 * creation parameter, WindowProc stores it in the window's user data at WM_NCCREATE and hands
 * later messages to the virtual HandleMessage, and the link is cut at WM_NCDESTROY or in the
 * destructor. Exceptions never leave WindowProc: one thrown during WM_CREATE is kept in
 * createError_ and rethrown by the Create call, and any other goes to ReportUnexpectedError.
 */
#include "kit/Window.h"

#include <system_error>
#include <utility>

#include "kit/SkinColours.h"
#include "kit/UnexpectedError.h"

namespace zelkora::kit {

Window::~Window() {
  if (hwnd_ != nullptr) {
    // The link is cut first because the derived parts are already destroyed by now, so messages
    // sent during DestroyWindow go to DefWindowProcW instead of this object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

namespace {

void RegisterClassOnce(HINSTANCE instance, const wchar_t* className, WNDPROC procedure, HCURSOR cursor, HICON icon) {
  WNDCLASSEXW windowClass{};
  // A class that is already registered keeps its first settings, including its cursor and icon.
  if (GetClassInfoExW(instance, className, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  // A class without an icon, as child windows use, repaints fully whenever it is resized.
  windowClass.style = icon == nullptr ? CS_HREDRAW | CS_VREDRAW : 0;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = cursor != nullptr ? cursor : LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  windowClass.hIcon = icon;
  if (icon != nullptr) {
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  }
  if (RegisterClassExW(&windowClass) == 0)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "RegisterClassExW");
}

}  // namespace

void Window::Move(int x, int y, int width, int height) const {
  MoveWindow(hwnd_, x, y, width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
}

void Window::CreateTopLevel(const wchar_t* className, const wchar_t* caption, DWORD style, int width, int height) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClassOnce(instance, className, &Window::WindowProc, nullptr, LoadIconW(instance, L"MAINICON"));
  const HWND created = CreateWindowExW(0, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                                       nullptr, nullptr, instance, this);
  // std::exchange clears the stored error so a later Create call does not see it. This check comes
  // before the null check because a failed WM_CREATE also makes CreateWindowExW return null.
  if (createError_) std::rethrow_exception(std::exchange(createError_, nullptr));
  if (created == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
  }
}

void Window::CreateChild(const wchar_t* className, HWND parent, int id, DWORD style, HCURSOR cursor) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClassOnce(instance, className, &Window::WindowProc, cursor, nullptr);
  const HWND created =
      CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | style, 0, 0, 0,
                      0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  if (createError_) std::rethrow_exception(std::exchange(createError_, nullptr));
  if (created == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
  }
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, SkinBrush(SkinPart::Window));
    return TRUE;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Messages that arrive before WM_NCCREATE have no object yet, so they get the default handling.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // hwnd_ is set to null so the destructor does not destroy the window a second time.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // No exception may cross the system's code that called us.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    if (message == WM_CREATE) {
      // The creator hears it: the window is not made.
      self->createError_ = std::current_exception();
      // Returning -1 from WM_CREATE makes CreateWindowExW fail.
      return -1;
    }
    ReportUnexpectedError(std::current_exception());
    return 0;
  }
}

}  // namespace zelkora::kit
