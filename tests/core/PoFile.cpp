#include "core/PoFile.h"

#include <fstream>
#include <sstream>

#include "i18n/MoCatalogue.h"

namespace zelkora::testing {
namespace {

// The text between the quotes of one line, escapes resolved.
std::string Unquote(const std::string& line) {
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  std::string text;
  if (open == std::string::npos || close <= open) return text;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (line[i] != '\\' || i + 1 >= close) {
      text += line[i];
      continue;
    }
    const char escaped = line[++i];
    text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
  }
  return text;
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

const PoEntry* PoFile::Find(const std::u16string& english) const {
  for (const PoEntry& entry : entries) {
    if (entry.english == english) return &entry;
  }
  return nullptr;
}

std::optional<PoFile> ReadPoFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  PoFile file;
  struct Pending {
    std::string english, translated;
    std::vector<std::string> comments;
    bool fuzzy = false;
    bool seen = false;
  } pending;
  std::string* continued = nullptr;
  const auto finish = [&]() -> bool {
    if (pending.seen && !pending.english.empty()) {
      auto english = DecodeUtf8(pending.english);
      auto translated = DecodeUtf8(pending.translated);
      if (!english || !translated) return false;
      file.entries.push_back({std::move(*english), std::move(*translated), pending.comments, pending.fuzzy});
    }
    pending = {};
    continued = nullptr;
    return true;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!finish()) return std::nullopt;
    } else if (StartsWith(line, "#~")) {
      continued = nullptr;
    } else if (StartsWith(line, "#.")) {
      pending.comments.push_back(line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2));
    } else if (StartsWith(line, "#,")) {
      pending.fuzzy = pending.fuzzy || line.find("fuzzy") != std::string::npos;
    } else if (StartsWith(line, "#")) {
      continue;
    } else if (StartsWith(line, "msgid_plural")) {
      continued = nullptr;
    } else if (StartsWith(line, "msgid ")) {
      pending.seen = true;
      pending.english = Unquote(line);
      continued = &pending.english;
    } else if (StartsWith(line, "msgstr ") || StartsWith(line, "msgstr[0]")) {
      pending.translated = Unquote(line);
      continued = &pending.translated;
    } else if (StartsWith(line, "msgstr[")) {
      continued = nullptr;
    } else if (StartsWith(line, "\"") && continued != nullptr) {
      *continued += Unquote(line);
    }
  }
  if (!finish()) return std::nullopt;
  return file;
}

}  // namespace zelkora::testing
