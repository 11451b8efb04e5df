// Heavy but plausible environments: a long chain of references against as
// many variables without references, and a huge value expanded in the tree
// view. The trees live in memory; probes reach the real file system.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/ETree.h"
#include "platform/FileSystemWin.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "ui/TreeView.h"
#include "win/Benchmarks.h"
#include "win/SilentPrompts.h"

namespace zelkora::bench {

namespace {

constexpr int kChainLength = 3000;
constexpr int kHugeElements = 262000;
constexpr int kLongElements = 3000;
constexpr int kShortElements = 60;

std::u16string Padded(int n) {
  std::wstring digits = std::to_wstring(n);
  digits.insert(0, 4 - digits.size(), L'0');
  return platform::ToUtf16(digits);
}

// One scope in memory, validated without a probe cache: every Verify is a
// full tick.
class MemoryScope : public IPushInterface {
 public:
  void Push() override {}
  void Undo() override {}

  platform::WinRegistry registry_;
  platform::WinFileSystem fileSystem_;
  SilentPrompts prompts_;
  TETree tree_{{registry_, fileSystem_, prompts_}, this};
};

// CH_0000=%CH_0001%, ..., the last one C:\Windows: each variable's value
// needs all the others behind it.
MemoryScope& Chain() {
  static MemoryScope scope;
  static const bool filled = [] {
    TETree::UpdateBatch batch(scope.tree_);
    for (int i = 0; i < kChainLength; ++i) {
      const std::u16string value = i + 1 < kChainLength ? u"%CH_" + Padded(i + 1) + u"%" : u"C:\\Windows";
      scope.tree_.AddVariable(u"CH_" + Padded(i), value, TRegDataType::rdExpandString, false);
    }
    return true;
  }();
  (void)filled;
  return scope;
}

// As many variables of at least the same length, no references.
MemoryScope& Flat() {
  static MemoryScope scope;
  static const bool filled = [] {
    TETree::UpdateBatch batch(scope.tree_);
    for (int i = 0; i < kChainLength; ++i) {
      scope.tree_.AddVariable(u"FL_" + Padded(i), u"C:\\Windows", TRegDataType::rdExpandString, false);
    }
    return true;
  }();
  (void)filled;
  return scope;
}

// A window holding one tree view over a tree with one variable of
// `elements` elements: 262,000 make a value of about 1 MB.
class HugeView : public IPushInterface {
 public:
  explicit HugeView(int elements) {
    std::u16string value;
    for (int i = 0; i < elements; ++i) {
      if (i > 0) value += u';';
      value += u"e" + platform::ToUtf16(std::to_wstring(i % 100));
    }
    tree_.AddVariable(u"HUGE", value, TRegDataType::rdExpandString, false);
    tree_.AddVariable(u"OTHER", u"x", TRegDataType::rdString, false);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HugeView::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZelkoraBenchHost";
    RegisterClassW(&windowClass);
    host_ = CreateWindowExW(0, L"ZelkoraBenchHost", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 600, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (host_ == nullptr) throw std::runtime_error("no host window");
    SetWindowLongPtrW(host_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    view_ = std::make_unique<ui::TreeView>(tree_, fileSystem_, ui::TreeView::Callbacks{});
    view_->Create(host_, 1, images_);
    MoveWindow(view_->hwnd(), 0, 0, 400, 600, FALSE);
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    Pump();
  }
  ~HugeView() override {
    view_.reset();
    DestroyWindow(host_);
    ImageList_Destroy(images_);
  }
  HugeView(const HugeView&) = delete;
  HugeView& operator=(const HugeView&) = delete;

  void Push() override {}
  void Undo() override {}

  // The huge variable collapsed, never expanded in the view, and focused.
  void Reset() {
    tree_.FullCollapse();
    tree_.ActivateNode(tree_.FindVariable(u"HUGE"));
    Pump();
  }
  // The user's expand: the Right key on the focused variable.
  void Expand() { SendMessageW(view_->hwnd(), WM_KEYDOWN, VK_RIGHT, 0); }
  // A key on the view, handled and painted as the message loop would.
  void Key(UINT key) {
    SendMessageW(view_->hwnd(), WM_KEYDOWN, key, 0);
    Settle();
  }
  // One notch of the wheel down, painted.
  void WheelDown() {
    SendMessageW(view_->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Settle();
  }
  // Whether the variable's last element has its row in the window.
  bool ShowsLastElement() {
    const std::optional<RECT> row = view_->RowRect(*tree_.FindVariable(u"HUGE")->Children().back());
    RECT client{};
    GetClientRect(view_->hwnd(), &client);
    return row && row->top >= 0 && row->bottom <= client.bottom;
  }
  // An in-place edit of the focused element, and one character typed in it.
  void StartEdit() {
    view_->StartEditFocused();
    Settle();
  }
  void Type(wchar_t c) {
    if (ui::TETreeEdit* edit = view_->InPlaceEdit()) SendMessageW(edit->hwnd(), WM_CHAR, c, 0);
    Settle();
  }
  void EndEdit() {
    view_->EndEditing(false, true);
    Settle();
  }
  void Settle() {
    Pump();
    UpdateWindow(host_);
    RedrawWindow(host_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

 private:
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HugeView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NOTIFY && self != nullptr && self->view_) {
      return self->view_->OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  platform::WinRegistry registry_;
  platform::WinFileSystem fileSystem_;
  SilentPrompts prompts_;
  TETree tree_{{registry_, fileSystem_, prompts_}, this};
  HWND host_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::unique_ptr<ui::TreeView> view_;
};

HugeView& Huge() {
  static HugeView view(kHugeElements);
  return view;
}

// A user PATH as long as a developer's machine may grow one.
HugeView& Long() {
  static HugeView view(kLongElements);
  return view;
}

// A variable that fits in a few screens, to compare with.
HugeView& Short() {
  static HugeView view(kShortElements);
  return view;
}

double Nanoseconds(std::chrono::steady_clock::time_point start) {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

void AddHeavyBenchmarks(Harness& harness) {
  harness.AddTimed("verify_tick_chain", [] { Chain().tree_.Verify(); });
  harness.AddTimed("verify_tick_flat", [] { Flat().tree_.Verify(); });
  harness.AddFigure("expand_262k", [] {
    HugeView& view = Huge();
    view.Reset();
    const auto start = std::chrono::steady_clock::now();
    view.Expand();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  }, 5);
  // From the expand of a 3,000-element variable to its last element shown
  // and focused by End.
  harness.AddFigure("long_3000_show_end", [] {
    HugeView& view = Long();
    view.Reset();
    const auto start = std::chrono::steady_clock::now();
    view.Expand();
    view.Key(VK_END);
    const double elapsed = Nanoseconds(start);
    if (!view.ShowsLastElement()) throw std::runtime_error("End did not reach the last element");
    return elapsed;
  }, 5);
  // The wheel from the top to the last element, one painted notch at a time,
  // divided by the notches: the cost of one notch, for a long variable and
  // for a short one.
  const auto wheelNotch = [](HugeView& (*make)(), int elements) {
    return [make, elements] {
      HugeView& view = make();
      view.Reset();
      view.Expand();
      view.Key(VK_HOME);
      int notches = 0;
      const auto start = std::chrono::steady_clock::now();
      while (!view.ShowsLastElement() && notches < 2 * elements) {
        view.WheelDown();
        ++notches;
      }
      const double elapsed = Nanoseconds(start);
      if (!view.ShowsLastElement()) throw std::runtime_error("the wheel did not reach the last element");
      return elapsed / notches;
    };
  };
  harness.AddFigure("long_3000_wheel_notch", wheelNotch(&Long, kLongElements), 3);
  harness.AddFigure("long_60_wheel_notch", wheelNotch(&Short, kShortElements), 3);
  // One character typed into the edit of the variable's middle element.
  harness.AddFigure("long_3000_keystroke", [] {
    HugeView& view = Long();
    view.Reset();
    view.Expand();
    view.Key(VK_END);
    for (int i = 0; i < kLongElements / 2; ++i) view.Key(VK_UP);
    view.StartEdit();
    constexpr int kKeys = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) view.Type(L'x');
    const double elapsed = Nanoseconds(start);
    view.EndEdit();
    return elapsed / kKeys;
  }, 3);
}

}  // namespace zelkora::bench
