#include "kit/Dpi.h"

namespace zelkora::kit {

UINT DpiOf(HWND window) {
  const UINT dpi = window != nullptr ? GetDpiForWindow(window) : GetDpiForSystem();
  return dpi != 0 ? dpi : kDesignDpi;
}

UniqueFont CreateInterfaceFont(UINT dpi, bool bold) {
  constexpr int kPointSize = 8;
  LOGFONTW font{};
  font.lfHeight = -MulDiv(kPointSize, static_cast<int>(dpi), 72);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
  if (HFONT tahoma = CreateFontIndirectW(&font)) return UniqueFont(tahoma);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace zelkora::kit
