// Output for the command line that started the program: a redirection to a
// pipe or a file gets UTF-8 lines, errors on their own handle.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/ConsoleOutput.h"

namespace zelkora::platform {
namespace {

// The standard handles of this process, put back at the end of a test.
class StandardHandles {
 public:
  StandardHandles() : output_(GetStdHandle(STD_OUTPUT_HANDLE)), errors_(GetStdHandle(STD_ERROR_HANDLE)) {}
  ~StandardHandles() {
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_ERROR_HANDLE, errors_);
  }

 private:
  HANDLE output_;
  HANDLE errors_;
};

std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[256];
  DWORD read = 0;
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
         ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    text.append(buffer, read);
  }
  return text;
}

TEST(ConsoleOutput, RedirectedLinesAreUtf8AndErrorsGoApart) {
  const StandardHandles saved;
  HANDLE outRead = nullptr;
  HANDLE outWrite = nullptr;
  HANDLE errRead = nullptr;
  HANDLE errWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
  ASSERT_TRUE(CreatePipe(&errRead, &errWrite, nullptr, 0));
  SetStdHandle(STD_OUTPUT_HANDLE, outWrite);
  SetStdHandle(STD_ERROR_HANDLE, errWrite);
  {
    ConsoleOutput console;
    console.Line(u"user PATH[1] \"C:\\\u00DF\u65E5\"");
    console.Line(u"no such option", true);
  }
  EXPECT_EQ(ReadAll(outRead), "user PATH[1] \"C:\\\xC3\x9F\xE6\x97\xA5\"\r\n");
  EXPECT_EQ(ReadAll(errRead), "no such option\r\n");
  for (HANDLE handle : {outRead, outWrite, errRead, errWrite}) CloseHandle(handle);
}

}  // namespace
}  // namespace zelkora::platform
