#include "ui/MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "aids/ContentAssist.h"
#include "editor/OpenEditCommands.h"
#include "i18n/Translate.h"
#include "kit/Dpi.h"
#include "kit/Hints.h"
#include "kit/Mnemonic.h"
#include "kit/UnexpectedError.h"
#include "kit/WindowText.h"
#include "platform/OptionsWin.h"
#include "platform/SingleInstance.h"
#include "platform/Version.h"
#include "platform/WideText.h"
#include "platform/Clipboard.h"
#include "ui/MainPlacement.h"
#include "ui/MainMessageLoop.h"
#include "ui/MainUpdateCheck.h"
#include "ui/MainWindowIds.h"
#include "ui/ReadOnlyScopes.h"
#include "ui/DroppedWidth.h"
#include "ui/LayoutDirection.h"
#include "ui/MenuKey.h"
#include "ui/ToolbarBands.h"
#include "ui/ToolbarChevron.h"

namespace zelkora::ui {
namespace {

// Our own errors carry UTF-8 text; translated tree errors carry their own.
std::u16string ErrorText(const std::exception& error) {
  if (const auto* treeError = dynamic_cast<const TreeSaveError*>(&error)) return treeError->Message();
  return DecodeUtf8Substituting(error.what());
}

}  // namespace

TfrmMain::TfrmMain(MainWindowServices services) : services_(std::move(services)) {
  const SIZE size = DesignedWindowSize();
  CreateTopLevel(L"ZelkoraMainWindow", MainCaption().c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, size.cx, size.cy);
  // Centred on the screen at its designed size.
  CentreOnScreen(hwnd());
  if (options_) RestorePlacement(hwnd(), *options_);
}

void TfrmMain::Show(int showCommand) { ShowWindow(hwnd(), ShowCommandFor(showCommand, options_.get())); }

void TfrmMain::StoreWindowState() {
  StorePlacement(hwnd(), *options_);
  options_->skin = interface_->SkinName();
  options_->setLanguage(interface_->LanguageName());
  StoreBands(toolbar_, *options_);
}

TfrmMain::~TfrmMain() {
  SetUnexpectedErrorHandler({});
  // The parts go first; what their children still say while they are
  // destroyed belongs to no one.
  children_.Clear();
  // The views and the editor go before the window's controls.
  if (hwnd() != nullptr) {
    KillTimer(hwnd(), kVerifyTimer);
    KillTimer(hwnd(), kSettleTimer);
  }
  systemView_.reset();
  userView_.reset();
  users_.reset();
  commands_.reset();
  backup_.reset();
  editor_.reset();
}

std::wstring TfrmMain::MainCaption() {
  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  return L"Zelkora " + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L" build " +
         std::to_wstring(version.build) + L" x64";
}

int TfrmMain::RunMessageLoop() {
  return ui::RunMessageLoop(
      {[this](MSG& message) {
         return (states_ && states_->TranslateShortcut(message)) || OpenMenuBarOnF10(message, hwnd());
       },
       [this] { OnIdle(); },
       // The window has shown: what its start left waits no longer.
       [this] { SetTimer(hwnd(), kSettleTimer, USER_TIMER_MINIMUM, nullptr); }});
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
      OnWindowPosChanging(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return Window::HandleMessage(message, wParam, lParam);
    case WM_MENUCHAR:
      if (OnMenuChar(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam))) {
        return MAKELRESULT(0, MNC_CLOSE);
      }
      return Window::HandleMessage(message, wParam, lParam);
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_COMMAND:
      // The lists of the toolbars tell their owners; the rest are commands.
      if (!children_.RouteCommand(wParam, lParam)) OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return children_.RouteNotify(*reinterpret_cast<NMHDR*>(lParam)).value_or(0);
    case WM_DRAWITEM:
      if (!children_.RouteDraw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
        return Window::HandleMessage(message, wParam, lParam);
      }
      return TRUE;
    case WM_TIMER:
      if (wParam == kVerifyTimer) OnTimer();
      if (wParam == kSettleTimer) FinishStart();
      return 0;
    case kProbesAnswered:
      OnTimer();
      return 0;
    case kPathsConverted:
      if (commands_) commands_->OnPathsConverted();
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
    case WM_CONTEXTMENU:
      if (!OnContextMenu(reinterpret_cast<HWND>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        return Window::HandleMessage(message, wParam, lParam);
      }
      return 0;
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

void TfrmMain::OnWindowPosChanging(const WINDOWPOS& position) {
  if ((position.flags & SWP_NOSIZE) == 0) HideCompletionPopups();
}

// Alt and a letter that no menu title has: the labels and tabs of the window
// take it, as they would in a dialog.
bool TfrmMain::OnMenuChar(wchar_t key, HMENU menu) { return menu == GetMenu(hwnd()) && OnMnemonic(key); }

void TfrmMain::OnGetMinMaxInfo(MINMAXINFO& limits) const { limits.ptMinTrackSize.x = Scale(kMinimumWidth, dpi_); }

bool TfrmMain::OnContextMenu(HWND target, POINT screen) {
  if (target != toolbar_.rebar() && !IsChild(toolbar_.rebar(), target)) return false;
  if (screen.x == -1 && screen.y == -1) {
    RECT bounds{};
    GetWindowRect(toolbar_.rebar(), &bounds);
    screen = {bounds.left, bounds.bottom};
  }
  ShowToolbarMenu(screen);
  return true;
}

// Each child's notifications go to the part that owns it.
void TfrmMain::RouteChildren() {
  users_->Attach(children_);
  children_.OnNotify(toolbar_.rebar(), [this](NMHDR& header) -> LRESULT {
    if (header.code == RBN_HEIGHTCHANGE) OnSize();
    if (header.code == RBN_CHEVRONPUSHED) {
      OnIdle();
      if (const int chosen = ChooseHiddenButton(hwnd(), toolbar_.toolbar(), reinterpret_cast<NMREBARCHEVRON&>(header))) {
        OnCommand(chosen);
      }
    }
    return 0;
  });
  // A view going away still notifies while its tree is torn down: by then
  // it is no longer the window's.
  for (std::unique_ptr<TreeView>* view : {&systemView_, &userView_}) {
    children_.OnNotify((*view)->hwnd(), [view](NMHDR& header) { return *view ? (*view)->OnNotify(header) : 0; });
  }
  children_.OnDraw(statusBar_.hwnd(), [this](const DRAWITEMSTRUCT& item) { statusBar_.Draw(item); });
}

// Whatever escapes a handler reaches the user, and the program goes on.
void TfrmMain::CatchUnexpectedErrors() {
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
}

void TfrmMain::OnCreate() {
  CatchUnexpectedErrors();
  dpi_ = DpiOf(hwnd());
  platform::AcceptActivation(hwnd());
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_TAB_CLASSES |
                                                      ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  images_.Load(dpi_);
  LoadOptions();
  CreateControls();
  CreateEditor();
  CreateViews();
  FinishCreation();
}

// The options come first: the trees take their exclusion list; the
// interface's language is in force before any text is made.
void TfrmMain::LoadOptions() {
  options_ = platform::CreateOptions(services_.iniPath, services_.registry, DefaultToolbarRecords());
  options_->Load();
  interface_ = std::make_unique<InterfaceChooser>(
      InterfaceChooserParts{hwnd(), kLanguageListId, kSkinListId, toolbar_, statusBar_, *options_, editor_, systemView_,
                            userView_, services_.catalogues, [this] { RetranslateWindow(); }});
  interface_->SelectStoredLanguage();
  states_ = std::make_unique<CommandStates>(CommandStatesParts{
      hwnd(), mainMenu_, treeMenu_, toolbarMenu_, toolbar_, systemPanel_, *options_, kExitShortcutId});
  layout_ = std::make_unique<MainLayout>(
      MainLayoutParts{hwnd(), toolbar_, statusBar_, systemPanel_, splitter_, userPanel_, informationPanel_,
                      informationSplitter_, *options_},
      dpi_);
}

// The menus, the toolbars, the panels and the status bar.
void TfrmMain::CreateControls() {
  mainMenu_ = BuildMainMenu();
  SetMenu(hwnd(), mainMenu_.get());
  treeMenu_ = BuildTreeContextMenu();
  toolbarMenu_ = BuildToolbarMenu();
  // The users come once the trees are loaded.
  toolbar_.Create(hwnd(), kRebarId, images_.toolbar.get(), interface_->Lists(),
                  {{kUserListId, L"", 170, {}, -1, false}});
  interface_->Attach(children_);
  FitDroppedWidth(toolbar_.InterfaceList(kLanguageListId));
  ShowStoredBands(toolbar_, *options_);

  panels_.Create(hwnd(), kSystemPanelId, kUserPanelId, images_.header.get());
  splitter_.Create(hwnd(), kSplitterId, [this](int left) { layout_->OnSplitterMoved(left); });
  informationSplitter_.Create(hwnd(), kInformationSplitterId,
                              [this](int top) { layout_->OnInformationSplitterMoved(top); });

  const int closeImage = Panel::AppendCloseGlyph(images_.header.get());
  area_ = std::make_unique<InformationArea>(InformationAreaParts{informationPanel_, information_, which_,
                                                                 [this] { MakeLatePages(); }, systemView_, userView_,
                                                                 [this] { return ActiveView(); }});
  informationPanel_.Create(hwnd(), kInformationPanelId, images_.header.get(), -1, Text(u"Information"), {},
                           kCloseInformation, closeImage);
  information_.Create(informationPanel_.hwnd(), kInformationId, images_.tab.get(), images_.information.get(),
                      {[this] { area_->OnTabChanged(); },
                       [this] { return editor_ && editor_->ActiveTree() && editor_->ActiveTree()->GetFocusedNode(); }});
  informationPanel_.SetContent(information_.hwnd());
  statusBar_.Create(hwnd(), kStatusBarId, images_.status.get());
  status_ = std::make_unique<StatusPresenter>(statusBar_, *options_, services_.hasWriteAccess);
}

// The editor core, and the answers of the file system it waits for.
void TfrmMain::CreateEditor() {
  EditorSystem system;
  system.readProcessVariable = services_.readProcessVariable;
  system.broadcastChange = services_.broadcastChange;
  system.hasWriteAccess = services_.hasWriteAccess;
  system.hives = services_.hives;
  system.recordHistory = [this](const std::vector<const TETree*>& trees) { backup_->RecordSaveHistory(trees); };
  system.showSaveStatus = [this](int image, std::u16string_view text) { status_->ShowSaveStatus(image, text); };
  editor_ = std::make_unique<Editor>(TreeServices{services_.registry, services_.fileSystem, services_.prompts},
                                      std::move(system), options_->GetExclusions());
  backup_ = std::make_unique<BackupActions>(hwnd(), services_, *editor_, *options_);
  // The first paint asks about every path; the answers are sought once it is done.
  editor_->ProbeCache().Hold();
  editor_->Start(options_->showReadonly);
  // The window may be gone when an answer comes: posting then fails harmlessly.
  const auto answered = [window = hwnd()] { PostMessageW(window, kProbesAnswered, 0, 0); };
  editor_->ProbeCache().SetNotify(answered);
  if (services_.makeFolderWatch) editor_->ProbeCache().SetFolderWatch(services_.makeFolderWatch(answered));
}

// The trees' views and the parts that work on them.
void TfrmMain::CreateViews() {
  auto makeView = [this](TETree& tree, Panel& panel, int id) {
    TreeView::Callbacks callbacks;
    callbacks.focused = [this, &tree] { editor_->EnterTree(tree); };
    callbacks.tabPressed = [this] { SwitchTreeFocus(); };
    callbacks.contextMenu = [this](POINT screen) { ShowContextMenu(screen); };
    callbacks.editEnded = [this] { OnIdle(); };
    auto view = std::make_unique<TreeView>(tree, services_.fileSystem, std::move(callbacks));
    view->Create(panel.hwnd(), id, images_.tree.get());
    panel.SetContent(view->hwnd());
    return view;
  };
  systemView_ = makeView(editor_->SystemTree(), systemPanel_, kSystemTreeId);
  userView_ = makeView(editor_->UserTree(), userPanel_, kUserTreeId);
  users_ = std::make_unique<UserSelector>(
      toolbar_.UserList(kUserListId),
      UserSelectorParts{services_, *editor_,
                        [this] {
                          if (TreeView* view = ActiveView(); view != nullptr && view->IsEditing()) view->FinishEdit();
                        },
                        [this](const std::exception& error) { ReportError(error); }, [this] { ApplyScopeAccess(); },
                        [this] { OnIdle(); }});
  RouteChildren();
  commands_ = std::make_unique<MainCommands>(MainCommandsParts{
      hwnd(), services_, *editor_, *options_, toolbar_, *layout_, *backup_, [this] { return ActiveView(); },
      [this] { ApplyScopeAccess(); }, [this](bool isAutoUpdate) { StartUpdateCheck(isAutoUpdate); },
      kPathsConverted});
  ApplyScopeAccess();
  FillUserSelector();
}

// Everything the first screen shows in place; the rest once it has shown.
void TfrmMain::FinishCreation() {
  SetTimer(hwnd(), kVerifyTimer, kVerifyPeriodMs, nullptr);
  layout_->ShareEvenly();
  interface_->ApplySkin();
  interface_->ApplyLayoutDirection();
  layout_->Arrange();
  UpdateStatusBar();
  SetFocus(userView_->hwnd());
  updateCheck_ = MakeMainUpdateCheck(
      services_, {hwnd(), kUpdateCheckDone,
                  [this](int image, std::u16string_view english) { SetUpdateStatus(image, english); },
                  [this] { return OnClose(); }, [this] { PostMessageW(hwnd(), kEndForUpdate, 0, 0); }});
}

void TfrmMain::FinishStart() {
  KillTimer(hwnd(), kSettleTimer);
  if (settled_) return;
  settled_ = true;
  editor_->ProbeCache().Release();
  MakeLatePages();
  // Every control with hints exists by now.
  KeepHintsUp(hwnd());
  systemView_->AcceptDrops();
  userView_->AcceptDrops();
  if (options_->checkForUpdates && services_.updateCheckAtStart && services_.updateServer) StartUpdateCheck(true);
}

void TfrmMain::MakeLatePages() {
  if (which_) return;
  information_.MakeGrids();
  which_ = std::make_unique<WhichView>(editor_->SystemTree(), editor_->UserTree(), services_.fileSystem,
                                       [this](PathScope scope, std::size_t index) { area_->ShowPathElement(scope, index); },
                                       services_.makeFolderWatch);
  which_->Create(information_.hwnd(), kWhichPageId);
  information_.SetPage(InformationTab::Which, which_->hwnd());
  // Made inside a mirrored panel, the pages are mirrored already; their
  // pop-ups and list buffers are set here.
  interface_->ApplyLayoutDirection(information_.hwnd());
}

void TfrmMain::StartUpdateCheck(bool isAutoUpdate) { updateCheck_->Start(isAutoUpdate); }

void TfrmMain::SetUpdateStatus(int image, std::u16string_view english) {
  status_->SetUpdateStatus(image, english, editor_.get());
}

HWND TfrmMain::userSelector() const { return users_->list(); }
HWND TfrmMain::languageList() const { return interface_->LanguageList(); }
HWND TfrmMain::skinList() const { return interface_->SkinList(); }

void TfrmMain::FillUserSelector() { users_->Fill(); }

// Every text the window made at creation, again in the language in force.
void TfrmMain::RetranslateWindow() {
  mainMenu_ = BuildMainMenu();
  SetMenu(hwnd(), mainMenu_.get());
  DrawMenuBar(hwnd());
  treeMenu_ = BuildTreeContextMenu();
  toolbarMenu_ = BuildToolbarMenu();
  states_->Forget();
  toolbar_.Retranslate(InterfaceChooser::Labels());
  panels_.Retranslate();
  informationPanel_.SetCaption(Text(u"Information"));
  area_->Retranslate();
  FillUserSelector();
  interface_->ApplyLayoutDirection();
  layout_->Arrange();
  UpdateStatusBar();
  OnIdle();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TfrmMain::ApplyScopeAccess() {
  if (editor_) ShowReadOnlyScopes(*editor_, {systemView_.get(), userView_.get()});
}

void TfrmMain::OnSize() {
  if (layout_) layout_->OnSize();
}

void TfrmMain::OnTimer() {
  if (!editor_) return;
  editor_->Verify();
  area_->Refresh(*editor_);
}

bool TfrmMain::OnMnemonic(wchar_t key) {
  const auto matches = [key](std::wstring_view caption) { return HasMnemonic(caption, key); };
  const std::vector<std::wstring> labels = InterfaceChooser::Labels();
  const HWND lists[] = {interface_->LanguageList(), interface_->SkinList()};
  for (std::size_t i = 0; i < labels.size() && i < std::size(lists); ++i) {
    const HWND list = lists[i];
    if (matches(labels[i]) && list != nullptr && IsWindowVisible(list)) {
      SetFocus(list);
      return true;
    }
  }
  return area_->TakeMnemonic(matches);
}

void TfrmMain::OnCommand(int commandId) {
  switch (commandId) {
    case kExitShortcutId:
      commands_->Execute(CommandId::FileExit);
      return;
    case kCloseInformation:
      commands_->Execute(CommandId::ViewShowInformation);
      return;
    default:
      break;
  }
  if (panels_.OnButton(commandId, *editor_)) return;
  if (auto command = CommandOfMenuId(commandId)) RunCommand(*command);
}

void TfrmMain::RunCommand(CommandId id) {
  OnIdle();
  // Disabled commands are greyed and their keys are not taken; a stale
  // click must not run a command whose preconditions no longer hold.
  if (!IsCommandEnabledNow(id)) return;
  // An open edit is taken first unless the command works on its text.
  if (TreeView* view = ActiveView(); view != nullptr && !WorksOnOpenEdit(id)) {
    if (view->IsEditing()) view->FinishEdit();
  }
  try {
    commands_->Execute(id);
  } catch (const std::exception& error) {
    // The registry and similar failures reach the user, and the program goes on.
    ReportError(error);
  }
  OnIdle();
}

TreeView* TfrmMain::ActiveView() {
  if (editor_ == nullptr || editor_->ActiveTree() == nullptr) return nullptr;
  return editor_->ActiveTree() == &editor_->SystemTree() ? systemView_.get() : userView_.get();
}

void TfrmMain::BringToFront() {
  if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
  // The system may keep the foreground elsewhere; the window is restored
  // all the same, and nothing more can be done.
  SetForegroundWindow(hwnd());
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
  TreeView* view = ActiveView();
  const bool hasFocus = view != nullptr && view->HasFocus();
  const bool editing = view != nullptr && view->IsEditing();
  const bool editable = view != nullptr && view->IsEditable();
  EditorState state = editor_->CommandState(hasFocus, editing, editable, !commands_->searchString().empty());
  state.clipboardHasBlock = platform::ClipboardOffers(platform::VariableClipboardFormat());
  state.clipboardHasText = platform::ClipboardOffers(CF_TEXT) || platform::ClipboardOffers(CF_UNICODETEXT);
  state.editChanged = editing && view->InPlaceEdit() != nullptr && view->InPlaceEdit()->TextDiffersFromNode();
  return state;
}

void TfrmMain::UpdateStatusBar() {
  if (status_) status_->Update(editor_.get());
}

void TfrmMain::OnIdle() {
  if (editor_ == nullptr) return;
  UpdateStatusBar();
  states_->Update(CurrentState());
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
  if (TreeView* view = ActiveView(); view != nullptr && view->IsEditing()) view->FinishEdit();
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
