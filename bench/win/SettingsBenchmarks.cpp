// Storing a large exclusion list in a real INI file, next to the same lines
// written with one bare profile-section call.
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/WideText.h"
#include "platform/IniFileWin.h"
#include "settings/IniOptionsStore.h"
#include "settings/Options.h"
#include "win/Benchmarks.h"

namespace zelkora::bench {
namespace {

constexpr int kExclusions = 20000;

std::u16string Number(int n) { return platform::ToUtf16(std::to_wstring(n)); }

// Two INI files in the temporary folder, removed at exit, and the list: one
// name in ten is one the INI syntax cannot hold as it is.
class Files {
 public:
  Files() {
    wchar_t folder[MAX_PATH + 1]{};
    if (GetTempPathW(MAX_PATH, folder) == 0) throw std::runtime_error("no temporary folder");
    const std::u16string base =
        platform::AsUtf16(folder) + std::u16string(u"zelkora-bench-") + Number(static_cast<int>(GetCurrentProcessId()));
    product_ = base + u"-product.ini";
    raw_ = base + u"-raw.ini";
    // Inserted in an order other than the sorted one.
    for (int i = 0; i < kExclusions; ++i) {
      const int n = (i * 7919) % kExclusions;
      std::u16string name = (n % 10 == 0 ? u" LIB_" : u"VAR_") + Number(n);
      list_.Add(name, n % 2 == 0, n % 3 == 0);
    }
    for (const NamedInteger& entry : StoredExclusions(list_)) {
      rawBlock_ += EscapeIniKey(entry.name, false) + u"=" + Number(entry.value);
      rawBlock_ += u'\0';
    }
    rawBlock_ += u'\0';
    platform::PrimeUnicodeIniFile(raw_);
  }
  ~Files() {
    DeleteFileW(platform::AsWide(product_.c_str()));
    DeleteFileW(platform::AsWide(raw_.c_str()));
  }

  TExclusions list_;
  std::u16string product_;
  std::u16string raw_;
  std::u16string rawBlock_;
};

Files& TheFiles() {
  static Files files;
  return files;
}

}  // namespace

void AddSettingsBenchmarks(Harness& harness) {
  harness.AddTimed("exclusions_store_20000", [] {
    Files& files = TheFiles();
    // A change first, as the user's editing would make one: the order is
    // worked out again on the walk.
    files.list_.Remove(u"VAR_1");
    files.list_.Add(u"VAR_1", true, true);
    IniOptionsStore store(std::make_unique<platform::WinIniFile>(files.product_));
    store.ReplaceIntegers(OptionsSection::Exclusions(), StoredExclusions(files.list_));
  });
  harness.AddTimed("ini_write_raw_20000", [] {
    Files& files = TheFiles();
    if (!WritePrivateProfileSectionW(L"Exclusions", platform::AsWide(files.rawBlock_.c_str()),
                                     platform::AsWide(files.raw_.c_str()))) {
      throw std::runtime_error("WritePrivateProfileSectionW failed");
    }
  });
}

}  // namespace zelkora::bench
