#include "dialogs/RestoreSummary.h"

#include "i18n/Translate.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

std::u16string Joined(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) {
    if (!text.empty()) text += u", ";
    // The default value has no name of its own.
    text += name.empty() ? _(u"(Default)") : name;
  }
  return text;
}

std::vector<std::u16string> NamesOf(const std::vector<RegValue>& values) {
  std::vector<std::u16string> names;
  for (const RegValue& value : values) names.push_back(value.name);
  return names;
}

void AddList(std::u16string& text, std::u16string_view templ, const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  text += u"    ";
  text += FormatText(templ, Joined(names));
  text += kLineEnd;
}

void AddScope(std::u16string& text, std::u16string_view heading, const ScopeRestore& scope) {
  text += heading;
  text += kLineEnd;
  if (!scope.ChangesTree() && scope.otherValues.empty()) {
    text += u"    ";
    text += _(u"No change");
    text += kLineEnd;
  }
  AddList(text, _(u"Added: %s"), scope.added);
  AddList(text, _(u"Removed: %s"), scope.removed);
  AddList(text, _(u"Changed: %s"), scope.changed);
  AddList(text, _(u"Written on save where no value of that name exists: %s"), NamesOf(scope.otherValues));
  AddList(text, _(u"Not restored, a read-only variable or a value of another type has the name: %s"), scope.skipped);
  AddList(text, _(u"Kept, the script may have failed to hold them: %s"), scope.kept);
}

}  // namespace

std::u16string RestoreSummary(const RestorePreview& preview) {
  std::u16string text;
  AddScope(text, _(u"System variables"), preview.system);
  AddScope(text, _(u"User variables"), preview.user);
  if (!preview.ignored.empty()) {
    text += _(u"Left out:");
    text += kLineEnd;
    for (const std::u16string& line : preview.ignored) {
      text += u"    ";
      text += line;
      text += kLineEnd;
    }
  }
  return text;
}

}  // namespace zelkora
