#include "update/UpdateOutcome.h"

#include "i18n/Translate.h"

namespace zelkora {

UpdateShowing UpdateOutcomes::Start(bool onDemand) {
  onDemand_ = onDemand;
  errorShown_ = false;
  return {UpdateStatusImage::Checking, N_(u"Checking for updates..."), UpdateDialog::None, u""};
}

UpdateShowing UpdateOutcomes::Of(UpdateVerdict verdict) {
  switch (verdict) {
    case UpdateVerdict::Latest: {
      const char16_t* latest = N_(u"You have the latest version of Zelkora!");
      return {UpdateStatusImage::Latest, latest, onDemand_ ? UpdateDialog::Message : UpdateDialog::None, latest};
    }
    case UpdateVerdict::Offer:
      return {UpdateStatusImage::None, u"", UpdateDialog::Offer, u""};
    case UpdateVerdict::Failed:
      break;
  }
  const char16_t* failed = N_(u"Can't retrieve version info");
  const bool showDialog = onDemand_ && !errorShown_;
  if (showDialog) errorShown_ = true;
  return {UpdateStatusImage::Failed, failed, showDialog ? UpdateDialog::Message : UpdateDialog::None, failed};
}

}  // namespace zelkora
