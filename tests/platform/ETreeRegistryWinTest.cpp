// A scope loaded from and saved to the real registry: values of other types
// survive, renames leave nothing behind, the default value round-trips and a
// case-only rename is stored under its new spelling.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ScratchKey.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "platform/FileSystemWin.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

class ETreeRegistryWin : public ScratchKeyTest {
 protected:
  std::u16string KeyPath() const {
    std::u16string path(1, u'\\');
    return path.append(ToUtf16(Path()));
  }

  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, Path().c_str(), name, type, data, size), ERROR_SUCCESS);
  }
  void SetText(const wchar_t* name, std::wstring_view text, DWORD type = REG_SZ) {
    SetRaw(name, type, text.data(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  std::vector<BYTE> GetRaw(const wchar_t* name, DWORD& type) {
    DWORD size = 0;
    type = REG_NONE;
    if (RegGetValueW(HKEY_CURRENT_USER, Path().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return {};
    }
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, Path().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                           &size),
              ERROR_SUCCESS);
    data.resize(size);
    return data;
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    EXPECT_EQ(Key().ValueNames(names), ERROR_SUCCESS);
    return names;
  }

  WinRegistry registry_;
  WinFileSystem fileSystem_;
  testing::ScriptedPrompts prompts_;
};

TEST_F(ETreeRegistryWin, SaveRoundTripsStringsAndLeavesOtherTypes) {
  const wchar_t multi[] = L"a\0b\0";
  const DWORD number = 42;
  const BYTE blob[] = {1, 2, 3};
  SetRaw(L"MULTI", REG_MULTI_SZ, multi, sizeof(multi));
  SetRaw(L"NUMBER", REG_DWORD, &number, sizeof(number));
  SetRaw(L"BLOB", REG_BINARY, blob, sizeof(blob));
  SetText(L"", L"default");
  SetText(L"FOO", L"foo");
  SetText(L"Path", L"C:\\a;%SystemRoot%", REG_EXPAND_SZ);
  SetText(L"GONE", L"x");

  TETree tree({registry_, fileSystem_, prompts_}, nullptr);
  tree.LoadFromRegistry(RegRoot::CurrentUser, KeyPath());
  ASSERT_EQ(tree.Variables().size(), 4u);
  tree.AcceptEdit(*tree.FindVariable(u"FOO"), u"BAR");
  tree.AcceptEdit(*tree.FindVariable(u"Path"), u"PATH");
  tree.ActivateNode(tree.FindVariable(u"GONE")->Children()[0].get());
  tree.DeleteSelectedNodes();
  tree.AddVariable(u"RO", u"r", TRegDataType::rdString, true);
  tree.SaveToRegistry();

  DWORD type = 0;
  EXPECT_EQ(GetRaw(L"MULTI", type), std::vector<BYTE>(reinterpret_cast<const BYTE*>(multi),
                                                       reinterpret_cast<const BYTE*>(multi) + sizeof(multi)));
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_EQ(GetRaw(L"NUMBER", type).size(), 4u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(GetRaw(L"BLOB", type), std::vector<BYTE>(blob, blob + 3));

  std::vector<std::wstring> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"BAR", L"BLOB", L"GONE", L"MULTI", L"NUMBER", L"PATH"}));
  EXPECT_EQ(GetRaw(L"GONE", type).size(), sizeof(wchar_t));  // an empty string with its NUL
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(GetRaw(L"PATH", type).size(), sizeof(L"C:\\a;%SystemRoot%"));
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));

  TETree reloaded({registry_, fileSystem_, prompts_}, nullptr);
  reloaded.LoadFromRegistry(RegRoot::CurrentUser, KeyPath());
  std::u16string dump;
  for (const auto& variable : reloaded.Variables()) dump += reloaded.GetNodeAsText(*variable) + u"|";
  EXPECT_EQ(dump, u"=default|BAR=foo|GONE=|PATH=C:\\a;%SystemRoot%|");
}

// Data the tree cannot show as stored stays byte for byte when another
// variable is saved, and names the locale may call equal stay apart.
TEST_F(ETreeRegistryWin, ASaveTouchesOnlyWhatChanged) {
  const struct {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  } cases[] = {
      {L"EMBEDDED_NUL", REG_SZ, {'a', 0, 0, 0, 'c', 0, 0, 0}},
      {L"ODD_LENGTH", REG_SZ, {'a', 0, 0, 0, 'x'}},
      {L"EMPTY_DATA", REG_EXPAND_SZ, {}},
      {L"NO_NUL", REG_SZ, {'a', 0, 'b', 0}},
  };
  // What the system stored (Wine, unlike Windows, may add a terminator).
  std::vector<std::vector<BYTE>> stored;
  for (const auto& c : cases) {
    SetRaw(c.name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    DWORD type = 0;
    stored.push_back(GetRaw(c.name, type));
  }
  SetText(L"STRASSE", L"upper");
  SetText(L"stra\u00DFe", L"lower");
  SetText(L"windir", L"C:\\Windows");

  TETree tree({registry_, fileSystem_, prompts_}, nullptr);
  tree.LoadFromRegistry(RegRoot::CurrentUser, KeyPath());
  ASSERT_EQ(tree.Variables().size(), 7u);
  tree.ActivateNode(tree.FindVariable(u"stra\u00DFe"));
  tree.DeleteSelectedNodes();
  tree.AcceptEdit(*tree.FindVariable(u"windir"), u"WINDIR");
  ASSERT_TRUE(tree.SaveToRegistry());

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    DWORD type = 0;
    EXPECT_EQ(GetRaw(cases[i].name, type), stored[i]);
    EXPECT_EQ(type, cases[i].type);
  }
  std::vector<std::wstring> names = Names();
  EXPECT_NE(std::find(names.begin(), names.end(), L"STRASSE"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), L"stra\u00DFe"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), L"WINDIR"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), L"windir"), names.end());
}

TEST_F(ETreeRegistryWin, AMissingKeyLoadsEmptyAndRefusesToSave) {
  TETree tree({registry_, fileSystem_, prompts_}, nullptr);
  tree.LoadFromRegistry(RegRoot::CurrentUser, KeyPath() + u"\\missing");
  EXPECT_TRUE(tree.Variables().empty());
  tree.AddVariable(u"X", u"y", TRegDataType::rdString, false);
  EXPECT_THROW(tree.SaveToRegistry(), TreeSaveError);
}

}  // namespace
}  // namespace zelkora::platform
