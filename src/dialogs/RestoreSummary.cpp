#include "dialogs/RestoreSummary.h"

#include "i18n/Translate.h"
#include "model/ValueDifference.h"
#include "model/ValueList.h"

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

std::u16string NumberText(std::size_t number) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits;
}

std::u16string TypeName(TRegDataType type) {
  return type == TRegDataType::rdExpandString ? _(u"Expandable string") : _(u"String");
}

void AddLine(std::u16string& text, std::u16string_view indent, std::u16string_view line) {
  text += indent;
  text += line;
  text += kLineEnd;
}

// A split value of several elements element by element; any other value
// whole, before and after.
void AddValueChange(std::u16string& text, const VariableChange& change) {
  constexpr std::u16string_view kDetail = u"        ";
  std::vector<std::u16string> before;
  std::vector<std::u16string> after;
  SplitValue(change.valueBefore, before);
  SplitValue(change.valueAfter, after);
  if (!change.split || (before.size() == 1 && after.size() == 1)) {
    AddLine(text, kDetail, FormatText(_(u"Now: %s"), change.valueBefore));
    AddLine(text, kDetail, FormatText(_(u"After restoring: %s"), change.valueAfter));
    return;
  }
  for (const ElementChange& element : ElementDifference(before, after)) {
    switch (element.kind) {
      case ElementChange::Kind::Added:
        AddLine(text, kDetail, FormatText(_(u"Element %s added: %s"), {NumberText(element.to), element.text}));
        break;
      case ElementChange::Kind::Removed:
        AddLine(text, kDetail, FormatText(_(u"Element %s removed: %s"), {NumberText(element.from), element.text}));
        break;
      case ElementChange::Kind::Moved:
        AddLine(text, kDetail,
                FormatText(_(u"Element %s moved to %s: %s"),
                           {NumberText(element.from), NumberText(element.to), element.text}));
        break;
    }
  }
}

void AddChange(std::u16string& text, const VariableChange& change) {
  constexpr std::u16string_view kName = u"    ";
  constexpr std::u16string_view kDetail = u"        ";
  switch (change.kind) {
    case VariableChange::Kind::Added:
      AddLine(text, kName,
              FormatText(change.overOtherType ? _(u"Added in place of a value of another type: %s") : _(u"Added: %s"),
                         Joined({change.nameAfter})));
      AddLine(text, kDetail, change.valueAfter);
      return;
    case VariableChange::Kind::Replaced:
      AddLine(text, kName, FormatText(_(u"Replaced by a value of another type: %s"), Joined({change.nameAfter})));
      AddLine(text, kDetail, change.valueBefore);
      return;
    case VariableChange::Kind::Removed:
      AddLine(text, kName, FormatText(_(u"Removed: %s"), Joined({change.nameBefore})));
      AddLine(text, kDetail, change.valueBefore);
      return;
    case VariableChange::Kind::Changed:
      AddLine(text, kName, FormatText(_(u"Changed: %s"), Joined({change.nameAfter})));
      if (change.nameBefore != change.nameAfter) {
        AddLine(text, kDetail, FormatText(_(u"Name: %s, after restoring: %s"), {change.nameBefore, change.nameAfter}));
      }
      if (change.typeBefore != change.typeAfter) {
        AddLine(text, kDetail,
                FormatText(_(u"Type: %s, after restoring: %s"), {TypeName(change.typeBefore), TypeName(change.typeAfter)}));
      }
      if (change.valueBefore != change.valueAfter) {
        AddValueChange(text, change);
      } else if (change.bytesBefore != change.bytesAfter || (change.nameBefore == change.nameAfter &&
                                                               change.typeBefore == change.typeAfter)) {
        // The same text: the stored data beyond it differs.
        AddLine(text, kDetail,
                FormatText(_(u"Stored data: %s bytes, after restoring: %s bytes"),
                           {NumberText(change.bytesBefore), NumberText(change.bytesAfter)}));
      }
      return;
  }
}

void AddScope(std::u16string& text, std::u16string_view heading, const ScopeRestore& scope) {
  text += heading;
  text += kLineEnd;
  if (!scope.ChangesAnything()) {
    text += u"    ";
    text += _(u"No change");
    text += kLineEnd;
  }
  for (const VariableChange& change : scope.changes) AddChange(text, change);
  AddList(text, _(u"Values of other types written as the script holds them: %s"), NamesOf(scope.otherValues));
  AddList(text, _(u"Not restored, Windows can not carry the name: %s"), scope.skipped);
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
