#pragma once
// A fresh key under HKEY_CURRENT_USER\Software\ZelkoraTests for one test,
// deleted with everything in it when the test ends; and values stored in it
// byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegKey.h"

namespace zelkora::platform {

// A value as the registry stores it: name, type and bytes.
struct RawValue {
  std::wstring name;
  DWORD type;
  std::vector<BYTE> data;
};

inline std::vector<BYTE> Utf16(std::wstring_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return {bytes, bytes + text.size() * sizeof(wchar_t)};
}

// A string value's bytes with their terminator.
inline std::vector<BYTE> Text(std::wstring_view text) { return Utf16(std::wstring(text) + L'\0'); }

inline void StoreRawValues(HKEY key, const std::vector<RawValue>& values) {
  for (const RawValue& value : values) {
    ASSERT_EQ(RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())),
              ERROR_SUCCESS);
  }
}

class ScratchKeyTest : public ::testing::Test {
 protected:
  ScratchKeyTest() {
    static std::atomic<unsigned> counter{0};
    path_ = L"Software\\ZelkoraTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++counter);
  }
  void SetUp() override { ASSERT_EQ(key_.Create(HKEY_CURRENT_USER, path_, KEY_ALL_ACCESS), ERROR_SUCCESS); }
  void TearDown() override {
    key_.Close();
    EXPECT_EQ(DeleteRegKeyTree(HKEY_CURRENT_USER, path_), ERROR_SUCCESS);
  }

  const std::wstring& Path() const { return path_; }
  RegKey& Key() { return key_; }

 private:
  std::wstring path_;
  RegKey key_;
};

}  // namespace zelkora::platform
