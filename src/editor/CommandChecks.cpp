/*
 * Maps each of the five "show" commands to its ViewState flag, and any other id to false.
 */
#include "editor/CommandChecks.h"

namespace zelkora {

bool IsCommandChecked(CommandId id, const ViewState& view) {
  switch (id) {
    case CommandId::ViewShowInformation: return view.showInformation;
    case CommandId::ViewShowReadOnly: return view.showReadOnly;
    case CommandId::ViewShowMain: return view.mainBandVisible;
    case CommandId::ViewShowInterface: return view.interfaceBandVisible;
    case CommandId::ViewShowUser: return view.userBandVisible;
    default: return false;
  }
}

}  // namespace zelkora
