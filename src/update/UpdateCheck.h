#pragma once
// UpdateCheck: asks the update server whether another version exists. The
// document is fetched on a thread of its own; its completion arrives as a
// message to the main window, which hands it back through OnDone. The
// outcome goes to the status bar and, for a check on demand or a found
// version, into the window "Update check".
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/LatestJob.h"
#include "update/FormCheckForUpdate.h"
#include "update/UpdateOutcome.h"

namespace zelkora::ui {

// The status bar's images of the update check.
constexpr int kUpdateCheckingImage = 5;
constexpr int kUpdateLatestImage = 6;
constexpr int kUpdateFailedImage = 7;

struct UpdateCheckHost {
  HWND window = nullptr;
  // Posted to `window` when the document has come, or could not.
  UINT doneMessage = 0;
  // The running version.
  std::uint16_t major = 0, minor = 0, release = 0, build = 0;
  // Status field 4: an image (-1 for none) and an untranslated text.
  std::function<void(int image, std::u16string_view english)> setStatus;
};

class UpdateCheck {
 public:
  // The server is the download's.
  UpdateCheck(UpdateCheckHost host, UpdateDownloadServices download);
  // A document still on its way finds nobody to tell.
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // StartUpdateCheck: an automatic check is silent unless it finds another
  // version.
  void Start(bool isAutoUpdate);
  // The document of the latest check has arrived, or could not.
  void OnDone();

 private:
  void Fail();
  // The status bar's field, then the window the outcome asks for; `offer`
  // fills the window of an offered version.
  void Show(const UpdateShowing& showing, const UpdateAnswer* offer = nullptr);
  std::u16string RunningVersion() const;

  UpdateCheckHost host_;
  UpdateDownloadServices download_;
  LatestJob<std::optional<std::string>> job_;
  UpdateOutcomes outcomes_;
};

}  // namespace zelkora::ui
