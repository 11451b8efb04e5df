#pragma once
// The pictures of the main window's controls, loaded at the window's size.
#include <windows.h>

#include "kit/ImageLists.h"

namespace zelkora::ui {

struct MainImages {
  void Load(UINT dpi);

  ImageList toolbar;
  ImageList header;
  ImageList status;
  ImageList tab;
  ImageList tree;
  // The trees' pictures and the duplicate mark, for the Legend.
  ImageList information;
};

}  // namespace zelkora::ui
