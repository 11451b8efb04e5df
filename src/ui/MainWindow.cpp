#include "ui/MainWindow.h"

#include <commctrl.h>

#include <vector>

#include "platform/Version.h"
#include "platform/WideText.h"
#include "ui/Dpi.h"
#include "ui/PanelLayout.h"
#include "ui/Translate.h"

namespace zelkora::ui {
namespace {

constexpr int kDesignedClientWidth = 631;
constexpr int kDesignedClientHeight = 570;
constexpr int kSplitterWidth = 5;
constexpr int kSpacerHeight = 9;
constexpr int kInformationHeight = 163;

// Child ids; the panels' title-bar buttons use their own range.
enum ChildId : int {
  kRebarId = 10,
  kSystemPanelId,
  kUserPanelId,
  kSplitterId,
  kInformationPanelId,
  kInformationTabsId,
  kStatusBarId,
};
enum PanelButton : int {
  kSystemCollapseAll = 200,
  kSystemExpandAll,
  kSystemRestartAsAdmin,
  kUserCollapseAll,
  kUserExpandAll,
  kCloseInformation,
};
constexpr int kExitShortcutId = 300;

std::wstring Text(const char16_t* english) { return platform::ToWide(_(english)); }

ACCEL AccelOf(const Shortcut& shortcut, int command) {
  ACCEL accel{};
  accel.fVirt = FVIRTKEY | (shortcut.ctrl ? FCONTROL : 0) | (shortcut.shift ? FSHIFT : 0) | (shortcut.alt ? FALT : 0);
  accel.key = shortcut.key;
  accel.cmd = static_cast<WORD>(command);
  return accel;
}

}  // namespace

TfrmMain::TfrmMain() {
  const UINT dpi = DpiOf(nullptr);
  RECT frame{0, 0, Scale(kDesignedClientWidth, dpi), Scale(kDesignedClientHeight, dpi)};
  AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0, dpi);
  CreateTopLevel(L"ZelkoraMainWindow", MainCaption().c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                 frame.right - frame.left, frame.bottom - frame.top);
  // Centred on the screen at its designed size.
  RECT window{};
  GetWindowRect(hwnd(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring TfrmMain::MainCaption() {
  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  return L"Zelkora " + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L" build " +
         std::to_wstring(version.build) + L" x64";
}

int TfrmMain::RunMessageLoop() {
  MSG message{};
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      if (TranslateShortcut(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    OnIdle();
    WaitMessage();
  }
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize.x = Scale(380, dpi_);
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == toolbar_.rebar() && header->code == RBN_HEIGHTCHANGE) OnSize();
      return 0;
    }
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void TfrmMain::OnCreate() {
  dpi_ = DpiOf(hwnd());
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_TAB_CLASSES |
                                                      ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  const int iconSize = IconSize(dpi_);
  toolbarImages_ = LoadToolbarIcons(iconSize);
  headerImages_ = LoadHeaderIcons(iconSize);
  statusImages_ = LoadStatusBarIcons(iconSize);
  tabImages_ = LoadTabIcons(iconSize);

  mainMenu_ = BuildMainMenu();
  SetMenu(hwnd(), mainMenu_.get());
  treeMenu_ = BuildTreeContextMenu();
  toolbar_.Create(hwnd(), kRebarId, toolbarImages_.get());

  const std::wstring collapseHint = Text(u"Collapse All (Ctrl+Shift+-)");
  const std::wstring expandHint = Text(u"Expand All (Ctrl+Shift++)");
  systemPanel_.Create(hwnd(), kSystemPanelId, headerImages_.get(), 2, Text(u"System Variables"),
                      {{kSystemCollapseAll, 0, collapseHint}, {kSystemExpandAll, 1, expandHint}}, 0);
  userPanel_.Create(hwnd(), kUserPanelId, headerImages_.get(), 3, Text(u"User Variables"),
                    {{kUserCollapseAll, 0, collapseHint}, {kUserExpandAll, 1, expandHint}}, 0);
  splitter_.Create(hwnd(), kSplitterId, [this](int left) { OnSplitterMoved(left); });

  const int closeImage = Panel::AppendCloseGlyph(headerImages_.get());
  informationPanel_.Create(hwnd(), kInformationPanelId, headerImages_.get(), -1, Text(u"Information"), {},
                           kCloseInformation, closeImage);
  informationTabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER,
                                     0, 0, 0, 0, informationPanel_.hwnd(),
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInformationTabsId)),
                                     GetModuleHandleW(nullptr), nullptr);
  if (informationTabs_ != nullptr) {
    SendMessageW(informationTabs_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    std::wstring inspector = Text(u"&Inspector");
    std::wstring legend = Text(u"Legen&d");
    SendMessageW(informationTabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tabImages_.get()));
    TCITEMW tab{};
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    tab.pszText = inspector.data();
    tab.iImage = 0;
    SendMessageW(informationTabs_, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tab));
    tab.pszText = legend.data();
    tab.iImage = 1;
    SendMessageW(informationTabs_, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&tab));
    informationPanel_.SetContent(informationTabs_);
  }
  statusBar_.Create(hwnd(), kStatusBarId, statusImages_.get());

  RECT client{};
  GetClientRect(hwnd(), &client);
  const int systemWidth = (client.right - Scale(kSplitterWidth, dpi_)) / 2;
  proportion_ = ProportionOf(systemWidth, client.right, Scale(kSplitterWidth, dpi_));
  OnSize();
}

void TfrmMain::OnSize() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (toolbar_.rebar() == nullptr) return;
  SendMessageW(toolbar_.rebar(), WM_SIZE, 0, 0);
  statusBar_.Resize();
  const int top = toolbar_.Height() + Scale(kSpacerHeight, dpi_);
  int bottom = client.bottom - statusBar_.Height();
  if (showInformation_) {
    const int height = Scale(kInformationHeight, dpi_);
    informationPanel_.Move(0, bottom - height, client.right, height);
    bottom -= height;
  }
  ShowWindow(informationPanel_.hwnd(), showInformation_ ? SW_SHOWNA : SW_HIDE);
  const int height = bottom - top;
  const PanelColumns columns = ArrangePanelColumns(client.right, Scale(kSplitterWidth, dpi_), proportion_);
  systemPanel_.Move(0, top, columns.systemWidth, height);
  splitter_.Move(columns.splitterLeft, top, Scale(kSplitterWidth, dpi_), height);
  userPanel_.Move(columns.userLeft, top, columns.userWidth, height);
}

void TfrmMain::ArrangePanels() { OnSize(); }

void TfrmMain::OnSplitterMoved(int left) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int splitterWidth = Scale(kSplitterWidth, dpi_);
  const int systemWidth = std::clamp(left, 0, std::max(0, static_cast<int>(client.right) - splitterWidth));
  proportion_ = ProportionOf(systemWidth, client.right, splitterWidth);
  ArrangePanels();
}

void TfrmMain::ToggleInformation() {
  showInformation_ = !showInformation_;
  OnSize();
}

void TfrmMain::OnCommand(int commandId) {
  if (commandId == kExitShortcutId) {
    Execute(CommandId::FileExit);
    return;
  }
  if (commandId == kCloseInformation) {
    Execute(CommandId::ViewShowInformation);
    return;
  }
  if (auto command = CommandOfMenuId(commandId)) {
    // Menus and toolbar grey disabled commands; shortcuts of disabled ones
    // are not in the table. A stale click still must not run a rule-less command.
    if (commandsKnown_ && !IsCommandEnabledNow(*command)) return;
    Execute(*command);
    OnIdle();
  }
}

void TfrmMain::Execute(CommandId id) {
  switch (id) {
    case CommandId::FileExit:
      PostMessageW(hwnd(), WM_CLOSE, 0, 0);
      break;
    case CommandId::ViewShowInformation:
      ToggleInformation();
      break;
    case CommandId::ViewShowReadOnly:
      showReadOnly_ = !showReadOnly_;
      break;
    case CommandId::ViewShowMain:
      toolbar_.SetToolbarVisible(!toolbar_.IsToolbarVisible());
      OnSize();
      break;
    default:
      break;
  }
}

EditorState TfrmMain::CurrentState() const {
  EditorState state;
  state.hasWriteAccess = true;
  return state;
}

void TfrmMain::OnIdle() {
  const EditorState state = CurrentState();
  bool changed = !commandsKnown_;
  for (const CommandInfo& command : Commands()) {
    const auto index = static_cast<std::size_t>(command.id);
    const bool enabled = IsCommandEnabled(command.id, state);
    bool checked = false;
    if (command.id == CommandId::ViewShowInformation) checked = showInformation_;
    if (command.id == CommandId::ViewShowReadOnly) checked = showReadOnly_;
    if (command.id == CommandId::ViewShowMain) checked = toolbar_.IsToolbarVisible();
    if (commandsKnown_ && enabled == enabled_[index] && checked == checked_[index]) continue;
    changed = true;
    enabled_[index] = enabled;
    checked_[index] = checked;
    UpdateMenuCommand(mainMenu_.get(), command.id, enabled, checked);
    UpdateMenuCommand(treeMenu_.get(), command.id, enabled, checked);
    toolbar_.UpdateCommand(command.id, enabled, checked);
  }
  commandsKnown_ = true;
  if (changed) RebuildAccelerators();
}

void TfrmMain::RebuildAccelerators() {
  // A disabled command's key must reach the focused control, so only the
  // enabled commands take their shortcuts.
  std::vector<ACCEL> table{AccelOf(Shortcut{'Q', true}, kExitShortcutId)};
  for (const CommandInfo& command : Commands()) {
    if (!enabled_[static_cast<std::size_t>(command.id)]) continue;
    for (const auto& shortcut : {command.shortcut, command.secondShortcut}) {
      if (shortcut) table.push_back(AccelOf(*shortcut, MenuIdOf(command.id)));
    }
  }
  accelerators_.reset(CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

bool TfrmMain::TranslateShortcut(MSG& message) const {
  return accelerators_ && TranslateAcceleratorW(hwnd(), accelerators_.get(), &message) != 0;
}

void TfrmMain::OnDestroy() { PostQuitMessage(0); }

}  // namespace zelkora::ui
