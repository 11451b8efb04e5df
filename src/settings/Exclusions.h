#pragma once
// The exclusion list: per variable name, whether its value is split into
// elements and whether its elements are validated. One list serves both
// trees. Names match with only the letters a to z folded, so "Path" and
// "PATH" are one name while "Ä" and "ä" are two.
//
// Failures: Add of a name that is present throws std::invalid_argument
// ("Duplicates not allowed") and leaves the list as it was; GetKey/GetValue
// outside 0..Count()-1 throw std::out_of_range ("Argument out of range").
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelkora {

// The flags of one entry. Nobody is told when they change: the list is
// changed by removing an entry and adding it again.
class TExclusion {
 public:
  TExclusion(bool split, bool check) : fSplit(split), fCheck(check) {}

  bool isSplit() const { return fSplit; }
  void setSplit(bool value) { fSplit = value; }
  bool isCheck() const { return fCheck; }
  void setCheck(bool value) { fCheck = value; }

 private:
  bool fSplit;
  bool fCheck;
};

class TExclusions {
 public:
  using ChangeHandler = std::function<void()>;

  TExclusions() = default;
  TExclusions(const TExclusions&) = delete;
  TExclusions& operator=(const TExclusions&) = delete;

  void Add(std::u16string_view name, bool split, bool check);
  // Copies every entry of `src`, telling the handlers after each; stops at
  // the first name already present (the copies made so far stay).
  void AddAll(const TExclusions& src);
  void Remove(std::u16string_view name);
  // Takes every entry out, then tells the handlers once per removed entry.
  void Clear();

  bool ContainsKey(std::u16string_view name) const;
  // True for a name without an entry.
  bool isSplit(std::u16string_view name) const;
  bool isCheck(std::u16string_view name) const;

  std::size_t Count() const { return dic_.size(); }
  // Index access in sorted order: code units compared after folding a-z.
  // The order is worked out once after a change, not on every read, so a
  // walk over all entries stays linear.
  std::u16string GetKey(std::size_t index) const;
  const TExclusion& GetValue(std::size_t index) const;

  // Handlers run synchronously after each single change, in registration
  // order; they are kept for the list's lifetime.
  void AddOnChange(ChangeHandler handler);

 private:
  struct FoldedHash {
    std::size_t operator()(std::u16string_view name) const;
  };
  struct FoldedEqual {
    bool operator()(std::u16string_view left, std::u16string_view right) const;
  };
  using Map = std::unordered_map<std::u16string, std::unique_ptr<TExclusion>, FoldedHash, FoldedEqual>;

  const TExclusion* Find(std::u16string_view name) const;
  // The map's entries in sorted order, built on first use after a change.
  const std::vector<Map::const_pointer>& Sorted() const;
  void Changed();

  Map dic_;
  mutable std::vector<Map::const_pointer> sorted_;
  mutable bool sortedValid_ = false;
  std::vector<ChangeHandler> onChangeHandlers_;
};

}  // namespace zelkora
