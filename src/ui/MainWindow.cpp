#include "ui/MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "aids/ContentAssist.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormAddVar.h"
#include "dialogs/FormOptions.h"
#include "dialogs/FormRestore.h"
#include "i18n/LanguageSelection.h"
#include "i18n/Languages.h"
#include "i18n/Translate.h"
#include "platform/AnsiText.h"
#include "platform/Clipboard.h"
#include "platform/Elevation.h"
#include "platform/FileReplace.h"
#include "platform/HistoryFolderWin.h"
#include "platform/ProcessEnvironment.h"
#include "platform/ResourceCatalogues.h"
#include "platform/SaveHistoryWriter.h"
#include "platform/SingleInstance.h"
#include "platform/Version.h"
#include "platform/WideText.h"
#include "platform/OptionsWin.h"
#include "settings/WindowRect.h"
#include "model/TreeBackup.h"
#include "editor/ClipboardTransfer.h"
#include "kit/Dpi.h"
#include "ui/DuplicateMark.h"
#include "dialogs/FormFind.h"
#include "kit/Hints.h"
#include "editor/OpenFolder.h"
#include "editor/PanelLayout.h"
#include "kit/SkinColours.h"
#include "editor/Skins.h"
#include "kit/UnexpectedError.h"
#include "kit/WindowText.h"
#include "kit/FileDialog.h"
#include "ui/LayoutDirection.h"
#include "ui/ToolbarChevron.h"
#include "ui/DroppedWidth.h"
#include "ui/MenuKey.h"
#include "update/UpdateCheckRules.h"

// commdlg.h names its find dialog FindText; the tree's search has that name.
#undef FindText

namespace zelkora::ui {
namespace {

constexpr int kDesignedClientWidth = 631;
constexpr int kDesignedClientHeight = 570;
constexpr int kSplitterWidth = 5;
constexpr int kSpacerHeight = 9;
constexpr int kInformationHeight = 163;
// The information panel shows its tabs and a few rows, the trees a few rows.
constexpr int kInformationMinimum = 80;
constexpr UINT_PTR kVerifyTimer = 1;
constexpr UINT kVerifyPeriodMs = 200;
constexpr COLORREF kReadOnlyBackground = RGB(240, 240, 240);
constexpr std::u16string_view kMainToolbar = u"tbMain";
constexpr std::u16string_view kInterfaceToolbar = u"tbInterface";
constexpr std::u16string_view kUserToolbar = u"tbUser";

struct ToolbarBand {
  std::u16string_view name;
  MainToolbar::Band band;
  std::int32_t row;
  std::int32_t position;
};
constexpr ToolbarBand kToolbarBands[] = {
    {kMainToolbar, MainToolbar::Band::Main, 0, 0},
    {kInterfaceToolbar, MainToolbar::Band::Interface, 1, 0},
    {kUserToolbar, MainToolbar::Band::User, 1, 1},
};

// Child ids; the panels' title-bar buttons use their own range.
enum ChildId : int {
  kRebarId = 10,
  kSystemPanelId,
  kUserPanelId,
  kSplitterId,
  kInformationPanelId,
  kInformationId,
  kStatusBarId,
  kSystemTreeId,
  kUserTreeId,
  kLanguageListId,
  kSkinListId,
  kUserListId,
  kWhichPageId,
  kInformationSplitterId,
};
enum PanelButton : int {
  kSystemCollapseAll = 200,
  kSystemExpandAll,
  kUserCollapseAll,
  kUserExpandAll,
  kCloseInformation,
};
constexpr int kExitShortcutId = 300;
// The update document has arrived, or could not; wParam is the check's ticket.
constexpr UINT kUpdateCheckDone = WM_APP + 40;
// The setup program of a new version runs: the program ends, its close query
// answered already.
constexpr UINT kEndForUpdate = WM_APP + 41;
// Answers of the file system wait to be shown: validation runs at once
// instead of at the next tick.
constexpr UINT kProbesAnswered = WM_APP + 42;
constexpr int kShieldImage = 4;  // in the header list

std::wstring SystemPanelCaption(bool writable) {
  return writable ? Text(u"System Variables") : Text(u"System variables (read-only)");
}

// The letter after the single "&" of a caption; 0 when it has none.
wchar_t MnemonicOf(std::wstring_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') return caption[i + 1];
    ++i;
  }
  return 0;
}

bool SameLetter(wchar_t a, wchar_t b) {
  return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, &a, 1, &b, 1, nullptr, nullptr, 0) == CSTR_EQUAL;
}

std::vector<std::wstring> InterfaceLabels() {
  // TRANSLATORS: window: main
  std::wstring language = Text(u" &Language: ");
  // TRANSLATORS: window: main
  std::wstring skin = Text(u" &Skin: ");
  return {std::move(language), std::move(skin)};
}

std::wstring CollapseAllHint() { return Text(u"Collapse All (Ctrl+Shift+-)"); }
std::wstring ExpandAllHint() { return Text(u"Expand All (Ctrl+Shift++)"); }

// Status bar fields and images.
constexpr int kModifiedField = 0;
constexpr int kModeField = 1;
constexpr int kAccessField = 2;
constexpr int kNoticeField = 3;
constexpr int kModifiedImage = 0;
constexpr int kCdModeImage = 1;
constexpr int kUsbModeImage = 2;
constexpr int kNoWriteAccessImage = 4;
constexpr int kNoticeImage = 7;  // the warning sign

ACCEL AccelOf(const Shortcut& shortcut, int command) {
  ACCEL accel{};
  accel.fVirt = FVIRTKEY | (shortcut.ctrl ? FCONTROL : 0) | (shortcut.shift ? FSHIFT : 0) | (shortcut.alt ? FALT : 0);
  accel.key = shortcut.key;
  accel.cmd = static_cast<WORD>(command);
  return accel;
}

// Our own errors carry UTF-8 text; translated tree errors carry their own.
std::u16string ErrorText(const std::exception& error) {
  if (const auto* treeError = dynamic_cast<const TreeSaveError*>(&error)) return treeError->Message();
  return DecodeUtf8Substituting(error.what());
}

MainToolbar::Band BandOf(CommandId id) {
  switch (id) {
    case CommandId::ViewShowInterface: return MainToolbar::Band::Interface;
    case CommandId::ViewShowUser: return MainToolbar::Band::User;
    default: return MainToolbar::Band::Main;
  }
}

struct ComInit {
  ComInit() : ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComInit() {
    if (ok) CoUninitialize();
  }
  bool ok;
};

struct CoTaskText {
  ~CoTaskText() { CoTaskMemFree(text); }
  wchar_t* text = nullptr;
};

}  // namespace

TfrmMain::TfrmMain(MainWindowServices services) : services_(std::move(services)) {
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
  RestorePlacement();
}

void TfrmMain::RestorePlacement() {
  if (!options_) return;
  const TOptions& o = *options_;
  const std::optional<WindowRect> stored = StoredWindowRect(o.left, o.top, o.width, o.height);
  if (!stored) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // Still hidden: Show decides how the window appears.
  placement.showCmd = SW_HIDE;
  placement.rcNormalPosition = {stored->left, stored->top, stored->right, stored->bottom};
  SetWindowPlacement(hwnd(), &placement);
}

void TfrmMain::Show(int showCommand) {
  const bool plain = showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW || showCommand == SW_SHOWDEFAULT;
  ShowWindow(hwnd(), options_ && options_->isMaximized && plain ? SW_SHOWMAXIMIZED : showCommand);
}

void TfrmMain::StoreWindowState() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (GetWindowPlacement(hwnd(), &placement)) {
    const RECT& normal = placement.rcNormalPosition;
    options_->left = normal.left;
    options_->top = normal.top;
    options_->width = normal.right - normal.left;
    options_->height = normal.bottom - normal.top;
  }
  options_->isMaximized = IsZoomed(hwnd()) != FALSE;
  options_->skin = InterfaceListText(kSkinListId);
  // The English name, whatever the list shows.
  const LRESULT languageRow = SendMessageW(toolbar_.InterfaceList(kLanguageListId), CB_GETCURSEL, 0, 0);
  options_->setLanguage(languageRow >= 0 && static_cast<std::size_t>(languageRow) < Languages().size()
                            ? std::u16string(Languages()[static_cast<std::size_t>(languageRow)].name)
                            : std::u16string());
  for (const ToolbarBand& band : kToolbarBands) {
    if (ToolbarRecord* record = options_->FindToolbar(band.name)) record->visible = toolbar_.IsBandVisible(band.band);
  }
}

TfrmMain::~TfrmMain() {
  SetUnexpectedErrorHandler({});
  // The views and the editor go before the window's controls.
  if (hwnd() != nullptr) KillTimer(hwnd(), kVerifyTimer);
  systemView_.reset();
  userView_.reset();
  editor_.reset();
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
      // Keys typed ahead arrive before the queue runs empty: the shortcuts
      // must follow the state the previous key left.
      if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) OnIdle();
      if (TranslateShortcut(message) || OpenMenuBarOnF10(message, hwnd())) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    OnIdle();
    WaitMessage();
  }
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A start that could not run beside this instance asks it to come forward.
  if (message != 0 && message == platform::ActivationMessage()) {
    BringToFront();
    return 0;
  }
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_SIZING:
      HideCompletionPopups();
      return Window::HandleMessage(message, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOSIZE) == 0) HideCompletionPopups();
      return Window::HandleMessage(message, wParam, lParam);
    case WM_MENUCHAR:
      // Alt and a letter that no menu title has: the labels and tabs of the
      // window take it, as they would in a dialog.
      if (reinterpret_cast<HMENU>(lParam) == GetMenu(hwnd()) && OnMnemonic(static_cast<wchar_t>(LOWORD(wParam)))) {
        return MAKELRESULT(0, MNC_CLOSE);
      }
      return Window::HandleMessage(message, wParam, lParam);
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize.x = Scale(380, dpi_);
      return 0;
    }
    case WM_COMMAND:
      // An accelerator's command carries 1 in the high word too, the value
      // of CBN_SELCHANGE: only a list's own notification is a selection.
      if (lParam != 0 && HIWORD(wParam) == CBN_SELCHANGE) {
        switch (LOWORD(wParam)) {
          case kUserListId: OnUserSelected(); return 0;
          case kLanguageListId:
          case kSkinListId: return 0;
          default: break;
        }
      }
      if (lParam != 0 && HIWORD(wParam) == CBN_CLOSEUP &&
          (LOWORD(wParam) == kLanguageListId || LOWORD(wParam) == kSkinListId)) {
        OnInterfaceChoice(LOWORD(wParam));
        return 0;
      }
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.hwndItem != statusBar_.hwnd()) return Window::HandleMessage(message, wParam, lParam);
      statusBar_.Draw(item);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kVerifyTimer) OnTimer();
      return 0;
    case kProbesAnswered:
      OnTimer();
      return 0;
    case kUpdateCheckDone:
      if (updateCheck_) updateCheck_->OnDone();
      return 0;
    case kEndForUpdate:
      DestroyWindow(hwnd());
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_CONTEXTMENU: {
      const auto target = reinterpret_cast<HWND>(wParam);
      if (target == toolbar_.rebar() || IsChild(toolbar_.rebar(), target)) {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (screen.x == -1 && screen.y == -1) {
          RECT bounds{};
          GetWindowRect(toolbar_.rebar(), &bounds);
          screen = {bounds.left, bounds.bottom};
        }
        ShowToolbarMenu(screen);
        return 0;
      }
      return Window::HandleMessage(message, wParam, lParam);
    }
    case WM_CLOSE:
      if (OnClose()) DestroyWindow(hwnd());
      return 0;
    case WM_QUERYENDSESSION:
      // Logging off closes the window as any other close does.
      return OnClose() ? TRUE : FALSE;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void TfrmMain::OnCreate() {
  SetUnexpectedErrorHandler([this](const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
      services_.prompts.ShowMessage(_(u"Not enough memory"), MessageKind::Error);
    } catch (const std::exception& caught) {
      ReportError(caught);
    } catch (...) {
      services_.prompts.ShowMessage(_(u"Unexpected error"), MessageKind::Error);
    }
  });
  dpi_ = DpiOf(hwnd());
  platform::AcceptActivation(hwnd());
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_TAB_CLASSES |
                                                      ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  const int iconSize = IconSize(dpi_);
  toolbarImages_ = LoadToolbarIcons(iconSize);
  headerImages_ = LoadHeaderIcons(iconSize);
  statusImages_ = LoadStatusBarIcons(iconSize);
  tabImages_ = LoadTabIcons(iconSize);
  treeImages_ = LoadTreeIcons(iconSize);
  // The same five pictures as the trees, without what the trees add:
  // copied, which is quicker than loading them again.
  informationImages_ = ImageList(ImageList_Duplicate(treeImages_.get()));
  if (!informationImages_) informationImages_ = LoadTreeIcons(iconSize);
  // The Legend explains the duplicate mark with the trees' own picture.
  AppendDrawnImage(informationImages_.get(), &DrawDuplicateMark);

  // The options come first: the trees take their exclusion list.
  std::vector<ToolbarRecord> toolbars;
  for (const ToolbarBand& band : kToolbarBands) {
    toolbars.push_back({std::u16string(band.name), true, u"tbxDockToolbar", band.row, band.position});
  }
  options_ = platform::CreateOptions(services_.iniPath, services_.registry, std::move(toolbars));
  options_->Load();
  SelectStoredLanguage();

  mainMenu_ = BuildMainMenu();
  SetMenu(hwnd(), mainMenu_.get());
  treeMenu_ = BuildTreeContextMenu();
  toolbarMenu_ = BuildToolbarMenu();
  // The users come once the trees are loaded.
  toolbar_.Create(hwnd(), kRebarId, toolbarImages_.get(), InterfaceLists(), {{kUserListId, L"", 170, {}, -1, false}});
  for (const int id : {kLanguageListId, kSkinListId}) {
    if (const HWND list = toolbar_.InterfaceList(id)) {
      SetWindowSubclass(list, &TfrmMain::InterfaceListProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  FitDroppedWidth(toolbar_.InterfaceList(kLanguageListId));
  for (const ToolbarBand& band : kToolbarBands) {
    if (const ToolbarRecord* record = options_->FindToolbar(band.name)) toolbar_.SetBandVisible(band.band, record->visible);
  }

  const std::wstring collapseHint = CollapseAllHint();
  const std::wstring expandHint = ExpandAllHint();
  const bool writable = services_.hasWriteAccess;
  // The shield button runs the command itself, so it follows the command's rule.
  const int restartButton = MenuIdOf(CommandId::FileRestartAsAdmin);
  systemPanel_.Create(hwnd(), kSystemPanelId, headerImages_.get(), 2,
                      SystemPanelCaption(writable),
                      {{kSystemCollapseAll, 0, collapseHint},
                       {kSystemExpandAll, 1, expandHint},
                       {restartButton, kShieldImage, Text(u"Restart as administrator")}},
                      0);
  systemPanel_.ShowButton(restartButton, !writable);
  userPanel_.Create(hwnd(), kUserPanelId, headerImages_.get(), 3, Text(u"User Variables"),
                    {{kUserCollapseAll, 0, collapseHint}, {kUserExpandAll, 1, expandHint}}, 0);
  splitter_.Create(hwnd(), kSplitterId, [this](int left) { OnSplitterMoved(left); });
  informationSplitter_.Create(hwnd(), kInformationSplitterId, [this](int top) { OnInformationSplitterMoved(top); });

  const int closeImage = Panel::AppendCloseGlyph(headerImages_.get());
  informationPanel_.Create(hwnd(), kInformationPanelId, headerImages_.get(), -1, Text(u"Information"), {},
                           kCloseInformation, closeImage);
  information_.Create(informationPanel_.hwnd(), kInformationId, tabImages_.get(), informationImages_.get(),
                      {[this] { OnInformationTabChanged(); },
                       [this] { return editor_ && editor_->ActiveTree() && editor_->ActiveTree()->GetFocusedNode(); }});
  informationPanel_.SetContent(information_.hwnd());
  statusBar_.Create(hwnd(), kStatusBarId, statusImages_.get());

  EditorSystem system;
  system.readProcessVariable = services_.readProcessVariable;
  system.broadcastChange = services_.broadcastChange;
  system.hasWriteAccess = services_.hasWriteAccess;
  system.hives = services_.hives;
  system.recordHistory = [this](const std::vector<const TETree*>& trees) { RecordSaveHistory(trees); };
  system.showSaveStatus = [this](int image, std::u16string_view text) {
    statusBar_.SetField(kModifiedField, image, platform::ToWide(text));
    UpdateWindow(statusBar_.hwnd());
  };
  editor_ = std::make_unique<TEditor>(TreeServices{services_.registry, services_.fileSystem, services_.prompts},
                                      std::move(system), options_->GetExclusions());
  editor_->Start(options_->showReadonly);
  // The window may be gone when an answer comes: posting then fails harmlessly.
  const auto answered = [window = hwnd()] { PostMessageW(window, kProbesAnswered, 0, 0); };
  editor_->ProbeCache().SetNotify(answered);
  if (services_.makeFolderWatch) editor_->ProbeCache().SetFolderWatch(services_.makeFolderWatch(answered));

  auto makeView = [this](TETree& tree, Panel& panel, int id) {
    TETreeView::Callbacks callbacks;
    callbacks.focused = [this, &tree] { editor_->EnterTree(tree); };
    callbacks.tabPressed = [this] { SwitchTreeFocus(); };
    callbacks.contextMenu = [this](POINT screen) { ShowContextMenu(screen); };
    callbacks.editEnded = [this] { OnIdle(); };
    auto view = std::make_unique<TETreeView>(tree, services_.fileSystem, std::move(callbacks));
    view->Create(panel.hwnd(), id, treeImages_.get());
    panel.SetContent(view->hwnd());
    return view;
  };
  systemView_ = makeView(editor_->SystemTree(), systemPanel_, kSystemTreeId);
  userView_ = makeView(editor_->UserTree(), userPanel_, kUserTreeId);
  which_ = std::make_unique<WhichView>(editor_->SystemTree(), editor_->UserTree(), services_.fileSystem,
                                       [this](PathScope scope, std::size_t index) { ShowPathElement(scope, index); },
                                       services_.makeFolderWatch);
  which_->Create(information_.hwnd(), kWhichPageId);
  information_.SetPage(InformationTab::Which, which_->hwnd());
  ApplyScopeAccess();
  FillUserSelector();
  SetTimer(hwnd(), kVerifyTimer, kVerifyPeriodMs, nullptr);

  RECT client{};
  GetClientRect(hwnd(), &client);
  const int splitterWidth = Scale(kSplitterWidth, dpi_);
  proportion_ = ProportionOf((client.right - splitterWidth) / 2, client.right, splitterWidth);
  ApplySkin();
  ApplyLayoutDirection();
  OnSize();
  UpdateStatusBar();
  // Every control with hints exists by now.
  KeepHintsUp(hwnd());
  SetFocus(userView_->hwnd());

  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  UpdateCheckHost host{hwnd(), kUpdateCheckDone, version.major, version.minor, version.release, version.build,
                       options_->id, [this](int image, std::u16string_view english) { SetUpdateStatus(image, english); }};
  UpdateDownloadServices download;
  download.server = services_.updateServer.value_or(UpdateServer{});
  download.prompts = &services_.prompts;
  download.targetFile = DefaultInstallerPath();
  download.closeQuery = [this] { return OnClose(); };
  download.startInstaller = [](std::u16string_view file, HWND owner) { return platform::RunElevated(file, owner); };
  download.terminate = [this] { PostMessageW(hwnd(), kEndForUpdate, 0, 0); };
  updateCheck_ = std::make_unique<TUpdateCheck>(std::move(host), std::move(download));
  if (options_->checkForUpdates && services_.updateServer) StartUpdateCheck(true);
}

void TfrmMain::StartUpdateCheck(bool isAutoUpdate) { updateCheck_->Start(isAutoUpdate); }

void TfrmMain::SetUpdateStatus(int image, std::u16string_view english) {
  updateImage_ = image;
  updateStatus_ = english;
  UpdateStatusBar();
  UpdateWindow(statusBar_.hwnd());
}

void TfrmMain::ShowDonationPage() {
  // Without a browser nothing happens; there is nothing to report.
  ShellExecuteW(hwnd(), L"open", platform::ToWide(JoinAddress(kWebSite, u"/en/donation")).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

HWND TfrmMain::userSelector() const { return toolbar_.UserList(kUserListId); }
HWND TfrmMain::languageList() const { return toolbar_.InterfaceList(kLanguageListId); }
HWND TfrmMain::skinList() const { return toolbar_.InterfaceList(kSkinListId); }

void TfrmMain::FillUserSelector() {
  std::optional<UserInfo> loggedIn;
  if (services_.accounts != nullptr) loggedIn = services_.accounts->LoggedInUser();
  if (!loggedIn) {
    // The program's own environment names the account when the system
    // cannot.
    loggedIn.emplace();
    loggedIn->Name = services_.readProcessVariable(u"USERNAME");
    loggedIn->Domain = services_.readProcessVariable(u"USERDOMAIN");
  }
  // Without write access the profile list is not read at all.
  const bool canSwitch = services_.hasWriteAccess && services_.accounts != nullptr && services_.hives != nullptr;
  std::vector<UserInfo> profiles;
  if (canSwitch) profiles = GetUsers(services_.registry, *services_.accounts);
  users_ = BuildUserSelector(profiles, loggedIn, canSwitch, services_.fileSystem);
  if (users_.loggedIn) currentUser_ = static_cast<int>(*users_.loggedIn);
  const HWND list = userSelector();
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& caption : users_.captions) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::ToWide(caption).c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(currentUser_), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  EnableWindow(list, users_.enabled);
}

// The catalogue of the stored language is in force before any text is made.
// A name that matches no row exactly leaves the interface English.
void TfrmMain::SelectStoredLanguage() {
  if (services_.catalogues == nullptr) {
    embeddedCatalogues_ = std::make_unique<platform::ResourceCatalogues>();
    services_.catalogues = embeddedCatalogues_.get();
  }
  SelectLanguage(u"en_US", *services_.catalogues);
  if (const auto row = FindLanguageRow(options_->language())) {
    SelectLanguage(Languages()[*row].code, *services_.catalogues);
  }
  // The stored skin is switched to at once; an unknown name keeps "Default".
  SwitchSkin(options_->skin);
}

std::vector<ToolRow::List> TfrmMain::InterfaceLists() const {
  const std::vector<std::wstring> labels = InterfaceLabels();
  ToolRow::List languages{kLanguageListId, labels[0], 120, {}, -1, true};
  for (const Language& language : Languages()) languages.entries.push_back(platform::ToWide(LanguageListText(language)));
  if (const auto row = FindLanguageRow(options_->language())) languages.selected = static_cast<int>(*row);

  ToolRow::List skins{kSkinListId, labels[1], 100, {}, 0, true};
  const std::vector<std::u16string> names = SkinListNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    skins.entries.push_back(platform::ToWide(names[i]));
    if (FindSkin(names[i]) == FindSkin(options_->skin)) skins.selected = static_cast<int>(i);
  }
  return {std::move(languages), std::move(skins)};
}

std::u16string TfrmMain::InterfaceListText(int id) const {
  const HWND list = toolbar_.InterfaceList(id);
  const LRESULT row = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (row < 0) return {};
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(list, CB_GETLBTEXTLEN, row, 0))), L'\0');
  const LRESULT length = SendMessageW(list, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
  return platform::ToUtf16(text);
}

void TfrmMain::OnInterfaceChoice(int id) {
  if (id == kLanguageListId) {
    const LRESULT row = SendMessageW(toolbar_.InterfaceList(kLanguageListId), CB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<std::size_t>(row) >= Languages().size()) return;
    if (SameCodeIgnoringCase(Languages()[static_cast<std::size_t>(row)].code, SelectedLanguageCode())) return;
    OnLanguageSelected();
  } else if (id == kSkinListId) {
    const SkinPalette* chosen = FindSkin(InterfaceListText(kSkinListId));
    if (chosen == nullptr || chosen->name == ActiveSkin().name) return;
    OnSkinSelected();
  }
}

LRESULT CALLBACK TfrmMain::InterfaceListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
    try {
      reinterpret_cast<TfrmMain*>(self)->OnInterfaceChoice(GetDlgCtrlID(list));
    } catch (...) {
      ReportUnexpectedError(std::current_exception());
    }
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, &TfrmMain::InterfaceListProc, id);
  return DefSubclassProc(list, message, wParam, lParam);
}

void TfrmMain::OnLanguageSelected() {
  const LRESULT row = SendMessageW(toolbar_.InterfaceList(kLanguageListId), CB_GETCURSEL, 0, 0);
  if (row < 0 || static_cast<std::size_t>(row) >= Languages().size()) return;
  SelectLanguage(Languages()[static_cast<std::size_t>(row)].code, *services_.catalogues);
  RetranslateWindow();
}

void TfrmMain::OnSkinSelected() {
  SwitchSkin(InterfaceListText(kSkinListId));
  ApplySkin();
}

// Every text the window made at creation, again in the language in force.
void TfrmMain::RetranslateWindow() {
  mainMenu_ = BuildMainMenu();
  SetMenu(hwnd(), mainMenu_.get());
  DrawMenuBar(hwnd());
  treeMenu_ = BuildTreeContextMenu();
  toolbarMenu_ = BuildToolbarMenu();
  commandsKnown_ = false;
  toolbar_.Retranslate(InterfaceLabels());
  systemPanel_.SetCaption(SystemPanelCaption(services_.hasWriteAccess));
  userPanel_.SetCaption(Text(u"User Variables"));
  informationPanel_.SetCaption(Text(u"Information"));
  for (Panel* panel : {&systemPanel_, &userPanel_}) {
    const bool system = panel == &systemPanel_;
    panel->SetButtonHint(system ? kSystemCollapseAll : kUserCollapseAll, CollapseAllHint());
    panel->SetButtonHint(system ? kSystemExpandAll : kUserExpandAll, ExpandAllHint());
  }
  systemPanel_.SetButtonHint(MenuIdOf(CommandId::FileRestartAsAdmin), Text(u"Restart as administrator"));
  information_.Retranslate();
  if (which_) which_->Retranslate();
  FillUserSelector();
  ApplyLayoutDirection();
  OnSize();
  UpdateStatusBar();
  OnIdle();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmMain::ApplySkin() {
  toolbar_.ApplySkin();
  const COLORREF status = ActiveSkin().colours ? SkinColour(SkinPart::StatusBack) : CLR_DEFAULT;
  SendMessageW(statusBar_.hwnd(), SB_SETBKCOLOR, 0, static_cast<LPARAM>(status));
  for (TETreeView* view : {systemView_.get(), userView_.get()}) {
    if (view == nullptr) continue;
    const bool readOnly = !editor_->CanSave(view->tree());
    view->SetBackground(readOnly ? kReadOnlyBackground : SkinColour(SkinPart::TreeBack));
    SendMessageW(view->hwnd(), TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(SkinColour(SkinPart::TreeText)));
  }
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A right-to-left language mirrors the window and every control in it.
void TfrmMain::ApplyLayoutDirection() { SetLayoutDirection(hwnd(), IsRightToLeftLanguage(SelectedLanguageCode())); }

void TfrmMain::OnUserSelected() {
  const HWND list = userSelector();
  const LRESULT picked = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (picked < 0 || static_cast<std::size_t>(picked) >= users_.users.size() || picked == currentUser_) return;
  if (TETreeView* view = ActiveView(); view != nullptr && view->IsEditing()) view->FinishEdit();
  bool switched = false;
  try {
    const auto index = static_cast<std::size_t>(picked);
    switched = editor_->SwitchUser(users_.users[index], users_.loggedIn == index);
  } catch (const std::exception& error) {
    ReportError(error);
  }
  if (switched) {
    currentUser_ = static_cast<int>(picked);
    ApplyScopeAccess();
  } else {
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(currentUser_), 0);
  }
  OnIdle();
}

// A scope without write access, or one that could not be read whole, is
// shown read-only: saving it could delete what was not read.
void TfrmMain::ApplyScopeAccess() {
  for (TETreeView* view : {systemView_.get(), userView_.get()}) {
    if (view == nullptr || editor_->CanSave(view->tree())) continue;
    view->SetEditable(false);
    view->SetBackground(kReadOnlyBackground);
  }
}

void TfrmMain::OnSize() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (toolbar_.rebar() == nullptr) return;
  SendMessageW(toolbar_.rebar(), WM_SIZE, 0, 0);
  // The rows paint only what a resize uncovers, which leaves old band edges
  // behind: they repaint whole.
  RedrawWindow(toolbar_.rebar(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  statusBar_.Resize();
  const int top = toolbar_.Height() + Scale(kSpacerHeight, dpi_);
  int bottom = client.bottom - statusBar_.Height();
  if (options_->showInformation) {
    const int bar = Scale(kSplitterWidth, dpi_);
    const int height = InformationPanelHeight(options_->informationHeight, Scale(kInformationHeight, dpi_),
                                              Scale(kInformationMinimum, dpi_), bottom - top - bar);
    informationPanel_.Move(0, bottom - height, client.right, height);
    informationSplitter_.Move(0, bottom - height - bar, client.right, bar);
    bottom -= height + bar;
  }
  ShowWindow(informationPanel_.hwnd(), options_->showInformation ? SW_SHOWNA : SW_HIDE);
  ShowWindow(informationSplitter_.hwnd(), options_->showInformation ? SW_SHOWNA : SW_HIDE);
  const int height = bottom - top;
  const PanelColumns columns = ArrangePanelColumns(client.right, Scale(kSplitterWidth, dpi_), proportion_);
  systemPanel_.Move(0, top, columns.systemWidth, height);
  splitter_.Move(columns.splitterLeft, top, Scale(kSplitterWidth, dpi_), height);
  userPanel_.Move(columns.userLeft, top, columns.userWidth, height);
}

void TfrmMain::OnSplitterMoved(int left) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int splitterWidth = Scale(kSplitterWidth, dpi_);
  const int systemWidth = std::clamp(left, 0, std::max(0, static_cast<int>(client.right) - splitterWidth));
  proportion_ = ProportionOf(systemWidth, client.right, splitterWidth);
  OnSize();
}

// The panel's top follows the bar; OnSize keeps it within bounds.
void TfrmMain::OnInformationSplitterMoved(int top) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int panelBottom = client.bottom - statusBar_.Height();
  options_->informationHeight = std::max(1, panelBottom - (top + Scale(kSplitterWidth, dpi_)));
  OnSize();
  RECT panel{};
  GetWindowRect(informationPanel_.hwnd(), &panel);
  options_->informationHeight = panel.bottom - panel.top;
}

void TfrmMain::ToggleInformation() {
  options_->showInformation = !options_->showInformation;
  OnSize();
}

void TfrmMain::ShowPathElement(PathScope scope, std::size_t index) {
  TETreeView* view = scope == PathScope::System ? systemView_.get() : userView_.get();
  if (view == nullptr) return;
  TETree& tree = view->tree();
  const TNode* variable = tree.FindVariable(u"PATH");
  // The trees may have changed since the row was made.
  if (variable == nullptr || index >= variable->Children().size()) return;
  SetFocus(view->hwnd());
  tree.ActivateNode(variable->Children()[index].get());
}

void TfrmMain::OnTimer() {
  if (!editor_) return;
  editor_->Verify();
  UpdateInspector(information_.Inspector(), editor_->ActiveTree(),
                  information_.SelectedTab() == InformationTab::Inspector,
                  [this](std::u16string_view path) { return editor_->ProbeCache().Names(path); });
  // The page follows the trees as they are edited, and the file system.
  if (which_ && information_.SelectedTab() == InformationTab::Which) which_->Refresh();
}

bool TfrmMain::OnMnemonic(wchar_t key) {
  const auto matches = [key](std::wstring_view caption) {
    const wchar_t letter = MnemonicOf(caption);
    return letter != 0 && SameLetter(letter, key);
  };
  const std::vector<std::wstring> labels = InterfaceLabels();
  const int lists[] = {kLanguageListId, kSkinListId};
  for (std::size_t i = 0; i < labels.size() && i < std::size(lists); ++i) {
    const HWND list = toolbar_.InterfaceList(lists[i]);
    if (matches(labels[i]) && list != nullptr && IsWindowVisible(list)) {
      SetFocus(list);
      return true;
    }
  }
  if (!IsWindowVisible(informationPanel_.hwnd())) return false;
  for (const InformationTabInfo& info : kInformationTabs) {
    if (!matches(platform::ToWide(_(info.caption)))) continue;
    information_.SelectTab(info.tab);
    OnInformationTabChanged();
    return true;
  }
  if (which_ && information_.SelectedTab() == InformationTab::Which && matches(which_->LabelText())) {
    SetFocus(which_->edit());
    return true;
  }
  return false;
}

void TfrmMain::OnInformationTabChanged() {
  // The tabs never take the focus: the Which page's name box does, ready
  // for a name; otherwise the tree keeps it.
  if (which_ && information_.SelectedTab() == InformationTab::Which) {
    which_->Refresh();
    SetFocus(which_->edit());
    return;
  }
  if (TETreeView* view = ActiveView()) SetFocus(view->hwnd());
}

LRESULT TfrmMain::OnNotify(NMHDR& header) {
  if (header.hwndFrom == toolbar_.rebar() && header.code == RBN_HEIGHTCHANGE) {
    OnSize();
    return 0;
  }
  if (header.hwndFrom == toolbar_.rebar() && header.code == RBN_CHEVRONPUSHED) {
    OnIdle();
    if (const int chosen = ChooseHiddenButton(hwnd(), toolbar_.toolbar(), reinterpret_cast<NMREBARCHEVRON&>(header))) {
      OnCommand(chosen);
    }
    return 0;
  }
  if (systemView_ && header.hwndFrom == systemView_->hwnd()) return systemView_->OnNotify(header);
  if (userView_ && header.hwndFrom == userView_->hwnd()) return userView_->OnNotify(header);
  return 0;
}

void TfrmMain::OnCommand(int commandId) {
  switch (commandId) {
    case kExitShortcutId:
      Execute(CommandId::FileExit);
      return;
    case kCloseInformation:
      Execute(CommandId::ViewShowInformation);
      return;
    case kSystemCollapseAll:
      editor_->SystemTree().FullCollapse();
      return;
    case kSystemExpandAll:
      editor_->SystemTree().FullExpand();
      return;
    case kUserCollapseAll:
      editor_->UserTree().FullCollapse();
      return;
    case kUserExpandAll:
      editor_->UserTree().FullExpand();
      return;
    default:
      break;
  }
  if (auto command = CommandOfMenuId(commandId)) RunCommand(*command);
}

void TfrmMain::RunCommand(CommandId id) {
  OnIdle();
  // Disabled commands are greyed and their keys are not taken; a stale
  // click must not run a command whose preconditions no longer hold.
  if (!IsCommandEnabledNow(id)) return;
  // An open edit is taken first (Delete, Copy and Paste work on its text):
  // the command must not pull the edited node away under it.
  const bool worksOnEditor = id == CommandId::EditDelete || id == CommandId::EditCopy || id == CommandId::EditPaste;
  if (TETreeView* view = ActiveView(); view != nullptr && !worksOnEditor) {
    if (view->IsEditing()) view->FinishEdit();
  }
  try {
    Execute(id);
  } catch (const std::exception& error) {
    // The registry and similar failures reach the user, and the program goes on.
    ReportError(error);
  }
  OnIdle();
}

TETreeView* TfrmMain::ActiveView() {
  if (editor_ == nullptr || editor_->ActiveTree() == nullptr) return nullptr;
  return editor_->ActiveTree() == &editor_->SystemTree() ? systemView_.get() : userView_.get();
}

void TfrmMain::Execute(CommandId id) {
  TETree* tree = editor_->ActiveTree();
  switch (id) {
    case CommandId::FileExit:
      PostMessageW(hwnd(), WM_CLOSE, 0, 0);
      break;
    case CommandId::FileSave:
      ExecuteSave();
      break;
    case CommandId::FileBackup:
      ExecuteBackup();
      break;
    case CommandId::FileRestore:
      if (ActiveView() != nullptr) editor_->ActiveTree()->FinishEditing();
      TfrmRestore::createAndShowModal(hwnd(), *editor_, HistoryFolder(), services_.chooseRestoreFile);
      break;
    case CommandId::EditRefresh:
      editor_->Refresh();
      editor_->ProbeCache().Recheck();
      ApplyScopeAccess();
      break;
    case CommandId::EditUndo:
      editor_->Undo();
      break;
    case CommandId::EditRedo:
      editor_->Redo();
      break;
    case CommandId::EditAddVariable:
      ExecuteAddVariable();
      break;
    case CommandId::EditAddValue:
      tree->UndoableAddEmptyElement();
      break;
    case CommandId::EditDelete:
      if (TETreeEdit* edit = ActiveView() != nullptr ? ActiveView()->Editor() : nullptr) {
        // In an editor Del deletes text, not the node.
        SendMessageW(edit->hwnd(), WM_KEYDOWN, VK_DELETE, 0);
        break;
      }
      editor_->DeleteFocused(options_->onDeleteConfirmation);
      break;
    case CommandId::EditEditAsText:
      if (TETreeView* view = ActiveView()) view->StartEditFocused();
      break;
    case CommandId::EditEditAsPath:
      ExecuteInsertDirectory();
      break;
    case CommandId::EditEditAsFile:
      ExecuteInsertFile();
      break;
    case CommandId::EditChangeType:
      tree->UndoableChangeType();
      break;
    case CommandId::EditMoveUp:
      tree->UndoableMoveUp();
      break;
    case CommandId::EditMoveDown:
      tree->UndoableMoveDown();
      break;
    case CommandId::EditLong2Short:
      tree->UndoableLong2Short();
      break;
    case CommandId::EditShort2Long:
      tree->UndoableShort2Long();
      break;
    case CommandId::EditInline:
      tree->UndoableInline();
      break;
    case CommandId::EditCleanup:
      tree->UndoableCleanupPaths();
      break;
    case CommandId::EditOpenFolder:
      ExecuteOpenFolder();
      break;
    case CommandId::ViewShowInformation:
      ToggleInformation();
      break;
    case CommandId::EditCopy:
      ExecuteCopy();
      break;
    case CommandId::EditPaste:
      ExecutePaste();
      break;
    case CommandId::EditFind:
      ExecuteFind();
      break;
    case CommandId::EditFindNext:
      FindAndReport(false);
      break;
    case CommandId::ViewShowReadOnly:
      options_->showReadonly = !options_->showReadonly;
      editor_->ShowReadOnly(options_->showReadonly);
      break;
    case CommandId::FileOptions:
      ExecuteOptions();
      break;
    case CommandId::FileRestartAsAdmin:
      ExecuteRestartAsAdmin();
      break;
    case CommandId::HelpAbout:
      TfrmAbout::createAndShowModal(hwnd());
      break;
    case CommandId::HelpCheckUpdates:
      StartUpdateCheck(false);
      break;
    case CommandId::HelpDonate:
      ShowDonationPage();
      break;
    case CommandId::ViewShowMain:
    case CommandId::ViewShowInterface:
    case CommandId::ViewShowUser: {
      const MainToolbar::Band band = BandOf(id);
      toolbar_.SetBandVisible(band, !toolbar_.IsBandVisible(band));
      OnSize();
      break;
    }
    default:
      break;
  }
}

void TfrmMain::ExecuteSave() {
  // Paint "Saving ..." before the registry is written.
  editor_->Save();
}

void TfrmMain::ExecuteCopy() {
  if (TETreeEdit* edit = ActiveView() != nullptr ? ActiveView()->Editor() : nullptr) {
    SendMessageW(edit->hwnd(), WM_COPY, 0, 0);
    return;
  }
  const TETree& tree = *editor_->ActiveTree();
  const TNode* node = tree.GetFocusedNode();
  if (node == nullptr) return;
  const CopiedNode copied = CopyNode(tree, *node);
  std::optional<platform::Clipboard> clipboard = platform::OpenClipboardFor(hwnd());
  if (!clipboard) {
    services_.prompts.ShowMessage(_(u"The clipboard is in use by another program"), MessageKind::Error);
    return;
  }
  bool copiedAll = clipboard->Empty();
  if (copiedAll && copied.block) copiedAll = clipboard->PutBytes(platform::VariableClipboardFormat(), *copied.block);
  if (copiedAll) copiedAll = clipboard->PutText(copied.text);
  if (!copiedAll) services_.prompts.ShowMessage(_(u"The clipboard did not take the copy"), MessageKind::Error);
}

void TfrmMain::ExecutePaste() {
  if (TETreeEdit* edit = ActiveView() != nullptr ? ActiveView()->Editor() : nullptr) {
    SendMessageW(edit->hwnd(), WM_PASTE, 0, 0);
    return;
  }
  TETree& tree = *editor_->ActiveTree();
  const UINT format = platform::VariableClipboardFormat();
  std::optional<std::vector<std::uint8_t>> block;
  std::optional<std::u16string> text;
  {
    // Read and closed again before any question is asked.
    std::optional<platform::Clipboard> clipboard = platform::OpenClipboardFor(hwnd());
    if (!clipboard) {
      services_.prompts.ShowMessage(_(u"The clipboard is in use by another program"), MessageKind::Error);
      return;
    }
    if (platform::ClipboardOffers(format)) {
      block = clipboard->GetBytes(format);
      // The program's own format wins: a block that cannot be read is no
      // reason to paste its text.
      if (!block) return;
    } else {
      text = clipboard->GetText();
    }
  }
  if (block) {
    PasteVariableBlock(tree, *block, services_.prompts);
  } else if (text) {
    tree.UndoableAddElement(*text);
  }
}

void TfrmMain::ExecuteFind() {
  std::u16string text = searchString_;
  if (!TfrmFind::createAndShowModal(hwnd(), text)) return;
  searchString_ = text;
  FindAndReport(true);
}

void TfrmMain::FindAndReport(bool fromStart) {
  TETree* tree = editor_->ActiveTree();
  if (tree == nullptr || tree->FindText(searchString_, fromStart)) return;
  services_.prompts.ShowMessage(FormatText(_(u"Search string '%s' not found"), searchString_),
                                MessageKind::Information);
}

void TfrmMain::ExecuteRestartAsAdmin() {
  if (!editor_->ReadyToRestart()) return;
  // A refused consent prompt keeps this instance, and with it any changes
  // the user gave up for the restart.
  if (!services_.runElevated || !services_.runElevated(hwnd())) return;
  // The elevated instance runs: this one ends at once, without the close
  // query's questions and without saving the options. The message loop
  // ends; the window goes with this object, outside the button's handling.
  PostQuitMessage(0);
}

void TfrmMain::BringToFront() {
  if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
  // The system may keep the foreground elsewhere; the window is restored
  // all the same, and nothing more can be done.
  SetForegroundWindow(hwnd());
}

void TfrmMain::ExecuteBackup() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::u16string name = BackupFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  const std::optional<std::u16string> file =
      services_.chooseBackupFile ? services_.chooseBackupFile(name) : AskBackupFile(name);
  if (!file) return;
  // The registry as it is now: edits not saved yet are not in the backup.
  // The user part is the user the tree shows, another user's hive included.
  const std::vector<BackupKey> keys = TreeBackupKeys({&editor_->UserTree(), &editor_->SystemTree()},
                                                     editor_->ShownUserName(platform::CurrentUserName));
  const auto sections = ReadBackupSections(services_.registry, keys);
  std::vector<std::u16string> leftOut;
  platform::WriteWholeFile(*file, WriteRegScript(sections, platform::ToAnsiExactly, &leftOut));
  ReportLeftOut(leftOut);
}

void TfrmMain::ReportLeftOut(const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  std::u16string list;
  for (const std::u16string& name : names) {
    if (!list.empty()) list += u", ";
    // The line breaks that keep the name out, shown as the escapes they lack.
    for (const char16_t unit : name) list += unit == u'\r' ? u"\\r" : unit == u'\n' ? u"\\n" : std::u16string(1, unit);
  }
  services_.prompts.ShowMessage(
      FormatText(_(u"These values are not in the registry script, as its format cannot hold their names: %s"), list),
      MessageKind::Warning);
}

std::optional<std::u16string> TfrmMain::HistoryFolder() const {
  if (!services_.historyFolder.empty()) return services_.historyFolder;
  return platform::HistoryFolderPath(options_->mode());
}

void TfrmMain::RecordSaveHistory(const std::vector<const TETree*>& trees) {
  if (!options_->keepHistory) return;
  const std::optional<std::u16string> folder = HistoryFolder();
  if (!folder) return;
  ReportLeftOut(platform::WriteSaveHistory(services_.registry, *folder,
                                           editor_->ShownUserName(platform::CurrentUserName), trees));
}

std::optional<std::u16string> TfrmMain::AskBackupFile(std::u16string_view name) {
  // Each filter part ends with a NUL, the list with another.
  std::wstring filter = Text(u"Registry Files (*.reg)") + L'\0' + L"*.reg" + L'\0';
  const FileDialogAnswer answer = AskFile(hwnd(), FileDialogKind::Save, filter, name, OFN_PATHMUSTEXIST);
  if (answer.error != 0) throw std::runtime_error("The save dialog failed: error " + std::to_string(answer.error));
  return answer.path;
}

void TfrmMain::ExecuteOptions() {
  if (ActiveView() != nullptr) editor_->ActiveTree()->FinishEditing();
  TfrmOptions::createAndShowModal(hwnd(), *options_);
  // isAnimation has nothing to switch yet: the system's tree control offers
  // no expand animation of its own. The trees have re-split already, through
  // the exclusion list's change handlers.
}

void TfrmMain::ExecuteAddVariable() {
  TETree* tree = editor_->ActiveTree();
  tree->FinishEditing();
  std::u16string name;
  TRegDataType type = TRegDataType::rdString;
  if (TfrmAddVar::createAndShowModal(hwnd(), *tree, name, type)) {
    tree->UndoableAddEmptyVariable(name, type, false);
  }
}

void TfrmMain::ExecuteInsertDirectory() {
  TETree* tree = editor_->ActiveTree();
  TETreeView* view = ActiveView();
  std::wstring title = Text(u"Select directory");
  BROWSEINFOW browse{};
  browse.hwndOwner = hwnd();
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
  ComInit com;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return;
  std::vector<wchar_t> path(32768);
  const bool ok = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  CoTaskMemFree(chosen);
  if (!ok) return;
  if (view != nullptr) SetFocus(view->hwnd());
  tree->SetElement(platform::AsUtf16(path.data()));
}

void TfrmMain::ExecuteInsertFile() {
  TETree* tree = editor_->ActiveTree();
  const FileDialogAnswer answer = AskFile(hwnd(), FileDialogKind::Open, {}, {}, 0);
  if (!answer.path) return;
  tree->SetElement(*answer.path);
}

void TfrmMain::ExecuteOpenFolder() {
  TETree* tree = editor_->ActiveTree();
  const TNode* focused = tree->GetFocusedNode();
  if (focused == nullptr) return;
  const std::u16string path = tree->GetElementEx(*focused);
  const DWORD attributes = GetFileAttributesW(platform::ToWide(path).c_str());
  PathKind kind = PathKind::Missing;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
  }
  ShellExecuteW(hwnd(), L"open", L"explorer.exe", platform::ToWide(ExplorerParameters(path, kind)).c_str(), nullptr,
                SW_SHOWNORMAL);
}

void TfrmMain::ShowContextMenu(POINT screen) {
  OnIdle();
  HMENU menu = treeMenu_.get();
  const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | PopupMenuDirection(hwnd()), screen.x,
                                     screen.y, 0, hwnd(), nullptr);
  if (chosen != 0) OnCommand(static_cast<int>(chosen));
}

void TfrmMain::SwitchTreeFocus() {
  if (systemView_ == nullptr || userView_ == nullptr) return;
  SetFocus(systemView_->HasFocus() ? userView_->hwnd() : systemView_->hwnd());
}

EditorState TfrmMain::CurrentState() {
  TETreeView* view = ActiveView();
  const bool hasFocus = view != nullptr && view->HasFocus();
  const bool editing = view != nullptr && view->IsEditing();
  const bool editable = view != nullptr && view->IsEditable();
  EditorState state = editor_->CommandState(hasFocus, editing, editable, !searchString_.empty());
  state.clipboardHasBlock = platform::ClipboardOffers(platform::VariableClipboardFormat());
  state.clipboardHasText = platform::ClipboardOffers(CF_TEXT) || platform::ClipboardOffers(CF_UNICODETEXT);
  state.editChanged = editing && view->Editor() != nullptr && view->Editor()->TextDiffersFromNode();
  return state;
}

void TfrmMain::UpdateStatusBar() {
  if (editor_ == nullptr) return;
  const bool modified = editor_->IsModified();
  statusBar_.SetField(kModifiedField, modified ? kModifiedImage : -1, modified ? Text(u"Modified") : std::wstring());
  if (options_->isCD()) statusBar_.SetField(kModeField, kCdModeImage, Text(u"CD mode - options will not be saved"));
  if (options_->isUSB()) statusBar_.SetField(kModeField, kUsbModeImage, Text(u"USB (portable) mode"));
  if (!services_.hasWriteAccess) {
    statusBar_.SetField(kAccessField, kNoWriteAccessImage, Text(u"You have no write access to the system variables"));
  }
  // The editor's notice comes first; the update check's message stands there
  // otherwise.
  const std::u16string notice = editor_->Notice();
  if (!notice.empty()) {
    statusBar_.SetField(kNoticeField, kNoticeImage, platform::ToWide(notice));
  } else {
    statusBar_.SetField(kNoticeField, updateImage_, updateStatus_.empty() ? std::wstring() : Text(updateStatus_.c_str()));
  }
}

void TfrmMain::OnIdle() {
  if (editor_ == nullptr) return;
  UpdateStatusBar();
  const EditorState state = CurrentState();
  bool changed = !commandsKnown_;
  for (const CommandInfo& command : Commands()) {
    const auto index = static_cast<std::size_t>(command.id);
    const bool enabled = IsCommandEnabled(command.id, state);
    bool checked = false;
    if (command.id == CommandId::ViewShowInformation) checked = options_->showInformation;
    if (command.id == CommandId::ViewShowReadOnly) checked = options_->showReadonly;
    if (command.id == CommandId::ViewShowMain || command.id == CommandId::ViewShowInterface ||
        command.id == CommandId::ViewShowUser) {
      checked = toolbar_.IsBandVisible(BandOf(command.id));
    }
    if (commandsKnown_ && enabled == enabled_[index] && checked == checked_[index]) continue;
    changed = true;
    enabled_[index] = enabled;
    checked_[index] = checked;
    UpdateMenuCommand(mainMenu_.get(), command.id, enabled, checked);
    UpdateMenuCommand(treeMenu_.get(), command.id, enabled, checked);
    UpdateMenuCommand(toolbarMenu_.get(), command.id, enabled, checked);
    toolbar_.UpdateCommand(command.id, enabled, checked);
    systemPanel_.EnableButton(MenuIdOf(command.id), enabled);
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

void TfrmMain::OnActivate(bool active) {
  if (active) {
    RestoreFocus();
    return;
  }
  // Dialogs and other programs take the focus; it comes back where it was.
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd(), focus)) lastFocus_ = focus;
}

void TfrmMain::RestoreFocus() {
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_) && IsWindowVisible(lastFocus_)) {
    SetFocus(lastFocus_);
  } else if (userView_) {
    SetFocus(userView_->hwnd());
  }
}

void TfrmMain::ShowToolbarMenu(POINT screen) {
  OnIdle();
  const UINT chosen =
      TrackPopupMenu(toolbarMenu_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | PopupMenuDirection(hwnd()),
                     screen.x, screen.y, 0, hwnd(), nullptr);
  if (chosen != 0) OnCommand(static_cast<int>(chosen));
}

bool TfrmMain::OnClose() {
  if (editor_ == nullptr) return true;
  // Typed text counts for the question about unsaved changes.
  if (TETreeView* view = ActiveView(); view != nullptr && view->IsEditing()) view->FinishEdit();
  try {
    if (!editor_->CloseQuery(options_->onExitConfirmation)) return false;
  } catch (const std::exception& error) {
    // The save failed: the window stays open with the changes.
    ReportError(error);
    return false;
  }
  StoreWindowState();
  try {
    options_->Save();
  } catch (const std::exception& error) {
    // The settings are lost, not the variables: closing goes on.
    services_.prompts.ShowMessage(_(u"Error saving configuration:") + u"\r\n" + ErrorText(error),
                                  MessageKind::Error);
  }
  return true;
}

void TfrmMain::ReportError(const std::exception& error) {
  services_.prompts.ShowMessage(ErrorText(error), MessageKind::Error);
}

void TfrmMain::OnDestroy() {
  KillTimer(hwnd(), kVerifyTimer);
  PostQuitMessage(0);
}

}  // namespace zelkora::ui
