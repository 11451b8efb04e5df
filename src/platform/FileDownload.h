#pragma once
// Downloads one file whose size is announced beforehand.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace zelkora::platform {

enum class DownloadResult { Complete, Failed, Cancelled };

// Writes the answer at `address` into `file` (created, or truncated) in
// blocks of 10240 bytes. `progress` hears the total after every block and
// cancels by returning false. Complete only when exactly `expected` bytes
// arrived; reading stops as soon as there are more. Unless complete, the
// file is deleted.
[[nodiscard]] DownloadResult DownloadFile(std::u16string_view agent, std::u16string_view address,
                                          std::u16string_view file, std::int64_t expected,
                                          std::chrono::milliseconds timeout,
                                          const std::function<bool(std::int64_t total)>& progress);

}  // namespace zelkora::platform
