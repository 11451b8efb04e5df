#include "update/UpdateCheck.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

struct TUpdateCheck::Pending {
  std::mutex mutex;
  // Null once nobody waits for the answer.
  HWND window = nullptr;
  UINT message = 0;
  std::optional<std::string> document;
};

TUpdateCheck::TUpdateCheck(UpdateCheckHost host, UpdateDownloadServices download)
    : host_(std::move(host)), download_(std::move(download)) {}

TUpdateCheck::~TUpdateCheck() {
  if (!pending_) return;
  const std::lock_guard lock(pending_->mutex);
  pending_->window = nullptr;
}

std::u16string TUpdateCheck::RunningVersion() const {
  return VersionText(host_.major, host_.minor, host_.release, host_.build);
}

void TUpdateCheck::Start(bool isAutoUpdate) {
  isAutoUpdate_ = isAutoUpdate;
  isUpdateErrorShown_ = false;
  // An earlier check still under way is forgotten.
  if (pending_) {
    const std::lock_guard lock(pending_->mutex);
    pending_->window = nullptr;
  }
  pending_.reset();
  host_.setStatus(kUpdateCheckingImage, N_(u"Checking for updates..."));
  const std::u16string address = JoinAddress(download_.server.base, UpdateRequestPath(host_.build, host_.id));
  if (!IsPermittedUpdateAddress(address, download_.server.loopbackHttp)) {
    Fail();
    return;
  }
  auto pending = std::make_shared<Pending>();
  pending->window = host_.window;
  pending->message = host_.doneMessage;
  const WPARAM ticket = ++ticket_;
  try {
    std::thread([pending, address, agent = download_.agent, timeout = download_.server.timeout, ticket] {
      std::optional<std::string> document;
      try {
        document = platform::FetchText(agent, address, kDocumentLimit, timeout);
      } catch (const std::exception&) {
        // No answer, a refused one or one too long: the check failed.
      }
      const std::lock_guard lock(pending->mutex);
      pending->document = std::move(document);
      if (pending->window != nullptr) PostMessageW(pending->window, pending->message, ticket, 0);
    }).detach();
  } catch (const std::system_error&) {
    Fail();
    return;
  }
  pending_ = std::move(pending);
}

void TUpdateCheck::OnDone(WPARAM ticket) {
  if (ticket != ticket_ || !pending_) return;
  std::optional<std::string> document;
  {
    const std::lock_guard lock(pending_->mutex);
    document = std::move(pending_->document);
  }
  pending_.reset();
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
