#include "doubles/FakeFileSystem.h"

#include <stdexcept>
#include <vector>

#include "base/TextServices.h"

namespace zelkora::testing {

namespace {

// * and ? over one path component.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == u'*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (WildcardMatch(pattern.substr(1), text.substr(skip))) return true;
      if (skip < text.size() && text[skip] == u'\\') break;
    }
    return false;
  }
  if (text.empty()) return false;
  if (pattern.front() == u'?' ? text.front() == u'\\' : pattern.front() != text.front()) return false;
  return WildcardMatch(pattern.substr(1), text.substr(1));
}

std::u16string_view Parent(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

}  // namespace

std::u16string FakeFileSystem::Key(std::u16string_view path) {
  while (path.size() > 3 && path.back() == u'\\') path.remove_suffix(1);
  if (path.size() == 3 && path[1] == u':' && path[2] == u'\\') path.remove_suffix(1);
  return UpperAsciiLetters(path);
}

void FakeFileSystem::AddDirectory(std::u16string_view path) {
  std::u16string spelled(path);
  while (spelled.size() > 3 && spelled.back() == u'\\') spelled.pop_back();
  for (; !spelled.empty(); spelled = std::u16string(Parent(spelled))) {
    directories_.insert(Key(spelled));
    spelling_.emplace(Key(spelled), spelled);
  }
}

void FakeFileSystem::AddFile(std::u16string_view path) {
  files_.insert(Key(path));
  spelling_.emplace(Key(path), std::u16string(path));
  AddDirectory(Parent(path));
}

void FakeFileSystem::AddSystemFile(std::u16string_view path) {
  AddFile(path);
  systemFiles_.insert(Key(path));
}

std::vector<DirectoryEntry> FakeFileSystem::FindEntries(std::u16string_view mask) {
  CountProbe();
  std::vector<DirectoryEntry> entries;
  const std::size_t cut = mask.find_last_of(u"\\:");
  if (cut == std::u16string_view::npos) return entries;
  const std::u16string folder = Key(mask.substr(0, cut + 1));
  const std::u16string pattern = UpperAsciiLetters(mask.substr(cut + 1));
  if (!directories_.contains(folder)) return entries;
  const bool root = folder.size() == 2 && folder[1] == u':';
  if (!root) {
    for (const char16_t* dots : {u".", u".."}) {
      if (WildcardMatch(pattern, dots)) entries.push_back({dots, true, false});
    }
  }
  for (const auto* names : {&directories_, &files_}) {
    for (const std::u16string& key : *names) {
      if (key.size() <= folder.size() + 1 || Parent(key) != folder) continue;
      const std::u16string& spelled = spelling_.at(key);
      const std::u16string_view name = std::u16string_view(spelled).substr(spelled.rfind(u'\\') + 1);
      if (!WildcardMatch(pattern, UpperAsciiLetters(name))) continue;
      entries.push_back({std::u16string(name), names == &directories_, systemFiles_.contains(key)});
    }
  }
  return entries;
}

void FakeFileSystem::SetShortPath(std::u16string_view longPath, std::u16string_view shortPath) {
  shortPaths_[Key(longPath)] = std::u16string(shortPath);
}

void FakeFileSystem::SetLongPath(std::u16string_view shortPath, std::u16string_view longPath) {
  longPaths_[Key(shortPath)] = std::u16string(longPath);
}

void FakeFileSystem::CountProbe() {
  ++probes_;
  if (depth_ == 0) ++unguardedProbes_;
  if (failProbes_) throw std::runtime_error("probe failed");
}

bool FakeFileSystem::DirectoryExists(std::u16string_view path) {
  CountProbe();
  return directories_.contains(Key(path));
}

bool FakeFileSystem::PathExists(std::u16string_view path) {
  CountProbe();
  if (path.empty() || path.back() == u'\\') return false;
  const std::u16string pattern = UpperAsciiLetters(path);
  // A drive alone ("C:") is no entry of a directory.
  if (pattern.size() == 2 && pattern[1] == u':') return false;
  for (const auto* entries : {&directories_, &files_}) {
    for (const std::u16string& entry : *entries) {
      if (entry.size() > 2 && WildcardMatch(pattern, entry)) return true;
    }
  }
  return false;
}

std::u16string FakeFileSystem::GetShortPath(std::u16string_view path) {
  CountProbe();
  const auto it = shortPaths_.find(Key(path));
  return it == shortPaths_.end() ? std::u16string(path) : it->second;
}

std::u16string FakeFileSystem::GetLongPath(std::u16string_view path) {
  CountProbe();
  const auto it = longPaths_.find(Key(path));
  return it == longPaths_.end() ? std::u16string(path) : it->second;
}

void FakeFileSystem::AddOtherDrive(std::u16string_view drive) { otherDrives_.insert(UpperAsciiLetters(drive.substr(0, 2))); }

bool FakeFileSystem::OnLocalFixedDrive(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' && !otherDrives_.contains(UpperAsciiLetters(path.substr(0, 2)));
}

void FakeFileSystem::EnterErrorMode() {
  ++enters_;
  ++depth_;
}

void FakeFileSystem::LeaveErrorMode() {
  ++leaves_;
  --depth_;
}

}  // namespace zelkora::testing
