/*
 * Runs modal dialogs from an empty in-memory template. ShowModal passes the object to the dialog
 * manager, and DialogProc then hands each message after WM_INITDIALOG to HandleMessage. On
 * WM_INITDIALOG the order is fixed: InitWindow sets the DPI, font, size and centring; the
 * subclass's OnInit creates controls through AddControl, which records the width each one needs;
 * GrowToFitControls then widens frames and the dialog and calls OnGrown. Colour messages the
 * subclass leaves alone get the skin's window colours, and the error line gets red text.
 */
#include "kit/ModalDialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "i18n/Languages.h"
#include "i18n/LanguageSelection.h"
#include "kit/Dpi.h"
#include "kit/SkinColours.h"

namespace zelkora::kit {
namespace {

// The distance from a control to the dialog's right edge, at 96 DPI.
constexpr int kDesignMargin = 8;

// An empty in-memory dialog template: the controls are made in OnInit.
std::vector<std::uint16_t> EmptyTemplate(const std::wstring& title, bool framed) {
  // The zeroed header leaves the control count, position and size at 0; InitWindow sets the real
  // size and place once the window exists.
  std::vector<std::uint16_t> words(sizeof(DLGTEMPLATE) / sizeof(std::uint16_t), 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
  header->style = framed ? WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME : WS_POPUP | WS_CLIPCHILDREN;
  // A right-to-left language mirrors the dialog; its controls follow.
  if (IsRightToLeftLanguage(SelectedLanguageCode())) header->dwExtendedStyle = WS_EX_LAYOUTRTL;
  words.push_back(0);  // no menu
  words.push_back(0);  // default dialog class
  // The title follows as UTF-16 words ending in a zero. No DS_SETFONT is set, so no font entry
  // follows it.
  for (wchar_t c : title) words.push_back(static_cast<std::uint16_t>(c));
  words.push_back(0);
  return words;
}

}  // namespace

ModalDialog::ModalDialog(std::wstring title, int designClientWidth, int designClientHeight, bool framed)
    : title_(std::move(title)),
      framed_(framed),
      designClientWidth_(designClientWidth),
      designClientHeight_(designClientHeight) {}

// owner_ must be set before the dialog exists, because InitWindow reads it to centre the dialog.
// The template only has to live through this blocking call.
INT_PTR ModalDialog::ShowModal(HWND owner) {
  owner_ = owner;
  const std::vector<std::uint16_t> dialogTemplate = EmptyTemplate(title_, framed_);
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
                                 owner, &ModalDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

// dpi_ stays 96 until InitWindow sets it, so a call made before WM_INITDIALOG returns design
// pixels unchanged.
int ModalDialog::Scale(int designPixels) const { return kit::Scale(designPixels, dpi_); }

HWND ModalDialog::AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y,
                             int width, int height, int id, DWORD exStyle) {
  // A text is given the room it needs in the dialog's font at this DPI, so
  // that neither the font nor a longer translation cuts or wraps it.
  const SIZE needed = NeededSize(className, text, style);
  // Only the size grows to fit the text; the position is scaled as given, so a wider control
  // extends to the right. At 144 DPI a width of 50 becomes 75, but a label whose text measures 90
  // gets 90.
  const int left = Scale(x);
  const int scaledWidth = std::max(Scale(width), static_cast<int>(needed.cx));
  const int scaledHeight = std::max(Scale(height), static_cast<int>(needed.cy));
  HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, Scale(y),
                                 scaledWidth, scaledHeight, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // The right edge plus a margin is what GrowToFitControls compares with the client width. For
  // example, left 12, width 90 and margin 12 give 114.
  neededClientWidth_ = std::max(neededClientWidth_, left + scaledWidth + Scale(kDesignMargin));
  return control;
}

SIZE ModalDialog::NeededSize(const wchar_t* className, const std::wstring& text, DWORD style) const {
  // The low five bits hold the static or button type that is compared with the SS_ and BS_ kinds
  // below.
  const DWORD kind = style & 0x1F;
  const bool isStatic = lstrcmpiW(className, L"STATIC") == 0 && (kind == SS_LEFT || kind == SS_LEFTNOWORDWRAP);
  const bool isButton = lstrcmpiW(className, L"BUTTON") == 0;
  const bool isBox = isButton && (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                                  kind == BS_RADIOBUTTON);
  const bool isGroup = isButton && kind == BS_GROUPBOX;
  // Edit boxes, push buttons and other controls return zero, so AddControl keeps their design
  // size.
  if (text.empty() || !(isStatic || isBox || isGroup)) return {0, 0};
  // Measuring needs font_, which InitWindow creates, so controls must be added from OnInit or
  // later.
  HDC dc = GetDC(hwnd_);
  if (dc == nullptr) return {0, 0};
  RECT box{};
  {
    const SelectScope font(dc, font_.get());
    // DT_CALCRECT measures the text on one line without drawing it. An "&" counts as a prefix
    // unless a label has SS_NOPREFIX.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_SINGLELINE | DT_CALCRECT | ((style & SS_NOPREFIX) != 0 && isStatic ? DT_NOPREFIX : 0));
  }
  ReleaseDC(hwnd_, dc);
  SIZE size{box.right - box.left, box.bottom - box.top};
  // The box or the circle stands before the text; a frame's caption sits
  // inside its corners.
  if (isBox) size.cx += GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) + Scale(6);
  if (isGroup) size.cx += Scale(2 * kDesignMargin);
  return size;
}

HWND ModalDialog::AddErrorLine(int x, int y, int width, int height, int id) {
  // The line starts empty. WM_CTLCOLORSTATIC recognises it by this handle and paints its text red.
  errorLine_ = AddControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, x, y, width, height, id);
  return errorLine_;
}

bool ModalDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

void ModalDialog::InitWindow() {
  // The DPI comes first because the font, Scale and the frame size below all depend on it.
  dpi_ = DpiOf(hwnd_);
  font_ = CreateInterfaceFont(dpi_);
  RECT frame{0, 0, Scale(designClientWidth_), Scale(designClientHeight_)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  // Turns the designed client size into a window size that includes the caption and borders at
  // this DPI.
  AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT area{};
  // Without an owner, or when its rectangle cannot be read, the dialog is centred on the primary
  // screen.
  if (owner_ == nullptr || !GetWindowRect(owner_, &area)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  // For example, an owner spanning 0 to 1000 and a 400-pixel dialog give left = 300. A dialog
  // larger than its owner gets a smaller left edge.
  const int left = area.left + ((area.right - area.left) - width) / 2;
  const int top = area.top + ((area.bottom - area.top) - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Starting at the scaled design width means the dialog grows only when a control needs more than
  // that.
  neededClientWidth_ = Scale(designClientWidth_);
}

// A frame (group box) is widened to hold the controls that start inside it,
// which may have grown for their texts.
void ModalDialog::WidenFramesToTheirControls() {
  std::vector<std::pair<HWND, RECT>> children;
  // All children are recorded once, in client coordinates, before any frame is widened. Each frame
  // is therefore tested against places taken at the start of this pass.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box{};
    if (!GetWindowRect(child, &box)) continue;
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&box), 2);
    if (box.left > box.right) std::swap(box.left, box.right);
    children.emplace_back(child, box);
  }
  for (const auto& [frame, outer] : children) {
    wchar_t className[16] = {};
    GetClassNameW(frame, className, 16);
    const LONG_PTR style = GetWindowLongPtrW(frame, GWL_STYLE);
    if (lstrcmpiW(className, L"BUTTON") != 0 || (style & 0x1F) != BS_GROUPBOX) continue;
    LONG right = outer.right;
    for (const auto& [child, inner] : children) {
      // A control counts as inside when its top-left corner lies within the frame. Its right edge
      // may stick out, and the frame is extended to that edge plus the margin.
      const bool inside = child != frame && inner.left >= outer.left && inner.left < outer.right &&
                          inner.top >= outer.top && inner.top < outer.bottom;
      if (inside) right = std::max(right, static_cast<LONG>(inner.right + Scale(kDesignMargin)));
    }
    if (right == outer.right) continue;
    SetWindowPos(frame, nullptr, 0, 0, right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The widened frame's right edge plus a margin raises the width the dialog needs.
    neededClientWidth_ = std::max(neededClientWidth_, static_cast<int>(right) + Scale(kDesignMargin));
  }
}

void ModalDialog::GrowToFitControls() {
  WidenFramesToTheirControls();
  RECT client{};
  // The dialog only grows and never shrinks below its current client width.
  if (!GetClientRect(hwnd_, &client) || neededClientWidth_ <= client.right) return;
  // Wider by what the texts need, still centred where it was.
  const int extra = neededClientWidth_ - client.right;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  SetWindowPos(hwnd_, nullptr, window.left - extra / 2, window.top, window.right - window.left + extra,
               window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Subclasses get the extra width here, for example to move right-aligned controls with
  // ShiftControl.
  OnGrown(extra);
}

RECT ModalDialog::PlaceOf(HWND control) const {
  RECT box{};
  // A null control or a failed lookup yields an all-zero rectangle.
  if (control == nullptr || !GetWindowRect(control, &box)) return box;
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&box), 2);
  // Mirrored, the mapped corners come back swapped.
  if (box.left > box.right) std::swap(box.left, box.right);
  return box;
}

void ModalDialog::ShiftControl(HWND control, int dx, int dw) const {
  if (control == nullptr) return;
  const RECT box = PlaceOf(control);
  // The top and height stay the same; only the left edge and the width change.
  SetWindowPos(control, nullptr, box.left + dx, box.top, box.right - box.left + dw, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ModalDialog* self = nullptr;
  // The lParam of WM_INITDIALOG carries the pointer that ShowModal passed. Storing it in DWLP_USER
  // lets later messages find the object; messages that arrive before it find none and return
  // FALSE.
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<ModalDialog*>(lParam);
    self->hwnd_ = dialog;
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  } else {
    self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  }
  return self != nullptr ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      InitWindow();
      HWND first = OnInit();
      GrowToFitControls();
      // Returning FALSE after SetFocus stops the dialog manager from moving the focus to a control
      // of its own choosing. TRUE leaves the choice to it.
      if (first != nullptr) {
        SetFocus(first);
        return FALSE;
      }
      return TRUE;
    }
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_CLOSE:
      OnCloseBox();
      // WM_CLOSE always counts as handled, so only OnCloseBox decides what closing does.
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (errorLine_ != nullptr && reinterpret_cast<HWND>(lParam) == errorLine_) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        // The red text goes on the skin's window background, so the error line matches the dialog
        // around it.
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, SkinColour(SkinPart::Window));
        return reinterpret_cast<INT_PTR>(SkinBrush(SkinPart::Window));
      }
      // Other statics fall through, so OnMessage can colour them before the skin colours apply.
      [[fallthrough]];
    default: {
      INT_PTR result = 0;
      if (OnMessage(message, wParam, lParam, result)) {
        // These few messages return their answer directly from a dialog procedure.
        const bool answersDirectly = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
                                     message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
                                     message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
        if (answersDirectly) return result;
        // Every other handled message stores its answer in DWLP_MSGRESULT and returns TRUE, as a
        // dialog procedure must.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
        return TRUE;
      }
      // The dialog and its labels, boxes and buttons take the skin's background.
      if (message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        SetBkColor(reinterpret_cast<HDC>(wParam), SkinColour(SkinPart::Window));
        SetTextColor(reinterpret_cast<HDC>(wParam), SkinColour(SkinPart::WindowText));
        return reinterpret_cast<INT_PTR>(SkinBrush(SkinPart::Window));
      }
      // FALSE lets the dialog manager do its default handling.
      return FALSE;
    }
  }
}

}  // namespace zelkora::kit
