#include "platform/UpdatePolicy.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace zelkora::platform {
namespace {

struct PolicyValue {
  const wchar_t* key;
  DWORD type;
  DWORD data;
};

// Each case sets one value in the machine's hive of the test prefix and
// takes it away again.
TEST(UpdatePolicy, AValueOtherThanZeroInEitherKeyTurnsTheCheckAtStartOff) {
  struct Case {
    PolicyValue value;
    bool allowed;
  };
  const Case cases[] = {
      {{L"Software\\Policies\\Zelkora", REG_DWORD, 1}, false},
      {{L"Software\\Zelkora", REG_DWORD, 1}, false},
      {{L"Software\\Policies\\Zelkora", REG_DWORD, 0}, true},
      {{L"Software\\Policies\\Zelkora", REG_SZ, 1}, true},
  };
  ASSERT_TRUE(UpdateCheckAtStartAllowed()) << "no value set yet";
  for (const Case& c : cases) {
    const DWORD data = c.value.data;
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, c.value.key, L"DisableUpdateCheck", c.value.type, &data,
                              sizeof(data)),
              ERROR_SUCCESS);
    const bool allowed = UpdateCheckAtStartAllowed();
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, c.value.key, L"DisableUpdateCheck");
    EXPECT_EQ(allowed, c.allowed) << c.value.type << " " << data;
  }
}

}  // namespace
}  // namespace zelkora::platform
