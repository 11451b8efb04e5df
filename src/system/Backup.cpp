/*
 * Lists the two environment keys to back up, reads each one's values through IRegistry into script
 * sections, and proposes a timestamped file name for the script. ReadBackupSections keeps the
 * order of the keys it is given, so the user's key comes before the system's in the script.
 */
#include "system/Backup.h"

#include <stdexcept>

namespace zelkora {

std::vector<BackupKey> EnvironmentBackupKeys(std::u16string_view userName) {
  return {
      {RegRoot::CurrentUser, u"\\Environment", u"User: " + std::u16string(userName),
       u"HKEY_CURRENT_USER\\Environment"},
      {RegRoot::LocalMachine, u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
       u"System variables", u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"},
  };
}

std::vector<RegScriptSection> ReadBackupSections(IRegistry& registry, const std::vector<BackupKey>& keys) {
  std::vector<RegScriptSection> sections;
  for (const BackupKey& key : keys) {
    RegScriptSection section{key.comment, key.scriptKey, {}};
    if (const auto opened = registry.Open(key.root, key.path, RegAccess::Read)) {
      std::optional<std::vector<RegValue>> values = opened->ReadValues();
      if (!values) throw std::runtime_error("Can not read the values of the key for the backup");
      section.values = std::move(*values);
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

std::u16string BackupFileName(int year, int month, int day, int hour, int minute, int second) {
  std::u16string name = u"backup_";
  // Appends the last two decimal digits of a number: 7 gives "07", and a year of 2024 after year %
  // 100 gives "24"; any number above 99 keeps only its last two digits.
  const auto two = [&name](int number) {
    name += static_cast<char16_t>(u'0' + number / 10 % 10);
    name += static_cast<char16_t>(u'0' + number % 10);
  };
  two(year % 100);
  two(month);
  two(day);
  name += u'_';
  two(hour);
  two(minute);
  two(second);
  return name + u".reg";
}

}  // namespace zelkora
