#pragma once
// The history of saves on disk: its folder for each way the options live,
// and the folder's files through the core's interface.
#include <optional>
#include <string>

#include "settings/OptionsMode.h"
#include "system/SaveHistory.h"

namespace zelkora::platform {

// "%LOCALAPPDATA%\Zelkora\History", or "History" beside the program in
// portable mode; nullopt on read-only media, where nothing is written.
// Throws std::runtime_error when the system cannot name the folder.
std::optional<std::u16string> HistoryFolderPath(OptionsMode mode);

// The system's clock; never fails.
UtcTime UtcNow();

class HistoryFolderWin final : public IHistoryFolder {
 public:
  explicit HistoryFolderWin(std::u16string path) : path_(std::move(path)) {}

  std::vector<std::u16string> FileNames() override;
  bool Create(std::u16string_view name, std::span<const std::uint8_t> bytes) override;
  void Remove(std::u16string_view name) override;
  // The whole file; throws std::runtime_error when it cannot be read.
  std::vector<std::uint8_t> Read(std::u16string_view name) const;

  const std::u16string& Path() const { return path_; }

 private:
  std::u16string FilePath(std::u16string_view name) const;

  std::u16string path_;
};

}  // namespace zelkora::platform
