#pragma once
// The long forms of the command line carried out: check, clean, export and
// import over both environment keys, with the editor's own rules and its
// difference-based save, for scripts that read the exit code and the
// printed lines. Nothing here waits for input: a question a save would ask
// (values another program changed meanwhile) is answered by not writing.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/ScriptCommandLine.h"
#include "system/RegScript.h"
#include "system/RegScriptReader.h"
#include "system/Registry.h"

namespace zelkora {

class IFileSystem;
class TETree;
class TExclusions;

struct ScriptServices {
  IRegistry& registry;
  IFileSystem& fileSystem;
  TExclusions& exclusions;
  // A variable of the program's own environment; empty when unset.
  std::function<std::u16string(std::u16string_view name)> readProcessVariable;
  std::function<void()> broadcastChange;
  // Keeps what the keys of `trees` hold now before a write; a throw stops
  // the write. Unset: no history.
  std::function<void(const std::vector<const TETree*>& trees)> recordHistory;
  std::u16string userName;
  AnsiEncoder toAnsi;
  AnsiDecoder fromAnsi;
  // Whole files; both throw std::exception on failure.
  std::function<std::vector<std::uint8_t>(std::u16string_view path)> readFile;
  std::function<void(std::u16string_view path, std::span<const std::uint8_t> bytes)> writeFile;
  // One line of output, without its line break: the results, and what
  // went wrong.
  std::function<void(std::u16string_view line)> print;
  std::function<void(std::u16string_view line)> printError;
};

// The exit code: 0 done (check: nothing found), 1 check findings or a write
// that could not be made, 2 a scope that cannot be read whole or a file that
// cannot be read or written.
[[nodiscard]] int RunScriptCommand(const ScriptRequest& request, ScriptServices& services);

// `text` as a JSON string, quotes included; a lone surrogate becomes an
// escape so that the output stays valid UTF-8.
std::u16string JsonString(std::u16string_view text);

}  // namespace zelkora
