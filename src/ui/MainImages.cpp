#include "ui/MainImages.h"

#include <commctrl.h>

#include "ui/DuplicateMark.h"

namespace zelkora::ui {

void MainImages::Load(UINT dpi) {
  const int iconSize = IconSize(dpi);
  toolbar = LoadToolbarIcons(iconSize);
  header = LoadHeaderIcons(iconSize);
  status = LoadStatusBarIcons(iconSize);
  tab = LoadTabIcons(iconSize);
  tree = LoadTreeIcons(iconSize);
  // The same five pictures as the trees, without what the trees add:
  // copied, which is quicker than loading them again.
  information = ImageList(ImageList_Duplicate(tree.get()));
  if (!information) information = LoadTreeIcons(iconSize);
  // The Legend explains the duplicate mark with the trees' own picture.
  AppendDrawnImage(information.get(), &DrawDuplicateMark);
}

}  // namespace zelkora::ui
