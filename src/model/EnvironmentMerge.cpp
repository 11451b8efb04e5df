#include "model/EnvironmentMerge.h"

#include <array>

#include "base/TextServices.h"

namespace zelkora {

UserValueMerge MergeOf(std::u16string_view name) {
  // LibPath and Os2LibPath are the legacy subsystems' search paths; the
  // system still joins them as it joins Path.
  static constexpr std::array<std::u16string_view, 3> kExtended = {u"Path", u"LibPath", u"Os2LibPath"};
  for (const std::u16string_view extended : kExtended) {
    if (SameName(name, extended)) return UserValueMerge::Extends;
  }
  return UserValueMerge::Replaces;
}

std::optional<std::u16string> MergedValue(std::u16string_view name, const std::optional<std::u16string>& system,
                                          const std::optional<std::u16string>& user) {
  if (!user) return system;
  if (!system || MergeOf(name) == UserValueMerge::Replaces) return user;
  if (system->empty()) return user;
  if (user->empty()) return system;
  return *system + u';' + *user;
}

bool EmptyElementsMeanNothing(std::u16string_view name) { return SameName(name, u"Path"); }

}  // namespace zelkora
