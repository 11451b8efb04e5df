/*
 * Drives the options object end to end against real INI files in the temporary folder and against
 * a registry key. CreateOptions reports portable mode for a writable file, isCD for a read-only
 * one, and registry mode when there is no file. Each test then runs Load, changes fields or the
 * exclusion list, runs Save, and inspects the result through WinIniFile, the raw file bytes or
 * RegKey. TempIni gives each INI test its own file with chosen starting bytes and deletes it
 * afterwards. The INI tests cover encoding, exclusion names, repeated sections, damaged input, and
 * the difference between empty and missing texts, and OptionsRegistryTest repeats the defaults and
 * value-type checks for the registry store.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ScratchKey.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "platform/IniFileWin.h"
#include "platform/OptionsWin.h"
#include "settings/RegistryOptionsStore.h"

namespace zelkora::platform {
namespace {

// One toolbar record. It is enough for Save to write the Toolbars_tbMain section with Visible=1
// and Rev=2000 in the INI tests, and the tbMain subkey in the registry test.
std::vector<ToolbarRecord> Toolbars() { return {{u"tbMain", true, u"tbxDockToolbar", 0, 0}}; }

// Converts UTF-16 to UTF-8 only to show a failing name in test output. The buffer allows four
// bytes per code unit, which covers the worst case: a lone unit needs at most three bytes, and a
// surrogate pair (two units) needs four. WideCharToMultiByte returns 0 on failure, which leaves
// the result empty.
std::string Utf8Of(std::u16string_view text) {
  const std::wstring wide = ToWide(text);
  std::string result(wide.size() * 4, '\0');
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), result.data(),
                                       static_cast<int>(result.size()), nullptr, nullptr);
  result.resize(static_cast<std::size_t>(std::max(size, 0)));
  return result;
}

// A file in the temporary folder with the given bytes, removed at the end.
class TempIni {
 public:
  // The name combines the process id with a per-process counter, so two TempIni objects in one
  // run, or two test processes, get different files. Binary mode makes sure \r\n and byte order
  // marks reach the disk unchanged.
  explicit TempIni(const std::string& bytes) {
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    path_ = std::wstring(folder) + L"zelkora-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter_) + L".ini";
    std::ofstream(std::filesystem::path(path_), std::ios::binary) << bytes;
  }
  ~TempIni() {
    // The read-only attribute is cleared first because DeleteFileW fails on a read-only file, and
    // AReadOnlyFileStaysUnchanged leaves its file that way.
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path_.c_str());
  }
  std::u16string Path() const { return ToUtf16(path_); }
  // Reads the whole file back as raw bytes, so tests can check the byte order mark and the exact
  // encoding Save chose.
  std::string Bytes() const {
    std::ifstream in(std::filesystem::path(path_), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void MakeReadOnly() const { SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY); }

 private:
  static inline int counter_ = 0;
  std::wstring path_;
};

// An empty file counts as portable. Load fills in defaults, and Save writes every option key of
// the Zelkora section in the order checked below, plus the toolbar section. The Exclusions section
// is written only while the list has entries, and clearing the list and saving again removes the
// section.
TEST(OptionsIniFile, AnEmptyFileIsPortableAndTheFirstSaveFillsIt) {
  TempIni ini("");
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  ASSERT_TRUE(options->isUSB());
  options->Load();
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->skin, u"Default");
  options->left = 10;
  options->Save();

  WinIniFile file(ini.Path());
  std::vector<std::u16string> keys;
  for (const IniLine& line : file.ReadSection(u"Zelkora")) keys.push_back(line.key);
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"onExitConfirmation", u"onDeleteConfirmation", u"checkForUpdates",
                                               u"isAnimation", u"showInformation", u"showReadOnly", u"keepHistory",
                                               u"skin", u"isMaximized", u"left", u"top", u"width", u"height",
                                               u"informationHeight", u"language", u"id"}));
  EXPECT_EQ(file.ReadString(u"Zelkora", u"left"), u"10");
  EXPECT_EQ(file.ReadString(u"Toolbars_tbMain", u"Visible"), u"1");
  EXPECT_EQ(file.ReadString(u"Toolbars_tbMain", u"Rev"), u"2000");
  EXPECT_TRUE(file.ReadSection(u"Exclusions").empty()) << "no section for an empty list";
  // The first save turns the empty file into UTF-16LE, whose byte order mark is FF FE.
  EXPECT_TRUE(ini.Bytes().starts_with("\xFF\xFE")) << "written as UTF-16";
  EXPECT_EQ(ini.Bytes().find("[Exclusions]"), std::string::npos);

  options->GetExclusions().Add(u"PATH", false, true);
  options->Save();
  EXPECT_EQ(file.ReadString(u"Exclusions", u"PATH"), u"1");
  options->GetExclusions().Clear();
  options->Save();
  EXPECT_EQ(ini.Bytes().find("[Exclusions]"), std::string::npos) << "the removed entry does not survive";
}

// The bytes of a UTF-16LE file with its byte order mark.
std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Counts the matches of part in bytes. Restarting the search at at + 1 lets matches overlap.
// Callers pass UTF-16 patterns with the byte order mark cut off by substr(2), so only the encoded
// text is searched for.
std::size_t Occurrences(const std::string& bytes, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) ++count;
  return count;
}

// PrimeUnicodeIniFile writes just the byte order mark into an empty file and does not add it a
// second time. A missing file reports HoldsUnicode, and its first WriteString creates it as
// UTF-16, so a non-Latin value survives the round trip. A file that already holds text keeps its
// encoding.
TEST(OptionsIniFile, ANewOrEmptyFileIsMadeUnicodeBeforeTheFirstWrite) {
  TempIni empty("");
  PrimeUnicodeIniFile(empty.Path());
  EXPECT_EQ(empty.Bytes(), "\xFF\xFE");
  PrimeUnicodeIniFile(empty.Path());
  EXPECT_EQ(empty.Bytes(), "\xFF\xFE") << "only once";

  TempIni missing("");
  // Only the unique path and the cleanup of TempIni are wanted here, so the file is removed before
  // use.
  DeleteFileW(AsWide(missing.Path().c_str()));
  EXPECT_TRUE(WinIniFile(missing.Path()).HoldsUnicode());
  WinIniFile(missing.Path()).WriteString(u"Zelkora", u"skin", u"\u03A3");
  EXPECT_EQ(missing.Bytes().substr(0, 6), Utf16File(u"[Z"));
  EXPECT_EQ(WinIniFile(missing.Path()).ReadString(u"Zelkora", u"skin"), u"\u03A3");

  const std::string ansi = "[Zelkora]\r\nskin=Default\r\n";
  TempIni old(ansi);
  PrimeUnicodeIniFile(old.Path());
  EXPECT_EQ(old.Bytes(), ansi) << "a file with text keeps its encoding";
  EXPECT_FALSE(WinIniFile(old.Path()).HoldsUnicode());
}

// Names the INI syntax would change, with the flags of each, through a real
// file: one that the program makes Unicode, and an old ANSI one that stays
// ANSI.
TEST(OptionsIniFile, EveryExclusionNameComesBackWithItsFlags) {
  struct Case {
    std::u16string_view name;
    bool split;
    bool check;
  };
  // Each name holds something the INI syntax could alter or misread: non-Latin and
  // supplementary-plane characters, blanks at both ends, a leading semicolon, an equals sign, a
  // leading bracket, percent signs, a leading ideographic space, and a plain name as a control.
  const Case cases[] = {{u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", false, true},
                        {u"\u4E2D\u6587\u8DEF\u5F84", true, false},
                        {u"\U0001F600_EMOJI", false, false},
                        {u" PATH ", false, true},
                        {u";LIB", true, false},
                        {u"A=B", false, false},
                        {u"[X", false, true},
                        {u"%", true, false},
                        {u"%0041", false, false},
                        {u"\u3000WIDE", false, true},
                        {u"Plain_Name", true, true}};
  // The empty start becomes UTF-16 on the first save. The start with a comment line already has
  // text and no byte order mark, so it stays ANSI, and every name must still round trip through
  // it.
  for (const std::string& start : {std::string(), std::string("; settings\r\n")}) {
    const bool ansi = !start.empty();
    SCOPED_TRACE(ansi ? "ANSI file" : "empty file");
    TempIni ini(start);
    WinRegistry registry;
    auto options = CreateOptions(ini.Path(), registry, Toolbars());
    options->Load();
    for (const Case& c : cases) options->GetExclusions().Add(c.name, c.split, c.check);
    options->Save();
    EXPECT_EQ(ini.Bytes().starts_with("\xFF\xFE"), !ansi);

    // A second options object reads the file from scratch, so nothing can come from the first
    // object's memory.
    auto reloaded = CreateOptions(ini.Path(), registry, Toolbars());
    reloaded->Load();
    const TExclusions& list = reloaded->GetExclusions();
    EXPECT_EQ(list.Count(), std::size(cases));
    for (const Case& c : cases) {
      const std::string shown = Utf8Of(c.name);
      EXPECT_TRUE(list.ContainsKey(c.name)) << shown;
      EXPECT_EQ(list.isSplit(c.name), c.split) << shown;
      EXPECT_EQ(list.isCheck(c.name), c.check) << shown;
    }
  }
}

// A UTF-16 file whose names hold bare percent signs loads each name as written, with four entries
// in all and the flags its values give.
TEST(OptionsIniFile, AFileWrittenBeforeTheEscapeStillLoads) {
  TempIni ini(Utf16File(u"[Exclusions]\r\nPATH=1\r\nA%B=2\r\n50%=3\r\n\u00C4X=1\r\n"));
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  options->Load();
  const TExclusions& list = options->GetExclusions();
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_FALSE(list.isSplit(u"PATH"));
  EXPECT_FALSE(list.isCheck(u"A%B"));
  EXPECT_FALSE(list.isCheck(u"50%"));
  EXPECT_FALSE(list.isSplit(u"\u00C4X"));
}

TEST(OptionsIniFile, ARepeatedExclusionsSectionIsReadAndWrittenAsOne) {
  // The file holds two Exclusions sections with a Zelkora section between them. Load merges them
  // into one list. The name path=3 repeats PATH=1 in another case and is dropped in favour of the
  // first, which leaves a count of 2. Save must write a single Exclusions section and keep the
  // comment line and the unknown Other section exactly once.
  TempIni ini(Utf16File(
      u"; kept\r\n[Exclusions]\r\nPATH=1\r\n[Zelkora]\r\nleft=5\r\n[Exclusions]\r\nLIB=2\r\npath=3\r\n"
      u"[Other]\r\nmine=1\r\n"));
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  options->Load();
  EXPECT_EQ(options->left, 5);
  TExclusions& list = options->GetExclusions();
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_TRUE(list.isCheck(u"PATH")) << "the first copy wins";
  EXPECT_FALSE(list.isCheck(u"LIB"));

  list.Remove(u"LIB");
  list.Add(u"NEW", false, true);
  options->Save();
  const std::string bytes = ini.Bytes();
  EXPECT_EQ(Occurrences(bytes, Utf16File(u"[Exclusions]").substr(2)), 1u);
  EXPECT_EQ(Occurrences(bytes, Utf16File(u"; kept").substr(2)), 1u);
  EXPECT_EQ(Occurrences(bytes, Utf16File(u"mine=1").substr(2)), 1u);

  auto reloaded = CreateOptions(ini.Path(), registry, Toolbars());
  reloaded->Load();
  EXPECT_EQ(reloaded->GetExclusions().Count(), 2u);
  // LIB existed only in the second copy of the section. It stays removed after the reload, so Save
  // did not leave that copy behind.
  EXPECT_FALSE(reloaded->GetExclusions().ContainsKey(u"LIB")) << "the stale copy does not come back";
  EXPECT_FALSE(reloaded->GetExclusions().isSplit(u"NEW"));
  EXPECT_EQ(WinIniFile(ini.Path()).ReadString(u"Other", u"mine"), u"1");

  reloaded->GetExclusions().Clear();
  reloaded->Save();
  EXPECT_EQ(Occurrences(ini.Bytes(), Utf16File(u"[Exclusions]").substr(2)), 0u);
}

// Each damaged input must load without throwing, fall back to defaults such as showReadonly, and
// save without throwing.
TEST(OptionsIniFile, ABrokenFileLoadsWithDefaults) {
  std::string garbage;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A linear congruential step with a fixed seed, so the garbage is the same on every run. Bits
    // 16 to 23 of each state become one byte, 20,000 bytes in all.
    seed = seed * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(seed >> 16));
  }
  const std::string hugeLine = "[Exclusions]\r\n" + std::string(1'000'000, 'X') + "=1\r\nPATH=1\r\n";
  // The cases are: random bytes alone, and behind UTF-16LE, UTF-16BE and UTF-8 byte order marks; a
  // key of a million characters; a UTF-16 file with one odd trailing byte; text with embedded
  // NULs; and garbage followed by a valid section.
  const std::string cases[] = {garbage,
                               "\xFF\xFE" + garbage,
                               "\xFE\xFF" + garbage,
                               "\xEF\xBB\xBF" + garbage,
                               hugeLine,
                               Utf16File(u"[Exclusions]\r\nPATH=1\r\n") + "\x41",
                               std::string("[Zelkora]\r\nleft=\0\x01\xFF\r\n[Exclusions]\r\n\0=\0\r\n", 40),
                               garbage + "\r\n[Exclusions]\r\nPATH=1\r\n"};
  int index = 0;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(index++);
    TempIni ini(bytes);
    WinRegistry registry;
    auto options = CreateOptions(ini.Path(), registry, Toolbars());
    ASSERT_NO_THROW(options->Load());
    EXPECT_EQ(options->showReadonly, true);
    // Only inputs whose last line is PATH=1 check the entry. The UTF-16 case ends in the extra
    // byte, so it is skipped.
    if (bytes.ends_with("PATH=1\r\n")) {
      EXPECT_FALSE(options->GetExclusions().isSplit(u"PATH"));
    }
    EXPECT_NO_THROW(options->Save());
  }
}

// WinIniFile tells an empty value (skin=) apart from a missing key or section, which read as
// nullopt. The options keep the empty skin instead of the default, while a missing language gets
// English and a non-numeric left gets -1. Path=1 and PATH=2 count as one name, so the list holds
// two entries.
TEST(OptionsIniFile, EmptyAndMissingTextsDiffer) {
  TempIni ini("[Zelkora]\r\nskin=\r\nleft=abc\r\ntop=  25  \r\n[Exclusions]\r\nPath=1\r\nPATH=2\r\nINCLUDE=abc\r\n");
  WinIniFile file(ini.Path());
  EXPECT_EQ(file.ReadString(u"Zelkora", u"skin"), u"");
  EXPECT_EQ(file.ReadString(u"Zelkora", u"language"), std::nullopt);
  EXPECT_EQ(file.ReadString(u"Nowhere", u"skin"), std::nullopt);

  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  options->Load();
  EXPECT_EQ(options->skin, u"");
  EXPECT_EQ(options->language(), u"English");
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->top, 25) << "the system trims the blanks around a value";
  EXPECT_EQ(options->GetExclusions().Count(), 2u);
  EXPECT_FALSE(options->GetExclusions().isSplit(u"PATH"));
  EXPECT_TRUE(options->GetExclusions().isCheck(u"INCLUDE"));
}

// With the file read-only, the options report isCD. Load still reads the file, and Save leaves
// every byte as it was, even after the fields and the list change.
TEST(OptionsIniFile, AReadOnlyFileStaysUnchanged) {
  const std::string bytes = "; mine\r\n[Zelkora]\r\nleft=5\r\n";
  TempIni ini(bytes);
  ini.MakeReadOnly();
  WinRegistry registry;
  auto options = CreateOptions(ini.Path(), registry, Toolbars());
  ASSERT_TRUE(options->isCD());
  options->Load();
  EXPECT_EQ(options->left, 5);
  options->left = 77;
  options->GetExclusions().Add(u"PATH", false, false);
  options->Save();
  EXPECT_EQ(ini.Bytes(), bytes);
}

// An empty path and a path that does not exist both select the registry. ProbeIniFile also reports
// a folder as Missing.
TEST(OptionsIniFile, NoFileMeansTheRegistry) {
  WinRegistry registry;
  EXPECT_EQ(CreateOptions(u"", registry, Toolbars())->mode(), OptionsMode::Registry);
  EXPECT_EQ(CreateOptions(u"C:\\no\\such\\zelkora.ini", registry, Toolbars())->mode(), OptionsMode::Registry);
  wchar_t folder[MAX_PATH]{};
  GetTempPathW(MAX_PATH, folder);
  EXPECT_EQ(ProbeIniFile(AsUtf16(folder)), IniFileState::Missing) << "a folder is no INI file";
}

class OptionsRegistryTest : public ScratchKeyTest {
 protected:
  // Builds the options directly on a RegistryOptionsStore rooted at the scratch key, then loads
  // them. Each call gives a fresh object, so a second Load reads only what Save put in the
  // registry.
  std::unique_ptr<TOptions> Load() {
    auto options = std::make_unique<TOptions>(
        OptionsMode::Registry, std::make_unique<RegistryOptionsStore>(registry_, ToUtf16(Path())), 1, Toolbars());
    options->Load();
    return options;
  }
  WinRegistry registry_;
};

// Save on default options writes sixteen values, as many as the INI Zelkora section holds, plus
// the Exclusions and tbMain subkeys. The default left of -1 is stored as the DWORD 0xFFFFFFFF. The
// subkey names are sorted because the system decides their order.
TEST_F(OptionsRegistryTest, SaveCreatesEveryValueAndTheExclusionsKey) {
  auto options = Load();
  options->Save();
  std::vector<std::wstring> names;
  ASSERT_EQ(Key().ValueNames(names), ERROR_SUCCESS);
  EXPECT_EQ(names.size(), 16u);
  DWORD left = 0;
  EXPECT_EQ(Key().ReadDword(L"left", left), ERROR_SUCCESS);
  EXPECT_EQ(left, 0xFFFFFFFFu);
  std::wstring skin;
  EXPECT_EQ(Key().ReadText(L"skin", skin), ERROR_SUCCESS);
  EXPECT_EQ(skin, L"Default");
  std::vector<std::wstring> subkeys;
  ASSERT_EQ(Key().SubkeyNames(subkeys), ERROR_SUCCESS);
  std::sort(subkeys.begin(), subkeys.end());
  EXPECT_EQ(subkeys, (std::vector<std::wstring>{L"Exclusions", L"tbMain"}));

  options->GetExclusions().Add(u"PATH", false, true);
  options->Save();
  // The lookup uses Path, not PATH, so the reloaded list matches names regardless of case.
  EXPECT_FALSE(Load()->GetExclusions().isSplit(u"Path"));
}

// Unlike in the INI store, an empty registry text gives skin its default, Default. A REG_SZ where
// a DWORD belongs leaves left at -1, while a proper DWORD for top is taken.
TEST_F(OptionsRegistryTest, WrongTypesAndEmptyTextsReadAsDefaults) {
  ASSERT_EQ(Key().WriteText(L"left", L"100", REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Key().WriteText(L"skin", L"", REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Key().WriteDword(L"top", 40), ERROR_SUCCESS);
  auto options = Load();
  EXPECT_EQ(options->left, -1);
  EXPECT_EQ(options->top, 40);
  EXPECT_EQ(options->skin, u"Default");
}

}  // namespace
}  // namespace zelkora::platform
