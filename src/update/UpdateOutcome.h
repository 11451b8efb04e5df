#pragma once
// How an update check shows itself: the status bar's image and text while it
// runs and when it ends, and which window, if any, opens for its outcome.
// One object per program; each check starts it anew.
#include "update/UpdateCheckRules.h"

namespace zelkora {

enum class UpdateStatusImage { None, Checking, Latest, Failed };
enum class UpdateDialog { None, Message, Offer };

struct UpdateShowing {
  UpdateStatusImage image = UpdateStatusImage::None;
  // English, translated where shown; empty clears the field.
  const char16_t* status = u"";
  UpdateDialog dialog = UpdateDialog::None;
  // English, for UpdateDialog::Message.
  const char16_t* message = u"";
};

class UpdateOutcomes {
 public:
  // A check begins; `onDemand` when the user asked for it, not the
  // automatic one at start. Forgets what the last check showed.
  UpdateShowing Start(bool onDemand);
  // The check's outcome. An automatic check opens a window only for an
  // offer; a failure opens its window once per check at most. Never fails.
  UpdateShowing Of(UpdateVerdict verdict);

 private:
  bool onDemand_ = false;
  bool errorShown_ = false;
};

}  // namespace zelkora
