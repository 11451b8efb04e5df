#pragma once
// What validation asks of the file system about a path. An answer may not
// be known yet: a source that probes on another thread answers nullopt
// until its probe is back, and validation then keeps the mark it showed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelkora {

class IPathProbes {
 public:
  virtual ~IPathProbes() = default;

  // Neither an existing directory nor found by a directory search.
  virtual std::optional<bool> Missing(std::u16string_view path) = 0;
  // An existing directory.
  virtual std::optional<bool> Directory(std::u16string_view path) = 0;
  // Changes whenever an answer given before may now be different, or one
  // that was not known has come: a tree validated under the same
  // generation, and unchanged since, would be marked the same again.
  virtual std::uint64_t Generation() const = 0;

  // One validation pass asks between these two; always in nested pairs.
  virtual void BeginPass() {}
  virtual void EndPass() {}

  class PassScope {
   public:
    explicit PassScope(IPathProbes& probes) : probes_(probes) { probes_.BeginPass(); }
    ~PassScope() { probes_.EndPass(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

   private:
    IPathProbes& probes_;
  };
};

}  // namespace zelkora
