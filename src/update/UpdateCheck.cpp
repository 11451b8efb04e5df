#include "update/UpdateCheck.h"

#include <optional>
#include <utility>

#include "platform/Internet.h"
#include "i18n/Translate.h"
#include "update/UpdateAddress.h"
#include "update/UpdateCheckRules.h"

namespace zelkora::ui {
namespace {

// The document is a few lines; anything bigger is not our server's answer.
constexpr std::size_t kDocumentLimit = 64 * 1024;

int ImageOf(UpdateStatusImage image) {
  switch (image) {
    case UpdateStatusImage::Checking: return kUpdateCheckingImage;
    case UpdateStatusImage::Latest: return kUpdateLatestImage;
    case UpdateStatusImage::Failed: return kUpdateFailedImage;
    case UpdateStatusImage::None: break;
  }
  return -1;
}

}  // namespace

UpdateCheck::UpdateCheck(UpdateCheckHost host, UpdateDownloadServices download)
    : host_(std::move(host)),
      download_(std::move(download)),
      job_([window = host_.window, message = host_.doneMessage] { PostMessageW(window, message, 0, 0); }) {}

std::u16string UpdateCheck::RunningVersion() const {
  return VersionText(host_.major, host_.minor, host_.release, host_.build);
}

void UpdateCheck::Start(bool isAutoUpdate) {
  // An earlier check still under way is forgotten.
  job_.Cancel();
  Show(outcomes_.Start(!isAutoUpdate));
  const std::u16string address = JoinAddress(download_.server.base, UpdateRequestPath(host_.build));
  if (!IsPermittedUpdateAddress(address, download_.server.loopbackHttp)) {
    Fail();
    return;
  }
  const bool started = job_.Start([address, agent = download_.agent, timeout = download_.server.timeout](
                                      std::stop_token) -> std::optional<std::string> {
    // No answer, a refused one or one too long (an exception): the check failed.
    return platform::FetchText(agent, address, kDocumentLimit, timeout);
  });
  if (!started) Fail();
}

void UpdateCheck::OnDone() {
  // A check since replaced or forgotten has no answer to take.
  std::optional<std::optional<std::string>> taken = job_.Take();
  if (!taken) return;
  const std::optional<std::string>& document = *taken;
  if (!document) {
    Fail();
    return;
  }
  const UpdateAnswer answer = JudgeUpdateAnswer(*document, RunningVersion());
  Show(outcomes_.Of(answer.verdict), &answer);
}

void UpdateCheck::Fail() { Show(outcomes_.Of(UpdateVerdict::Failed)); }

void UpdateCheck::Show(const UpdateShowing& showing, const UpdateAnswer* offer) {
  host_.setStatus(ImageOf(showing.image), showing.status);
  switch (showing.dialog) {
    case UpdateDialog::None:
      return;
    case UpdateDialog::Message:
      TfrmCheckForUpdate::createAndShowModal(host_.window, download_, RunningVersion(), _(showing.message));
      return;
    case UpdateDialog::Offer:
      if (offer == nullptr) return;
      TfrmCheckForUpdate::createAndShowModal(host_.window, download_, RunningVersion(), offer->version,
                                             offer->history, offer->size);
      return;
  }
}

}  // namespace zelkora::ui
