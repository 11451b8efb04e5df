#pragma once
// TfrmCheckForUpdate, the window "Update check": the running and the
// server's version, the server version's history, and the download of its
// setup program with a progress bar. The setup program is started, elevated,
// only when its signature is trusted and is the product publisher's;
// otherwise it is deleted.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "kit/ModalDialog.h"
#include "base/Prompts.h"
#include "kit/GdiObjects.h"
#include "update/UpdateServer.h"

namespace zelkora::ui {

// What the window works with; the program passes the real system, tests
// their own server and doubles.
struct UpdateDownloadServices {
  UpdateServer server;
  // Whose signature the setup program must carry.
  Publisher publisher = BuildPublisher();
  IPrompts* prompts = nullptr;
  // The agent name the server sees.
  std::u16string agent = u"Zelkora";
  // Where the setup program is stored: Zelkora_setup.exe in the temporary
  // folder.
  std::u16string targetFile;
  // The main window's close query: true when the program may end.
  std::function<bool()> closeQuery;
  // Starts the verified setup program elevated, `owner` owning the consent
  // prompt; true when it started.
  std::function<bool(std::u16string_view file, HWND owner)> startInstaller;
  // Ends the program once the setup program runs.
  std::function<void()> terminate;
};

// Zelkora_setup.exe in the folder the system names for temporary files;
// empty when it names none.
std::u16string DefaultInstallerPath();

class TfrmCheckForUpdate final : public ModalDialog {
 public:
  enum ControlId : int {
    kCurrentId = 100,
    kLatestId,
    kLinkId,
    kHistoryId,
    kDownloadId,
    kProgressId,
    kCloseId,
  };

  // Another version was found: it can be downloaded.
  static INT_PTR createAndShowModal(HWND owner, const UpdateDownloadServices& services, std::u16string currentVersion,
                                    std::u16string internetVersion, std::u16string history, std::int32_t size);
  // Any other outcome: `status` stands where the server's version would.
  static INT_PTR createAndShowModal(HWND owner, const UpdateDownloadServices& services, std::u16string currentVersion,
                                    std::u16string status);

  ~TfrmCheckForUpdate() override;

 private:
  struct Transfer;

  TfrmCheckForUpdate(const UpdateDownloadServices& services, std::u16string current, std::u16string latest,
                     std::u16string history, std::int32_t size, bool canDownload);

  HWND OnInit() override;
  bool OnCommand(int id, int notification, HWND control) override;
  void OnCloseBox() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  void StartDownload();
  void OnProgress(std::int64_t total);
  void OnDownloadDone();
  // `refused`: the file came whole but its signer is not the publisher.
  void FailDownload(bool refused = false);
  void StopTransfer();
  void DrawProgress(const DRAWITEMSTRUCT& item) const;

  UpdateDownloadServices services_;
  std::u16string current_;
  std::u16string latest_;
  std::u16string history_;
  // The announced size of the setup program in bytes.
  std::int32_t size = 0;
  bool canDownload_;
  std::int64_t position_ = 0;
  std::shared_ptr<Transfer> transfer_;
  std::thread worker_;
  // "Close" stops a running download; the title bar's close box waits for
  // its end.
  bool aborting_ = false;
  bool closeWhenDone_ = false;
  // Download had the keyboard when it was pressed.
  bool downloadHadFocus_ = false;
  UniqueFont linkFont_;
  UniqueFont boldFont_;
  UniqueIcon webIcon_;
};

}  // namespace zelkora::ui
