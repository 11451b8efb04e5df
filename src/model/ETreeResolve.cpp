// TETree: expansion of %NAME% references and validation of paths.
//
// A reference is replaced by the referenced variable's value, itself
// expanded, each variable at most once per resolver: one validation pass
// shares one resolver, so it is linear in the length of the values. A
// variable whose expansion needs itself is a loop; only a value that is
// nothing but a reference to its own variable stands for itself, as one
// more pass would not change it.
#include <algorithm>
#include <memory>
#include <utility>

#include "i18n/Translate.h"
#include "model/ETree.h"
#include "model/EnvironmentMerge.h"
#include "model/NameHash.h"
#include "model/PathProbes.h"
#include "model/PathRules.h"
#include "model/ImmediateProbes.h"
#include "model/ValueList.h"

namespace zelkora {

namespace {

struct Expansion {
  std::shared_ptr<const std::u16string> text;
  ExpandFault fault = ExpandFault::None;
};

// The name of `text` when it is exactly one reference, "%NAME%".
std::optional<std::u16string_view> SoleReference(std::u16string_view text) {
  if (text.size() < 2 || text.front() != u'%' || text.back() != u'%') return std::nullopt;
  const std::u16string_view name = text.substr(1, text.size() - 2);
  if (name.find(u'%') != std::u16string_view::npos) return std::nullopt;
  return name;
}

}  // namespace

class TETree::Resolver {
 public:
  explicit Resolver(const TETree& tree) : tree_(tree) {}

  // Room for a pass that may meet this many variables, each at most once.
  void Reserve(std::size_t variables) {
    values_.reserve(variables);
    stack_.reserve(variables + 1);
  }

  Expansion Expand(std::u16string_view text) { return Run(nullptr, text); }

  // The expansion of `variable`, whose whole value is `value`: shared with
  // every reference to it, so a variable of one element is resolved once.
  Expansion ExpandVariable(const TreeNode& variable, std::u16string_view name, std::u16string_view value) {
    const auto [known, fresh] = values_.try_emplace(&variable);
    Value& slot = known->second;
    if (!fresh) return slot.expansion;
    const auto sole = SoleReference(value);
    if (sole && SameNameEqual{}(*sole, name)) {
      slot = Value{{std::make_shared<const std::u16string>(value)}, true};
      return slot.expansion;
    }
    Run(&slot, value);
    return slot.expansion;
  }

 private:
  struct Value;

  Expansion Run(Value* target, std::u16string_view text) {
    stack_.clear();
    stack_.emplace_back(target, text, nullptr);
    Expansion result;
    while (!stack_.empty()) {
      if (!Step(stack_.back())) continue;
      Expansion done = Finish(stack_.back());
      Value* const slot = stack_.back().slot;
      stack_.pop_back();
      if (slot == nullptr) {
        result = std::move(done);
      } else {
        *slot = Value{std::move(done), true};
      }
    }
    return result;
  }

  struct Value {
    Expansion expansion;
    bool done = false;  // false while the variable's own expansion runs
  };
  struct Frame {
    Frame(Value* of, std::u16string_view text, std::unique_ptr<std::u16string> joined)
        : slot(of), owned(std::move(joined)), raw(owned ? std::u16string_view(*owned) : text) {}
    // Where the variable's value goes; null for the text asked about.
    Value* slot;
    // A value of several elements joined; one element is read where it stands.
    std::unique_ptr<std::u16string> owned;
    std::u16string_view raw;
    std::size_t pos = 0;
    std::u16string out;
    ExpandFault fault = ExpandFault::None;
    bool substituted = false;
    // The value when the text is exactly one reference, shared not copied.
    std::shared_ptr<const std::u16string> sole;
    const Value* waitingFor = nullptr;
  };

  const TreeNode* Lookup(std::u16string_view name) const {
    if (const TreeNode* own = tree_.FindVariable(name)) return own;
    const TETree* resolving = tree_.resolvingTree_;
    return resolving != nullptr ? resolving->FindVariable(name) : nullptr;
  }

  // Appends a finished value; false when the frame is finished by it.
  bool Append(Frame& frame, const Expansion& value) {
    if (value.fault != ExpandFault::None) {
      frame.fault = value.fault;
      return false;
    }
    if (frame.out.empty() && frame.pos == frame.raw.size()) {
      // The whole text is this one reference: its value is shared, not copied.
      frame.sole = value.text;
      frame.substituted = true;
      if (frame.sole->size() <= kMaxExpandedLength) return true;
      frame.fault = ExpandFault::Length;
      return false;
    }
    frame.out += *value.text;
    frame.substituted = true;
    if (frame.out.size() > kMaxExpandedLength) {
      frame.fault = ExpandFault::Length;
      return false;
    }
    return true;
  }

  // Scans on; true when the frame is finished, false when it waits for a
  // variable pushed above it.
  bool Step(Frame& frame) {
    if (frame.waitingFor != nullptr) {
      if (!Append(frame, std::exchange(frame.waitingFor, nullptr)->expansion)) return true;
    }
    const std::u16string_view raw = frame.raw;
    while (frame.pos < raw.size()) {
      const std::size_t open = raw.find(u'%', frame.pos);
      if (open == std::u16string::npos) break;
      const std::size_t close = raw.find(u'%', open + 1);
      if (close == std::u16string::npos) break;  // an unclosed reference stays as written
      frame.out.append(raw.substr(frame.pos, open - frame.pos));
      const std::u16string_view name = raw.substr(open + 1, close - open - 1);
      frame.pos = close + 1;
      const TreeNode* target = Lookup(name);
      if (target == nullptr) {
        frame.out.append(raw.substr(open, close + 1 - open));
        continue;
      }
      // Elements of an unordered_map stay where they are: `slot` outlives rehashing.
      const auto [known, fresh] = values_.try_emplace(target);
      Value& slot = known->second;
      if (!fresh) {
        if (!slot.done) {
          frame.fault = ExpandFault::Loop;
          return true;
        }
        if (!Append(frame, slot.expansion)) return true;
        continue;
      }
      const auto& elements = target->Children();
      std::unique_ptr<std::u16string> joined;
      if (elements.size() != 1) joined = std::make_unique<std::u16string>(tree_.GetVariableValue(*target));
      const std::u16string_view value = joined ? std::u16string_view(*joined) : tree_.GetElement(*elements.front());
      // Found by `name`, so a sole reference of the same name is the variable itself.
      const auto sole = SoleReference(value);
      if (sole && SameNameEqual{}(*sole, name)) {
        slot = Value{{std::make_shared<const std::u16string>(value)}, true};
        if (!Append(frame, slot.expansion)) return true;
        continue;
      }
      frame.waitingFor = &slot;
      // `frame` is not touched after this: the push may move it.
      stack_.emplace_back(&slot, value, std::move(joined));
      return false;
    }
    frame.out.append(raw.substr(frame.pos));
    frame.pos = raw.size();
    if (frame.substituted && !frame.sole && frame.out.size() > kMaxExpandedLength) frame.fault = ExpandFault::Length;
    return true;
  }

  static Expansion Finish(Frame& frame) {
    if (frame.fault != ExpandFault::None) return {nullptr, frame.fault};
    if (frame.sole) return {std::move(frame.sole), ExpandFault::None};
    return {std::make_shared<const std::u16string>(std::move(frame.out)), ExpandFault::None};
  }

  const TETree& tree_;
  std::unordered_map<const TreeNode*, Value> values_;
  std::vector<Frame> stack_;
};

std::u16string TETree::FaultMessage(ExpandFault fault) {
  return fault == ExpandFault::Loop ? _(u"Infinite loop detected")
                                    : _(u"Expanded value exceeds length limit of 32767 characters");
}

std::optional<std::u16string> TETree::ExpandVariables(std::u16string_view text) const {
  Resolver resolver(*this);
  Expansion expansion = resolver.Expand(text);
  if (expansion.fault != ExpandFault::None) return std::nullopt;
  return *expansion.text;
}

std::size_t TETree::ProgramValueLength(const TreeNode& variable) const {
  const std::u16string value = GetVariableValue(variable);
  std::size_t length = value.size();
  if (GetVariableType(variable) != TRegDataType::rdString) {
    Resolver resolver(*this);
    const Expansion expansion = resolver.Expand(value);
    // The expansion stops at the limit: all that is known is that it is over.
    if (expansion.fault == ExpandFault::Length) length = std::max(length, kMaxExpandedLength + 1);
    if (expansion.fault == ExpandFault::None) length = expansion.text->size();
  }
  const std::u16string& name = GetVariableName(variable);
  if (root_ == RegRoot::LocalMachine || resolvingTree_ == nullptr || !UserValueExtendsSystem(name)) return length;
  const TreeNode* system = resolvingTree_->FindVariable(name);
  if (system == nullptr) return length;
  // Joined as MergedValue joins them: no separator beside an empty part.
  const std::size_t systemLength = resolvingTree_->ProgramValueLength(*system);
  if (systemLength == 0 || length == 0) return systemLength + length;
  return systemLength + 1 + length;
}

std::u16string TETree::ExpandedOrMessage(const TreeNode& variable, std::u16string_view text) const {
  if (GetVariableType(variable) == TRegDataType::rdString) return std::u16string(text);
  Resolver resolver(*this);
  Expansion expansion = resolver.Expand(text);
  return expansion.fault == ExpandFault::None ? *expansion.text : FaultMessage(expansion.fault);
}

std::u16string TETree::GetVariableValueEx(const TreeNode& variable) const {
  return ExpandedOrMessage(variable, GetVariableValue(variable));
}

std::u16string TETree::GetElementEx(const TreeNode& element) const {
  return ExpandedOrMessage(element, GetElement(element));
}

std::vector<std::optional<std::u16string>> TETree::GetElementsEx(const TreeNode& variable) const {
  std::vector<std::optional<std::u16string>> expanded;
  expanded.reserve(variable.children_.size());
  const bool expandable = GetVariableType(variable) != TRegDataType::rdString;
  Resolver resolver(*this);
  for (const auto& element : variable.children_) {
    const std::u16string& raw = GetElement(*element);
    if (!expandable) {
      expanded.emplace_back(raw);
      continue;
    }
    Expansion expansion = resolver.Expand(raw);
    if (expansion.fault == ExpandFault::None) {
      expanded.emplace_back(*expansion.text);
    } else {
      expanded.emplace_back();
    }
  }
  return expanded;
}

// Nothing that validation looks at has changed since the last pass.
bool TETree::IsVerifiedNow() const {
  if (!verified_ || probeCache_ == nullptr) return false;
  return verified_->generation == contentGeneration_ && verified_->resolvingTree == resolvingTree_ &&
         (resolvingTree_ == nullptr || verified_->resolvingGeneration == resolvingTree_->contentGeneration_) &&
         verified_->probeGeneration == probeCache_->Generation();
}

void TETree::Verify() {
  if (IsVerifiedNow()) return;
  ImmediateProbes ownProbes(services_.fileSystem);
  IPathProbes& probes = probeCache_ != nullptr ? *probeCache_ : ownProbes;
  {
    // One batch: a row whose element and own flag both change repaints once.
    UpdateBatch batch(*this);
    IPathProbes::PassScope scope(probes);
    Resolver resolver(*this);
    resolver.Reserve(variables_.size() + (resolvingTree_ != nullptr ? resolvingTree_->variables_.size() : 0));
    for (const auto& variable : variables_) VerifyVariable(*variable, resolver, probes);
  }
  verified_ = VerifiedState{contentGeneration_, resolvingTree_,
                            resolvingTree_ != nullptr ? resolvingTree_->contentGeneration_ : 0, probes.Generation()};
}

void TETree::VerifyVariable(TreeNode& variable, Resolver& resolver, IPathProbes& probes) {
  const std::u16string& name = GetVariableName(variable);
  if (root_ != RegRoot::LocalMachine && name == u"HOMEPATH") {
    const std::u16string path = GetValueByName(u"HOMEDRIVE") + GetVariableValue(variable);
    if (const std::optional<bool> directory = probes.Directory(path)) MarkWrongPath(variable, !*directory);
    return;
  }
  const bool check = IsCheckName(name);
  const bool split = IsSplitName(name);
  const bool expandable = GetVariableType(variable) != TRegDataType::rdString;
  bool variableWrong = false;
  ExpandFault variableFault = ExpandFault::None;
  std::vector<std::u16string> pieces;
  // Elements of a split variable are compared with each other, and with the
  // system's, by the directory they name.
  std::vector<std::u16string> keys;
  if (split) keys.reserve(variable.children_.size());
  for (const auto& element : variable.children_) {
    // nullopt while a path of the element has no answer yet.
    std::optional<bool> wrong = false;
    ExpandFault fault = ExpandFault::None;
    if (check || split) {
      const std::u16string& raw = GetElement(*element);
      Expansion expansion;
      if (expandable) {
        expansion = variable.children_.size() == 1 ? resolver.ExpandVariable(variable, name, raw) : resolver.Expand(raw);
        fault = expansion.fault;
      }
      const std::u16string* text = fault == ExpandFault::None ? (expandable ? expansion.text.get() : &raw) : nullptr;
      if (split) keys.push_back(text != nullptr && !text->empty() ? PathKey(*text) : std::u16string());
      // Faults and missing paths are shown only for variables that are checked.
      if (!check) fault = ExpandFault::None;
      // A text that failed to expand is no path: only its fault is shown.
      if (check && text != nullptr) {
        // Splitting a text without separators or quotes yields the text itself.
        if (split && text->find_first_of(u";\"") != std::u16string::npos) {
          SplitValue(*text, pieces);
          for (const std::u16string& piece : pieces) {
            if (!LooksLikePath(piece)) continue;
            const std::optional<bool> missing = probes.Missing(piece);
            if (missing == true) {
              wrong = true;
              break;
            }
            if (!missing) wrong.reset();
          }
        } else if (LooksLikePath(*text)) {
          wrong = probes.Missing(*text);
        }
      }
    }
    if (wrong) MarkWrongPath(*element, *wrong);
    MarkExpandFault(*element, fault);
    variableWrong = variableWrong || element->Data().GetWrongPath();
    if (variableFault == ExpandFault::None) variableFault = fault;
  }
  MarkWrongPath(variable, variableWrong);
  MarkExpandFault(variable, variableFault);
  MarkDuplicates(variable, keys);
}

// Later elements point at the first of their kind; clean-up removes those
// within the variable, never across scopes.
void TETree::MarkDuplicates(TreeNode& variable, const std::vector<std::u16string>& keys) {
  const auto inSystem = keys.empty() ? std::unordered_map<std::u16string, std::uint32_t>{}
                                     : SystemPathKeys(GetVariableName(variable));
  std::unordered_map<std::u16string_view, std::uint32_t> first;
  for (std::size_t i = 0; i < variable.children_.size(); ++i) {
    std::uint32_t own = 0;
    std::uint32_t system = 0;
    if (i < keys.size() && !keys[i].empty()) {
      const auto [known, fresh] = first.try_emplace(keys[i], static_cast<std::uint32_t>(i + 1));
      if (!fresh) own = known->second;
      if (const auto found = inSystem.find(keys[i]); found != inSystem.end()) system = found->second;
    }
    TreeNode& element = *variable.children_[i];
    if (element.sameAsOwn_ == own && element.sameAsSystem_ == system) continue;
    element.sameAsOwn_ = own;
    element.sameAsSystem_ = system;
    NotifyVerdictChanged(element);
  }
}

// The keys of the same variable's elements in the system scope, each with
// the number of its first element; none for the system tree itself, and none
// where the user's value replaces the system's: there the user's copy of a
// system element is the only one a program sees.
std::unordered_map<std::u16string, std::uint32_t> TETree::SystemPathKeys(std::u16string_view name) const {
  std::unordered_map<std::u16string, std::uint32_t> keys;
  const TETree* system = resolvingTree_;
  if (root_ == RegRoot::LocalMachine || system == nullptr || system->root_ != RegRoot::LocalMachine) return keys;
  if (!UserValueExtendsSystem(name)) return keys;
  const TreeNode* variable = system->FindVariable(name);
  if (variable == nullptr || !system->IsSplitName(system->GetVariableName(*variable))) return keys;
  const std::vector<std::optional<std::u16string>> texts = system->GetElementsEx(*variable);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] && !texts[i]->empty()) keys.try_emplace(PathKey(*texts[i]), static_cast<std::uint32_t>(i + 1));
  }
  return keys;
}

// A verdict is not content: what was derived from the tree stays valid.
void TETree::NotifyVerdictChanged(const TreeNode& node) {
  const std::uint64_t generation = contentGeneration_;
  NotifyNodeChanged(node);
  contentGeneration_ = generation;
}

void TETree::MarkWrongPath(TreeNode& node, bool flag) {
  TNodeData& data = node.Data();
  if (data.GetWrongPath() == flag) return;
  data.SetWrongPath(flag);
  NotifyVerdictChanged(node);
}

void TETree::MarkExpandFault(TreeNode& node, ExpandFault fault) {
  if (node.expandFault_ == fault) return;
  node.expandFault_ = fault;
  NotifyVerdictChanged(node);
}

}  // namespace zelkora
