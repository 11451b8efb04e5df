#include "platform/ResourceCatalogues.h"

#include <windows.h>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

constexpr std::u16string_view kPrefix = u"locale\\";
constexpr std::u16string_view kSuffix = u"\\LC_MESSAGES\\default.mo";

BOOL CALLBACK CollectCode(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR codes) {
  if (IS_INTRESOURCE(name)) return TRUE;
  const std::u16string_view text = AsUtf16(name);
  if (text.size() > kPrefix.size() + kSuffix.size() && SameCodeIgnoringCase(text.substr(0, kPrefix.size()), kPrefix) &&
      SameCodeIgnoringCase(text.substr(text.size() - kSuffix.size()), kSuffix)) {
    reinterpret_cast<std::vector<std::u16string>*>(codes)->emplace_back(
        text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size()));
  }
  return TRUE;
}

}  // namespace

std::vector<std::u16string> ResourceCatalogues::Codes() const {
  std::vector<std::u16string> codes;
  // A program without catalogues has no RCDATA at all: that fails, and leaves
  // the list empty, which is English.
  EnumResourceNamesW(nullptr, RT_RCDATA, CollectCode, reinterpret_cast<LONG_PTR>(&codes));
  return codes;
}

std::optional<std::string> ResourceCatalogues::Read(std::u16string_view code) const {
  const std::wstring name = ToWide(std::u16string(kPrefix) + std::u16string(code) + std::u16string(kSuffix));
  HRSRC resource = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
  if (resource == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  const DWORD size = SizeofResource(nullptr, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), size);
}

}  // namespace zelkora::platform
