// Drives the editor as a user and another program would, in random order:
// edits, restores, undo and redo, saves answered Yes, No or Cancel, and the
// key changed from outside between loading, the conflict question and the
// save. After every save it checks:
//  - a value neither the user nor the other program touched keeps its bytes;
//  - a save refused or cancelled wrote nothing;
//  - after a save that wrote everything, the window is unmodified, every
//    variable it shows is in the key with that value and type, and the key
//    holds no string value the window lacks (a deleted or renamed variable
//    is gone), the other program's own names aside.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "model/Restore.h"
#include "base/TextServices.h"
#include "settings/Exclusions.h"
#include "editor/Editor.h"

namespace {

using namespace zelkora;

// Every read and write in this file targets the user environment key under this root. The system
// key is only created.
constexpr RegRoot kRoot = RegRoot::CurrentUser;

// The promise is printed to stderr before aborting, so the crash report names the property that
// failed.
void Require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

// Short names over letters that fold in different ways, and the name of a
// read-only variable, so that names collide by one rule and not another.
std::u16string Name(FuzzedDataProvider& input) {
  // One draw in eight, the value 0 of 0..7, yields USERNAME. It is the only name that
  // readProcessVariable answers with a non-empty value.
  if (input.ConsumeIntegralInRange(0, 7) == 0) return u"USERNAME";
  // The units include NUL, ';', '"', '=' and '%', and names have 0 to 3 units, so empty names and
  // names with separators occur.
  static constexpr char16_t kUnits[] = {u'a', u'A', u'b', u'B', u'\u00DF', u'\u0131', u'I', u'i',
                                        u'\u00E9', u';', u'"', u'=', u'%', u'\0'};
  std::u16string name;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 3);
  for (std::size_t i = 0; i < length; ++i) name.push_back(input.PickValueInArray(kUnits));
  return name;
}

std::u16string Text(FuzzedDataProvider& input) {
  static constexpr char16_t kUnits[] = {u'a', u';', u'"', u'%', u'\\', u' ', u'\n', u'\u00DF'};
  std::u16string text;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 10);
  for (std::size_t i = 0; i < length; ++i) text.push_back(input.PickValueInArray(kUnits));
  return text;
}

RegValue Value(FuzzedDataProvider& input) {
  // The type is a bare number from 0 to 4. A text type gets encoded text half the time; otherwise
  // any type gets up to 12 raw bytes, which may be ill-formed as text.
  RegValue value{Name(input), input.ConsumeIntegralInRange<std::uint32_t>(0, 4), {}};
  if (IsRegTextType(value.type) && input.ConsumeBool()) {
    value.bytes = EncodeRegText(Text(input));
  } else {
    value.bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 12));
  }
  return value;
}

// Runs whileAsked before delegating, so a change from outside lands while the yes/no/cancel
// question is open, and the scripted answer is returned afterwards.
class Prompts : public testing::ScriptedPrompts {
 public:
  ModalResult AskYesNoCancel(std::u16string_view text) override {
    if (whileAsked) whileAsked();
    return testing::ScriptedPrompts::AskYesNoCancel(text);
  }
  std::function<void()> whileAsked;
};

class Run {
 public:
  // The values are stored before Start, so the editor loads them. EnterTree then makes the user
  // tree current for every Step.
  explicit Run(FuzzedDataProvider& input) : input_(input) {
    registry_.CreateKey(RegRoot::LocalMachine, Editor::kSystemKey);
    registry_.CreateKey(kRoot, Editor::kUserKey);
    const std::size_t count = input_.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < count; ++i) Store(Value(input_));
    EditorSystem system;
    system.readProcessVariable = [](std::u16string_view name) {
      return name == u"USERNAME" ? std::u16string(u"ann") : std::u16string();
    };
    // Recording the history may wait on a warning: another program may
    // write meanwhile, as it may while a question is open.
    system.recordHistory = [this](const std::vector<const TETree*>&) {
      // std::exchange clears the flag, so at most one outside change happens per save even if
      // history is recorded more than once.
      if (std::exchange(changeWhileRecording_, false)) ChangeOutside();
    };
    editor_ = std::make_unique<Editor>(TreeServices{registry_, fileSystem_, prompts_}, std::move(system), exclusions_);
    editor_->Start(true);
    editor_->EnterTree(editor_->UserTree());
  }

  void Step() {
    TETree& tree = editor_->UserTree();
    // A writable variable is picked before the action is drawn, so input is consumed even by
    // actions that ignore it.
    TreeNode* variable = PickWritable();
    // Values 9 and 10 both fall to the default, so a save is two draws in eleven.
    switch (input_.ConsumeIntegralInRange(0, 10)) {
      case 0:
        // Every action marks the names it affects before acting, so the untouched-bytes check in
        // Save exempts them.
        if (variable == nullptr || variable->Children().empty()) break;
        UserTouches(tree.GetVariableName(*variable));
        tree.ActivateNode(variable->Children().back().get());
        tree.FinishEditing();
        // FinishEditing closes any edit still open before the new text is accepted on the node
        // that activation focused.
        tree.AcceptEdit(*tree.GetFocusedNode(), Text(input_));
        break;
      case 1:
        if (variable == nullptr) break;
        UserTouches(tree.GetVariableName(*variable));
        tree.ActivateNode(variable);
        tree.DeleteSelectedNodes();
        break;
      case 2: {
        if (variable == nullptr) break;
        const std::u16string newName = Name(input_);
        // Both names are marked, because the old one leaves the key and the new one may match a
        // value already stored.
        UserTouches(tree.GetVariableName(*variable));
        UserTouches(newName);
        tree.AcceptEdit(*variable, newName);
        break;
      }
      case 3: {
        const std::u16string name = Name(input_);
        // Empty names and names the tree already has are skipped, so the add never collides.
        if (name.empty() || tree.IsExist(name)) break;
        UserTouches(name);
        tree.UndoableAddVariable(name, Text(input_), TRegDataType::rdExpandString, false);
        break;
      }
      case 4:
        if (variable == nullptr) break;
        UserTouches(tree.GetVariableName(*variable));
        tree.ActivateNode(variable);
        tree.UndoableChangeType();
        break;
      case 5:
        // Undo and redo mark nothing: every name they can change was marked when the action was
        // first done, and the touched sets are never cleared.
        if (editor_->UndoStack().IsUndoable()) editor_->Undo();
        break;
      case 6:
        if (editor_->UndoStack().IsRedoable()) editor_->Redo();
        break;
      case 7: {
        // A restore may remove any variable and carries its own names.
        for (const auto& shown : tree.Variables()) UserTouches(tree.GetVariableName(*shown));
        // Only the user part of the source is present, and the path is empty.
        RestoreSource source;
        source.user.present = true;
        const std::size_t count = input_.ConsumeIntegralInRange<std::size_t>(0, 4);
        for (std::size_t i = 0; i < count; ++i) {
          RegValue value = Value(input_);
          UserTouches(value.name);
          source.user.values.push_back(std::move(value));
        }
        editor_->Restore(source, u"");
        break;
      }
      case 8:
        ChangeOutside();
        break;
      default:
        Save();
        break;
    }
  }

 private:
  // Read-only variables, such as the one fed by USERNAME, are never picked. The result is nullptr
  // when none is writable, and input is consumed only when there is a choice.
  TreeNode* PickWritable() {
    const TETree& tree = editor_->UserTree();
    std::vector<TreeNode*> writable;
    for (const auto& variable : tree.Variables()) {
      if (!tree.GetVariableReadOnly(*variable)) writable.push_back(variable.get());
    }
    if (writable.empty()) return nullptr;
    return writable[input_.ConsumeIntegralInRange<std::size_t>(0, writable.size() - 1)];
  }

  void Store(const RegValue& value) { registry_.SetRaw(kRoot, Editor::kUserKey, value.name, value.type, value.bytes); }
  // Names are kept folded, so a later lookup in another case still finds them.
  void UserTouches(std::u16string_view name) { userTouched_.insert(FoldName(name)); }

  void ChangeOutside() {
    // Every outside change is counted, including the deletion of a name that may not exist. Save
    // compares this count with the registry's write count.
    ++outsideWrites_;
    if (input_.ConsumeBool()) {
      RegValue value = Value(input_);
      outsideTouched_.insert(FoldName(value.name));
      Store(value);
    } else {
      const std::u16string name = Name(input_);
      outsideTouched_.insert(FoldName(name));
      registry_.Open(kRoot, Editor::kUserKey, RegAccess::Full)->DeleteValue(name);
    }
  }

  // A raw copy of the user key in enumeration order, used as the before state of a save.
  std::vector<RegValue> Everything() const {
    std::vector<RegValue> values;
    for (std::u16string& name : registry_.GetValueNames(kRoot, Editor::kUserKey)) {
      RawRegValue raw = *registry_.GetRaw(kRoot, Editor::kUserKey, name);
      values.push_back({std::move(name), raw.type, std::move(raw.bytes)});
    }
    return values;
  }

  void Save() {
    static constexpr ModalResult kAnswers[] = {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
    prompts_.answer = input_.PickValueInArray(kAnswers);
    const bool changeWhileAsked = input_.ConsumeBool();
    prompts_.whileAsked = [this, changeWhileAsked] {
      if (changeWhileAsked) ChangeOutside();
    };
    changeWhileRecording_ = input_.ConsumeBool();
    const std::vector<RegValue> before = Everything();
    // The registry's write count and the outside count are both taken before saving; the
    // refused-save check compares their growth.
    const std::size_t writesBefore = registry_.WriteCount();
    const std::size_t outsideBefore = outsideWrites_;
    std::optional<Editor::SaveOutcome> outcome;
    try {
      // A TreeSaveError leaves outcome empty and is checked as a refused save.
      outcome = editor_->Save();
    } catch (const TreeSaveError&) {
    } catch (const RegistryError&) {
      std::abort();  // the double refuses nothing a save may write
    }
    prompts_.whileAsked = nullptr;
    changeWhileRecording_ = false;

    // This check holds for every outcome, including errors and cancellation.
    for (const RegValue& old : before) {
      const std::u16string folded = FoldName(old.name);
      if (userTouched_.contains(folded) || outsideTouched_.contains(folded)) continue;
      const std::optional<RawRegValue> now = registry_.GetRaw(kRoot, Editor::kUserKey, old.name);
      Require(now.has_value() && now->type == old.type && now->bytes == old.bytes, "untouched values keep their bytes");
    }
    if (!outcome || *outcome == Editor::SaveOutcome::Cancelled) {
      // The other program's change during the question is its own write.
      Require(registry_.WriteCount() - writesBefore <= outsideWrites_ - outsideBefore, "a refused save writes nothing");
      return;
    }
    // Outcomes other than Saved and Cancelled are held only to the untouched-values check above.
    if (*outcome != Editor::SaveOutcome::Saved) return;

    Require(!editor_->IsModified(), "a full save leaves the window unmodified");
    const TETree& tree = editor_->UserTree();
    // A second tree loads the key through the same path, with the same exclusions, so it sees
    // exactly what a fresh load would show.
    TETree stored({registry_, fileSystem_, prompts_}, nullptr);
    stored.SetExclusions(&exclusions_);
    stored.LoadFromRegistry(kRoot, Editor::kUserKey);
    for (const auto& variable : tree.Variables()) {
      const std::u16string& name = tree.GetVariableName(*variable);
      if (tree.GetVariableReadOnly(*variable) || outsideTouched_.contains(FoldName(name))) continue;
      const TreeNode* there = stored.FindVariable(name);
      // The name must match exactly, not just by SameName, so a save must keep the shown case.
      Require(there != nullptr && stored.GetVariableName(*there) == name &&
              stored.GetVariableValue(*there) == tree.GetVariableValue(*variable) &&
              stored.GetVariableType(*there) == tree.GetVariableType(*variable),
              "the key holds each variable as shown");
    }
    // Every string variable in the key must match a writable shown variable by SameName, so
    // deleted or renamed variables must be gone. Names the outside program touched are exempt.
    for (const auto& variable : stored.Variables()) {
      const std::u16string& name = stored.GetVariableName(*variable);
      if (outsideTouched_.contains(FoldName(name))) continue;
      bool shown = false;
      for (const auto& mine : tree.Variables()) {
        shown = shown || (!tree.GetVariableReadOnly(*mine) && SameName(tree.GetVariableName(*mine), name));
      }
      Require(shown, "the key holds no variable the window lacks");
    }
  }

  // The data provider belongs to the caller and must outlive the Run.
  FuzzedDataProvider& input_;
  MemoryRegistry registry_;
  testing::FakeFileSystem fileSystem_;
  Prompts prompts_;
  TExclusions exclusions_;
  std::unique_ptr<Editor> editor_;
  // These sets grow across all steps and are never cleared, so once a name is touched it is exempt
  // from the checks for the rest of the input.
  std::unordered_set<std::u16string> userTouched_;
  std::unordered_set<std::u16string> outsideTouched_;
  std::size_t outsideWrites_ = 0;
  // Armed by Save just before saving and cleared right after, so history recorded outside a save
  // never triggers an outside change.
  bool changeWhileRecording_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Run run(input);
  // At most 16 steps, stopping early once the input is used up.
  for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) run.Step();
  return 0;
}
