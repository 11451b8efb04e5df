/*
 * Carries out the main window's commands: Execute first sends Delete, Copy and Paste to a tree's
 * open in-place edit, and otherwise dispatches each command to the active tree, the editor, the
 * toolbar, the layout or the backup actions. Commands that need an answer from the user open a
 * modal dialog and act only when it is accepted. Path conversion is split in two:
 * StartPathConversion takes the elements from the tree and gives their texts to a background job,
 * and OnPathsConverted, called when the window receives the posted message, hands the answers back
 * to that same tree. Opening a folder runs on a detached thread that nothing waits for.
 */
#include "ui/MainCommands.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "dialogs/FormAbout.h"
#include "dialogs/FormAddVar.h"
#include "dialogs/FormFind.h"
#include "dialogs/FormOptions.h"
#include "editor/ClipboardPaste.h"
#include "editor/ClipboardTransfer.h"
#include "editor/OpenEditCommands.h"
#include "editor/OpenFolder.h"
#include "i18n/Translate.h"
#include "kit/FileDialog.h"
#include "kit/WindowText.h"
#include "platform/Clipboard.h"
#include "platform/WideText.h"
#include "update/UpdateCheckRules.h"

// commdlg.h names its find dialog FindText; the tree's search has that name.
#undef FindText

namespace zelkora::ui {
namespace {

// Initializes COM for the calling thread while in scope; CoUninitialize runs only when the
// initialization succeeded, and S_FALSE (already initialized) counts as success, so a nested call
// is balanced too.
struct ComInit {
  ComInit() : ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComInit() {
    if (ok) CoUninitialize();
  }
  bool ok;
};

}  // namespace

// Every other id, ViewShowMain among them, maps to the Main band.
MainToolbar::Band BandOf(CommandId id) {
  switch (id) {
    case CommandId::ViewShowInterface: return MainToolbar::Band::Interface;
    case CommandId::ViewShowUser: return MainToolbar::Band::User;
    default: return MainToolbar::Band::Main;
  }
}

MainCommands::MainCommands(MainCommandsParts parts)
    : window_(parts.window),
      services_(parts.services),
      editor_(parts.editor),
      options_(parts.options),
      toolbar_(parts.toolbar),
      layout_(parts.layout),
      backup_(parts.backup),
      activeView_(std::move(parts.activeView)),
      applyScopeAccess_(std::move(parts.applyScopeAccess)),
      startUpdateCheck_(std::move(parts.startUpdateCheck)),
      // The window may be gone when the answers come: posting then fails harmlessly.
      conversionJob_([window = parts.window, message = parts.pathsConvertedMessage] {
        // The job's completion only posts the message; the answers are taken later by
        // OnPathsConverted, on the thread that handles the window's messages.
        PostMessageW(window, message, 0, 0);
      }) {}

void MainCommands::StartPathConversion(TETree& tree, PathForm form) {
  // The texts are copied out of the elements, so the worker reads no data of the tree.
  PathConversion conversion = tree.BeginPathConversion(form);
  std::vector<std::u16string> texts;
  texts.reserve(conversion.elements.size());
  for (const auto& element : conversion.elements) texts.push_back(element.second);
  // Stored before the job starts, so the tree is known when the answers come; a conversion started
  // while another is pending overwrites this record.
  conversion_ = PendingConversion{&tree, std::move(conversion)};
  IFileSystem& fileSystem = services_.fileSystem;
  // fileSystem is captured by reference, so services_ must outlive the job; the stop token is
  // handed to ConvertPaths.
  if (!conversionJob_.Start([&fileSystem, texts = std::move(texts), form](std::stop_token stop) {
        return ConvertPaths(fileSystem, texts, form, stop);
      })) {
    // No job started means no conversion is pending.
    conversion_.reset();
  }
}

void MainCommands::OnPathsConverted() {
  // With no answer ready, or no conversion pending, the message is dropped.
  std::optional<std::vector<std::optional<std::u16string>>> converted = conversionJob_.Take();
  if (!converted || !conversion_) return;
  // Moved out and cleared before the tree takes the answers, so conversion_ is already empty while
  // FinishPathConversion runs.
  const PendingConversion pending = std::move(*conversion_);
  conversion_.reset();
  pending.tree->FinishPathConversion(pending.conversion, *converted);
}

void MainCommands::Execute(CommandId id) {
  // The open edit takes only the commands WorksOnOpenEdit names; every other command acts on the
  // tree even while an edit is open.
  if (TETreeEdit* edit = activeView_() != nullptr ? activeView_()->InPlaceEdit() : nullptr; edit && WorksOnOpenEdit(id)) {
    ForwardToEdit(*edit, id);
    return;
  }
  TETree* tree = editor_.ActiveTree();
  switch (id) {
    case CommandId::FileExit:
      // Posted rather than sent, so the close runs through the window's usual close handling after
      // this command has returned.
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    case CommandId::FileSave:
      ExecuteSave();
      break;
    case CommandId::FileBackup:
      backup_.Backup();
      break;
    case CommandId::FileRestore:
      // An open in-place edit is ended first, before the backup replaces the tree's contents.
      if (activeView_() != nullptr) editor_.ActiveTree()->FinishEditing();
      backup_.Restore();
      break;
    case CommandId::EditRefresh:
      // Reloads the trees, then rechecks the cached probes, then sets each scope's access anew
      // from the results.
      editor_.Refresh();
      editor_.ProbeCache().Recheck();
      applyScopeAccess_();
      break;
    case CommandId::EditUndo:
      editor_.Undo();
      break;
    case CommandId::EditRedo:
      editor_.Redo();
      break;
    case CommandId::EditAddVariable:
      ExecuteAddVariable();
      break;
    case CommandId::EditAddValue:
      tree->UndoableAddEmptyElement();
      break;
    case CommandId::EditDelete:
      editor_.DeleteFocused(options_.onDeleteConfirmation);
      break;
    case CommandId::EditEditAsText:
      if (TreeView* view = activeView_()) view->StartEditFocused();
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
      StartPathConversion(*tree, PathForm::Short);
      break;
    case CommandId::EditShort2Long:
      StartPathConversion(*tree, PathForm::Long);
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
      layout_.ToggleInformation();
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
      // The option is toggled first and its new value handed to the editor.
      options_.showReadonly = !options_.showReadonly;
      editor_.ShowReadOnly(options_.showReadonly);
      break;
    case CommandId::FileOptions:
      ExecuteOptions();
      break;
    case CommandId::FileRestartAsAdmin:
      ExecuteRestartAsAdmin();
      break;
    case CommandId::HelpAbout:
      TfrmAbout::createAndShowModal(window_);
      break;
    case CommandId::HelpCheckUpdates:
      startUpdateCheck_(false);
      break;
    case CommandId::HelpDonate:
      ShowDonationPage();
      break;
    case CommandId::ViewShowMain:
    case CommandId::ViewShowInterface:
    case CommandId::ViewShowUser: {
      const MainToolbar::Band band = BandOf(id);
      toolbar_.SetBandVisible(band, !toolbar_.IsBandVisible(band));
      // Laid out again, as showing or hiding a band changes the toolbar's height.
      layout_.Arrange();
      break;
    }
    default:
      break;
  }
}

void MainCommands::ForwardToEdit(TETreeEdit& edit, CommandId id) {
  switch (id) {
    case CommandId::EditDelete:
      // In an editor Del deletes text, not the node.
      SendMessageW(edit.hwnd(), WM_KEYDOWN, VK_DELETE, 0);
      break;
    case CommandId::EditCopy:
      SendMessageW(edit.hwnd(), WM_COPY, 0, 0);
      break;
    case CommandId::EditPaste:
      SendMessageW(edit.hwnd(), WM_PASTE, 0, 0);
      break;
    default:
      break;
  }
}

void MainCommands::ExecuteSave() {
  // Paint "Saving ..." before the registry is written.
  editor_.Save();
}

void MainCommands::ExecuteCopy() {
  const TETree& tree = *editor_.ActiveTree();
  const TreeNode* node = tree.GetFocusedNode();
  if (node == nullptr) return;
  // The copy is made before the clipboard is opened, which keeps the clipboard held only for the
  // writing.
  const CopiedNode copied = CopyNode(tree, *node);
  std::optional<platform::Clipboard> clipboard = platform::OpenClipboardFor(window_);
  if (!clipboard) {
    services_.prompts.ShowMessage(_(u"The clipboard is in use by another program"), MessageKind::Error);
    return;
  }
  // Each step runs only if the ones before succeeded; the variable's own format is put only when
  // the node has a block, and the text in every case, so other programs can read the copy.
  bool copiedAll = clipboard->Empty();
  if (copiedAll && copied.block) copiedAll = clipboard->PutBytes(platform::VariableClipboardFormat(), *copied.block);
  if (copiedAll) copiedAll = clipboard->PutText(copied.text);
  if (!copiedAll) services_.prompts.ShowMessage(_(u"The clipboard did not take the copy"), MessageKind::Error);
}

void MainCommands::ExecutePaste() {
  TETree& tree = *editor_.ActiveTree();
  const UINT format = platform::VariableClipboardFormat();
  PasteContent content;
  {
    // Read and closed again before any question is asked.
    std::optional<platform::Clipboard> clipboard = platform::OpenClipboardFor(window_);
    if (!clipboard) {
      services_.prompts.ShowMessage(_(u"The clipboard is in use by another program"), MessageKind::Error);
      return;
    }
    // The bytes and the text are read only on demand, through these callbacks, while the clipboard
    // is still open.
    content = ReadForPaste(
        platform::ClipboardOffers(format), [&] { return clipboard->GetBytes(format); },
        [&] { return clipboard->GetText(); });
  }
  // Called after the clipboard has closed at the block's end, so its questions never hold the
  // clipboard.
  PasteInto(tree, content, services_.prompts);
}

void MainCommands::ExecuteFind() {
  // Works on a copy, so a cancelled dialog keeps the previous search text.
  std::u16string text = searchString_;
  if (!TfrmFind::createAndShowModal(window_, text)) return;
  searchString_ = text;
  // A new search starts from the beginning; Find Next passes false and continues from where the
  // last one stopped.
  FindAndReport(true);
}

void MainCommands::FindAndReport(bool fromStart) {
  TETree* tree = editor_.ActiveTree();
  // With no active tree, or when the text is found, nothing is reported.
  if (tree == nullptr || tree->FindText(searchString_, fromStart)) return;
  services_.prompts.ShowMessage(FormatText(_(u"Search string '%s' not found"), searchString_),
                                MessageKind::Information);
}

void MainCommands::ExecuteRestartAsAdmin() {
  if (!editor_.ReadyToRestart()) return;
  // A refused consent prompt keeps this instance, and with it any changes
  // the user gave up for the restart.
  if (!services_.runElevated || !services_.runElevated(window_)) return;
  // The elevated instance runs: this one ends at once, without the close
  // query's questions and without saving the options. The message loop
  // ends; the window goes with this object, outside the button's handling.
  PostQuitMessage(0);
}

void MainCommands::ExecuteOptions() {
  if (activeView_() != nullptr) editor_.ActiveTree()->FinishEditing();
  // The dialog edits options_ in place; nothing is applied here afterwards.
  TfrmOptions::createAndShowModal(window_, options_);
  // isAnimation has nothing to switch yet: the system's tree control offers
  // no expand animation of its own. The trees have re-split already, through
  // the exclusion list's change handlers.
}

void MainCommands::ExecuteAddVariable() {
  TETree* tree = editor_.ActiveTree();
  // Any in-place edit is ended before the dialog opens.
  tree->FinishEditing();
  std::u16string name;
  TRegDataType type = TRegDataType::rdString;
  if (TfrmAddVar::createAndShowModal(window_, *tree, name, type)) {
    tree->UndoableAddEmptyVariable(name, type, false);
  }
}

void MainCommands::ExecuteInsertDirectory() {
  TETree* tree = editor_.ActiveTree();
  TreeView* view = activeView_();
  std::wstring title = Text(u"Select directory");
  BROWSEINFOW browse{};
  browse.hwndOwner = window_;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
  // Keeps COM initialized on this thread until the method returns, around the folder browser.
  ComInit com;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return;
  // 32768 wide characters hold the longest extended-length path, and that count is passed to
  // SHGetPathFromIDListEx.
  std::vector<wchar_t> path(32768);
  const bool ok = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  // Freed whether or not the path was obtained.
  CoTaskMemFree(chosen);
  if (!ok) return;
  // The focus goes back to the tree's view before the element is set.
  if (view != nullptr) SetFocus(view->hwnd());
  tree->SetElement(platform::AsUtf16(path.data()));
}

void MainCommands::ExecuteInsertFile() {
  TETree* tree = editor_.ActiveTree();
  const FileDialogAnswer answer = AskFile(window_, FileDialogKind::Open, {}, {}, 0);
  // No path means the dialog was cancelled.
  if (!answer.path) return;
  tree->SetElement(*answer.path);
}

void MainCommands::ExecuteOpenFolder() {
  TETree* tree = editor_.ActiveTree();
  const TreeNode* focused = tree->GetFocusedNode();
  if (focused == nullptr) return;
  const std::u16string path = tree->GetElementEx(*focused);
  // Asking a share that does not answer, and starting the file manager on
  // it, may take long: a thread of its own does both, and nothing waits for
  // it.
  try {
    // The path is captured by value, so the thread keeps its own copy after this method returns.
    std::thread([path] {
      // The thread initializes COM for itself before ShellExecuteW and uninitializes it only when
      // that succeeded.
      const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
      const DWORD attributes = GetFileAttributesW(platform::ToWide(path).c_str());
      // A path whose attributes cannot be read counts as Missing, and ExplorerParameters is given
      // that kind.
      PathKind kind = PathKind::Missing;
      if (attributes != INVALID_FILE_ATTRIBUTES) {
        kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
      }
      ShellExecuteW(nullptr, L"open", L"explorer.exe", platform::ToWide(ExplorerParameters(path, kind)).c_str(),
                    nullptr, SW_SHOWNORMAL);
      if (SUCCEEDED(com)) CoUninitialize();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the folder is not opened, as when explorer is missing.
  }
}

void MainCommands::ShowDonationPage() {
  // Without a browser nothing happens; there is nothing to report.
  ShellExecuteW(window_, L"open", platform::ToWide(JoinAddress(kWebSite, u"/en/donation")).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

}  // namespace zelkora::ui
