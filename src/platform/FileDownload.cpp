#include "platform/FileDownload.h"

#include <windows.h>

#include <array>
#include <exception>

#include "platform/Internet.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

constexpr std::size_t kBlockSize = 10240;

DownloadResult Transfer(std::u16string_view agent, std::u16string_view address, const std::wstring& file,
                        std::int64_t expected, std::chrono::milliseconds timeout,
                        const std::function<bool(std::int64_t)>& progress) {
  InternetRequest request(agent, address, timeout);
  FileHandle output(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!output.Valid()) return DownloadResult::Failed;
  std::array<char, kBlockSize> block{};
  std::int64_t total = 0;
  for (;;) {
    const std::size_t read = request.Read(block);
    if (read == 0) break;
    DWORD written = 0;
    if (!WriteFile(output.Get(), block.data(), static_cast<DWORD>(read), &written, nullptr) || written != read) {
      return DownloadResult::Failed;
    }
    total += static_cast<std::int64_t>(read);
    // More than announced is not the file that was announced.
    if (total > expected) return DownloadResult::Failed;
    if (!progress(total)) return DownloadResult::Cancelled;
  }
  return total == expected ? DownloadResult::Complete : DownloadResult::Failed;
}

}  // namespace

DownloadResult DownloadFile(std::u16string_view agent, std::u16string_view address, std::u16string_view file,
                            std::int64_t expected, std::chrono::milliseconds timeout,
                            const std::function<bool(std::int64_t)>& progress) {
  const std::wstring path = ToWide(file);
  DownloadResult result = DownloadResult::Failed;
  try {
    result = Transfer(agent, address, path, expected, timeout, progress);
  } catch (const std::exception&) {
    result = DownloadResult::Failed;
  }
  // A part of an installer is of no use to anybody.
  if (result != DownloadResult::Complete) DeleteFileW(path.c_str());
  return result;
}

}  // namespace zelkora::platform
