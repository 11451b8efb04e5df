#include "update/FormCheckForUpdate.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "i18n/Translate.h"
#include "platform/FileDownload.h"
#include "platform/Signature.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"
#include "kit/Hints.h"
#include "kit/WindowText.h"
#include "update/UpdateAddress.h"
#include "update/UpdateCheckRules.h"

namespace zelkora::ui {
namespace {

constexpr int kClientWidth = 448;
constexpr int kClientHeight = 255;
constexpr UINT kProgressMessage = WM_APP + 1;
constexpr UINT kDoneMessage = WM_APP + 2;
constexpr std::u16string_view kInstallerPath = u"/download/Zelkora_setup.exe";
constexpr std::u16string_view kInstallerName = u"Zelkora_setup.exe";
constexpr COLORREF kLinkText = RGB(0, 0, 255);

UniqueFont Variant(HFONT base, bool underline) {
  LOGFONTW font{};
  if (GetObjectW(base, sizeof(font), &font) == 0) return nullptr;
  font.lfWeight = FW_BOLD;
  font.lfUnderline = underline ? TRUE : FALSE;
  return UniqueFont(CreateFontIndirectW(&font));
}

// Bold text is wider than the dialog's font measured: the link gets the room
// its own font needs.
void FitToText(HWND control, HFONT font) {
  HDC dc = GetDC(control);
  if (dc == nullptr) return;
  const std::wstring text = [control] {
    std::wstring buffer(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    buffer.resize(static_cast<std::size_t>(GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()))));
    return buffer;
  }();
  SIZE extent{};
  {
    const SelectScope select(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  }
  ReleaseDC(control, dc);
  RECT box{};
  GetClientRect(control, &box);
  SetWindowPos(control, nullptr, 0, 0, std::max<LONG>(box.right, extent.cx + 1), std::max<LONG>(box.bottom, extent.cy),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Shared by the window and the thread that downloads.
struct TfrmCheckForUpdate::Transfer {
  std::atomic<bool> cancel{false};
  platform::DownloadResult result = platform::DownloadResult::Failed;
  bool trusted = false;
  // Keeps writers away from the verified file until it has been started.
  platform::FileHandle lock;
};

std::u16string DefaultInstallerPath() {
  std::vector<wchar_t> folder(MAX_PATH + 1);
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return {};
  std::u16string path = platform::AsUtf16(folder.data());
  if (!path.ends_with(u'\\')) path += u'\\';
  return path + std::u16string(kInstallerName);
}

INT_PTR TfrmCheckForUpdate::createAndShowModal(HWND owner, const UpdateDownloadServices& services,
                                               std::u16string currentVersion, std::u16string internetVersion,
                                               std::u16string history, std::int32_t size) {
  TfrmCheckForUpdate window(services, std::move(currentVersion), std::move(internetVersion), std::move(history), size,
                            true);
  return window.ShowModal(owner);
}

INT_PTR TfrmCheckForUpdate::createAndShowModal(HWND owner, const UpdateDownloadServices& services,
                                               std::u16string currentVersion, std::u16string status) {
  TfrmCheckForUpdate window(services, std::move(currentVersion), std::move(status), {}, 0, false);
  return window.ShowModal(owner);
}

TfrmCheckForUpdate::TfrmCheckForUpdate(const UpdateDownloadServices& services, std::u16string current,
                                       std::u16string latest, std::u16string history, std::int32_t size,
                                       bool canDownload)
    : ModalDialog(platform::ToWide(_(u"Update check")), kClientWidth, kClientHeight),
      services_(services),
      current_(std::move(current)),
      latest_(std::move(latest)),
      history_(std::move(history)),
      size(size),
      canDownload_(canDownload) {}

TfrmCheckForUpdate::~TfrmCheckForUpdate() { StopTransfer(); }

void TfrmCheckForUpdate::StopTransfer() {
  if (!worker_.joinable()) return;
  transfer_->cancel = true;
  worker_.join();
}

HWND TfrmCheckForUpdate::OnInit() {
  linkFont_ = Variant(font(), true);
  boldFont_ = Variant(font(), false);
  AddControl(L"BUTTON", L"", BS_GROUPBOX, 8, 8, 432, 209, -1);
  AddControl(L"STATIC", Text(u"Current version:"), SS_LEFT | SS_NOPREFIX, 16, 16, 95, 13, -1);
  AddControl(L"STATIC", Text(u"Latest version:"), SS_LEFT | SS_NOPREFIX, 16, 35, 95, 13, -1);
  AddControl(L"STATIC", platform::ToWide(current_), SS_LEFT | SS_NOPREFIX, 117, 16, 120, 13, kCurrentId);
  AddControl(L"STATIC", platform::ToWide(latest_), SS_LEFT | SS_NOPREFIX, 117, 35, 296, 13, kLatestId);
  HWND icon = AddControl(L"STATIC", L"", SS_ICON | SS_REALSIZEIMAGE | SS_CENTERIMAGE, 252, 16, 16, 16, -1);
  webIcon_.reset(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"_ICO_STATUS_UPDATECHECK", IMAGE_ICON, Scale(16), Scale(16), 0)));
  if (icon != nullptr && webIcon_) SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(webIcon_.get()), 0);
  HWND link = AddControl(L"STATIC", platform::ToWide(kWebSite), SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 274, 16, 139, 13,
                         kLinkId);
  if (link != nullptr && linkFont_) {
    SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);
    FitToText(link, linkFont_.get());
  }
  if (HWND hints = CreateControlHints(hwnd()); hints != nullptr && link != nullptr) {
    AddControlHint(hints, link, Text(u"Go to the site"));
  }
  AddControl(L"EDIT", platform::ToWide(history_), ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, 16, 54,
             397, 107, kHistoryId, WS_EX_CLIENTEDGE);
  // TRANSLATORS: dialog: Update check
  HWND download = AddControl(L"BUTTON", Text(u"&Download"), WS_TABSTOP | BS_PUSHBUTTON, 16, 167, 95, 25, kDownloadId);
  EnableWindow(download, canDownload_ ? TRUE : FALSE);
  AddControl(L"STATIC", L"0%", SS_OWNERDRAW, 117, 171, 296, 17, kProgressId);
  HWND close = AddControl(L"BUTTON", Text(u"Close"), WS_TABSTOP | BS_PUSHBUTTON, 345, 223, 95, 25, kCloseId);
  return canDownload_ ? download : close;
}

bool TfrmCheckForUpdate::OnCommand(int id, int notification, HWND) {
  switch (id) {
    case kDownloadId:
      if (notification != BN_CLICKED) return false;
      StartDownload();
      return true;
    case IDOK: {
      // Return presses the focused button, as Space does.
      const HWND focus = GetFocus();
      if (focus == nullptr || GetParent(focus) != hwnd() || !IsWindowEnabled(focus)) return true;
      const int focusId = GetDlgCtrlID(focus);
      if (focusId == kDownloadId || focusId == kCloseId) return OnCommand(focusId, BN_CLICKED, focus);
      return true;
    }
    case kCloseId:
    case IDCANCEL:
      if (notification != BN_CLICKED) return false;
      // Stops a running download at its next block; the window closes once
      // the transfer has ended.
      if (worker_.joinable()) {
        aborting_ = true;
        transfer_->cancel = true;
      } else {
        EndModal(IDABORT);
      }
      return true;
    case kLinkId:
      if (notification != STN_CLICKED) return false;
      // Without a browser the click does nothing; the window stays either way.
      ShellExecuteW(hwnd(), L"open", platform::ToWide(JoinAddress(kWebSite, u"/en/history")).c_str(), nullptr,
                    nullptr, SW_SHOWNORMAL);
      return true;
    default:
      return false;
  }
}

void TfrmCheckForUpdate::OnCloseBox() {
  if (worker_.joinable()) {
    closeWhenDone_ = true;
    return;
  }
  EndModal(IDCANCEL);
}

bool TfrmCheckForUpdate::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case kProgressMessage:
      OnProgress(static_cast<std::int64_t>(wParam));
      return true;
    case kDoneMessage:
      OnDownloadDone();
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID != kProgressId) return false;
      DrawProgress(item);
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC: {
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != kLinkId) return false;
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kLinkText);
      SetBkMode(dc, TRANSPARENT);
      result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    case WM_SETCURSOR:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) != kLinkId) return false;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

void TfrmCheckForUpdate::StartDownload() {
  if (worker_.joinable()) return;
  const HWND download = GetDlgItem(hwnd(), kDownloadId);
  // A disabled control keeps no keyboard: the focus waits on Close meanwhile
  // and comes back once Download is enabled again.
  downloadHadFocus_ = GetFocus() == download;
  if (downloadHadFocus_) SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd(), kCloseId)), TRUE);
  EnableWindow(download, FALSE);
  OnProgress(0);
  const std::u16string address = JoinAddress(services_.server.base, kInstallerPath);
  if (size <= 0 || services_.targetFile.empty() || !IsPermittedUpdateAddress(address, services_.server.loopbackHttp)) {
    FailDownload();
    return;
  }
  transfer_ = std::make_shared<Transfer>();
  const HWND window = hwnd();
  try {
    worker_ = std::thread([transfer = transfer_, window, address, file = services_.targetFile,
                           agent = services_.agent, timeout = services_.server.timeout, expected = size,
                           publisher = services_.publisher] {
      transfer->result = platform::DownloadFile(agent, address, file, expected, timeout, [&](std::int64_t total) {
        PostMessageW(window, kProgressMessage, static_cast<WPARAM>(total), 0);
        return !transfer->cancel;
      });
      if (transfer->result == platform::DownloadResult::Complete) {
        const std::wstring path = platform::ToWide(file);
        transfer->lock = platform::FileHandle(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (transfer->lock.Valid()) {
          const std::optional<Signer> signer = platform::TrustedSigner(transfer->lock.Get(), file);
          transfer->trusted = signer && IsPublisher(*signer, publisher);
        }
        if (!transfer->trusted) {
          // Nobody starts, or keeps, a program of unknown or foreign origin.
          transfer->lock.Close();
          DeleteFileW(path.c_str());
        }
      }
      PostMessageW(window, kDoneMessage, 0, 0);
    });
  } catch (const std::system_error&) {
    FailDownload();
  }
}

void TfrmCheckForUpdate::OnProgress(std::int64_t total) {
  position_ = total;
  HWND progress = GetDlgItem(hwnd(), kProgressId);
  const std::int64_t percent = size > 0 ? std::clamp<std::int64_t>(total * 100 / size, 0, 100) : 0;
  SetWindowTextW(progress, (std::to_wstring(percent) + L"%").c_str());
  RedrawWindow(progress, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TfrmCheckForUpdate::OnDownloadDone() {
  if (!worker_.joinable()) return;
  worker_.join();
  Transfer& transfer = *transfer_;
  const std::wstring file = platform::ToWide(services_.targetFile);
  if (aborting_) {
    // "Close" wins over a transfer that ended meanwhile.
    transfer.lock.Close();
    DeleteFileW(file.c_str());
    EndModal(IDABORT);
    return;
  }
  if (transfer.result != platform::DownloadResult::Complete || !transfer.trusted) {
    FailDownload(transfer.result == platform::DownloadResult::Complete);
    if (closeWhenDone_) EndModal(IDCANCEL);
    return;
  }
  if (services_.closeQuery && services_.closeQuery()) {
    const bool started = services_.startInstaller && services_.startInstaller(services_.targetFile, hwnd());
    transfer.lock.Close();
    if (started && services_.terminate) services_.terminate();
  }
  transfer.lock.Close();
  EndModal(IDOK);
}

void TfrmCheckForUpdate::FailDownload(bool refused) {
  if (services_.prompts != nullptr) {
    // A network fault may pass if tried again; a foreign signer will not.
    services_.prompts->ShowMessage(
        refused ? _(u"The downloaded setup program is not signed by Zelkora's publisher; it was deleted and not started")
                : _(u"Error downloading new version"),
        MessageKind::Error);
  }
  const HWND download = GetDlgItem(hwnd(), kDownloadId);
  EnableWindow(download, TRUE);
  if (downloadHadFocus_) SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(download), TRUE);
  downloadHadFocus_ = false;
}

void TfrmCheckForUpdate::DrawProgress(const DRAWITEMSTRUCT& item) const {
  RECT box = item.rcItem;
  const HDC dc = item.hDC;
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT filled = box;
  InflateRect(&filled, -1, -1);
  const int inner = filled.right - filled.left;
  const int done = size > 0 ? static_cast<int>(std::clamp<std::int64_t>(position_, 0, size) * inner / size) : 0;
  filled.right = filled.left + done;
  FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
  wchar_t caption[16]{};
  GetWindowTextW(item.hwndItem, caption, 16);
  const SelectScope selectFont(dc, boldFont_ ? boldFont_.get() : font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, caption, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace zelkora::ui
