#pragma once
// A fresh key under HKEY_CURRENT_USER\Software\ZelkoraTests for one test,
// deleted with everything in it when the test ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/RegKey.h"

namespace zelkora::platform {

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
