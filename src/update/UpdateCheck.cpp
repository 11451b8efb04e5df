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

}  // namespace

TUpdateCheck::TUpdateCheck(UpdateCheckHost host, UpdateDownloadServices download)
    : host_(std::move(host)),
      download_(std::move(download)),
      job_([window = host_.window, message = host_.doneMessage] { PostMessageW(window, message, 0, 0); }) {}

std::u16string TUpdateCheck::RunningVersion() const {
  return VersionText(host_.major, host_.minor, host_.release, host_.build);
}

void TUpdateCheck::Start(bool isAutoUpdate) {
  isAutoUpdate_ = isAutoUpdate;
  isUpdateErrorShown_ = false;
  // An earlier check still under way is forgotten.
  job_.Cancel();
  host_.setStatus(kUpdateCheckingImage, N_(u"Checking for updates..."));
  const std::u16string address = JoinAddress(download_.server.base, UpdateRequestPath(host_.build, host_.id));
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

void TUpdateCheck::OnDone() {
  // A check since replaced or forgotten has no answer to take.
  std::optional<std::optional<std::string>> taken = job_.Take();
  if (!taken) return;
  const std::optional<std::string>& document = *taken;
  if (!document) {
    Fail();
    return;
  }
  const std::u16string running = RunningVersion();
  const UpdateAnswer answer = JudgeUpdateAnswer(*document, running);
  switch (answer.verdict) {
    case UpdateVerdict::Latest:
      host_.setStatus(kUpdateLatestImage, N_(u"You have the latest version of Zelkora!"));
      if (!isAutoUpdate_) {
        TfrmCheckForUpdate::createAndShowModal(host_.window, download_, running,
                                               _(u"You have the latest version of Zelkora!"));
      }
      return;
    case UpdateVerdict::Offer:
      host_.setStatus(-1, u"");
      TfrmCheckForUpdate::createAndShowModal(host_.window, download_, running, answer.version, answer.history,
                                             answer.size);
      return;
    case UpdateVerdict::Failed:
      Fail();
      return;
  }
}

void TUpdateCheck::Fail() {
  host_.setStatus(kUpdateFailedImage, N_(u"Can't retrieve version info"));
  // One check shows its error window once at most.
  if (isAutoUpdate_ || isUpdateErrorShown_) return;
  isUpdateErrorShown_ = true;
  TfrmCheckForUpdate::createAndShowModal(host_.window, download_, RunningVersion(),
                                         _(u"Can't retrieve version info"));
}

}  // namespace zelkora::ui
