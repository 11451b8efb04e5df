#pragma once
// The language and skin lists of the toolbar: what they offer, the choice
// the user makes in them, and what a choice changes: the catalogue in
// force, the skin's colours and the mirrored layout of right-to-left
// languages.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "i18n/LanguageSelection.h"
#include "kit/ControlHook.h"
#include "kit/ChildRouter.h"
#include "settings/Options.h"
#include "ui/MainToolbar.h"
#include "ui/StatusBar.h"
#include "ui/ToolRow.h"
#include "ui/TreeView.h"

namespace zelkora::ui {

struct InterfaceChooserParts {
  HWND window;
  int languageListId;
  int skinListId;
  MainToolbar& toolbar;
  StatusBar& statusBar;
  const TOptions& options;
  // Made after the chooser; null until then.
  const std::unique_ptr<Editor>& editor;
  const std::unique_ptr<TreeView>& systemView;
  const std::unique_ptr<TreeView>& userView;
  // Unset: those embedded in the program.
  const CatalogueSource* catalogues;
  // Every text of the window again, in the language now in force.
  std::function<void()> retranslate;
};

class InterfaceChooser {
 public:
  explicit InterfaceChooser(InterfaceChooserParts parts);

  // The lists' labels, with their mnemonics.
  static std::vector<std::wstring> Labels();

  // The catalogue and skin the options name are in force before any text
  // is made.
  void SelectStoredLanguage();
  // The two lists as the toolbar makes them.
  std::vector<ToolRow::List> Lists() const;
  // Once the toolbar made the lists: Return in a closed list chooses, and
  // the lists' notifications come here.
  void Attach(ChildRouter& children);

  HWND LanguageList() const;
  HWND SkinList() const;
  // The names the lists show, as the options keep them.
  // The English name of the language chosen, as the options store it.
  std::u16string LanguageName() const;
  std::u16string SkinName() const { return ListText(parts_.skinListId); }

  void ApplySkin();
  // The direction of the language in force, for the whole window or for a
  // `part` of it made later.
  void ApplyLayoutDirection(HWND part = nullptr);

 private:
  std::u16string ListText(int id) const;
  // A choice is made when the list closes or takes Return, not at each step
  // through a closed list; choosing what is in force already does nothing.
  void OnChoice(int id);
  void OnLanguageSelected();
  void OnSkinSelected();

  InterfaceChooserParts parts_;
  std::unique_ptr<CatalogueSource> embeddedCatalogues_;
  // The language list's and the skin list's.
  ControlHook hooks_[2];
};

}  // namespace zelkora::ui
