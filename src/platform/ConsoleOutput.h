#pragma once
// Lines for whoever started this window program from a command line: the
// console it runs in, or the pipe or file its output was redirected to.
// A window program gets no console of its own; without a console or a
// redirection the lines go nowhere.
#include <string_view>

#include "platform/UniqueHandle.h"

namespace zelkora::platform {

class ConsoleOutput {
 public:
  ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // To standard output, or to standard error with `error`; a console gets
  // UTF-16 as it expects, a pipe or a file UTF-8. Failures are ignored: a
  // script that closed its end still gets the exit code.
  void Line(std::u16string_view text, bool error = false);

 private:
  void Write(HANDLE target, std::u16string_view text);

  HANDLE output_ = nullptr;
  HANDLE errors_ = nullptr;
  // The parent's console, opened when no handle was inherited.
  FileHandle console_;
};

}  // namespace zelkora::platform
