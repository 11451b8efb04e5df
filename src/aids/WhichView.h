#pragma once
// The "Which" page of the information panel: an edit box for a command name
// and a report list of every file the search finds for it and every element
// it skips, as FindProgram answers. It follows the trees as they are being
// edited; a double-click or Return on a row shows that row's element in its
// tree. In the name box, Return shows the element of the file that runs, and
// Down goes on to the list.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/WhichProgram.h"
#include "ui/Window.h"

namespace zelkora {
class TETree;
class TProbeCache;
}  // namespace zelkora

namespace zelkora::ui {

class WhichView final : public Window {
 public:
  // Focuses the element `index` of PATH in the tree of `scope`.
  using ShowElement = std::function<void(PathScope scope, std::size_t index)>;

  // All of them outlive the view.
  WhichView(const TETree& system, const TETree& user, TProbeCache& probes, ShowElement showElement);

  void Create(HWND parent, int id);
  // Searches again when the name, either tree or the probes' answers have
  // changed since the last search; cheap otherwise. Call it on every tick.
  void Refresh();

  HWND edit() const { return edit_; }
  // Sets the texts anew in the language now chosen.
  void Retranslate();
  // The name box's label as shown, with its mnemonic.
  std::wstring LabelText() const;
  HWND list() const { return list_; }
  const std::vector<WhichRow>& Rows() const { return rows_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCreate();
  void OnSize(int width, int height);
  LRESULT OnNotify(const NMHDR& header);
  void ShowRow(std::size_t row);
  void ShowWinner();
  void EnterList();
  static LRESULT CALLBACK NameBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
  void Search();
  void Fill();

  struct Inputs {
    std::u16string name;
    std::uint64_t system = 0;
    std::uint64_t user = 0;
    std::uint64_t probes = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;

  const TETree& system_;
  const TETree& user_;
  TProbeCache& probes_;
  ShowElement showElement_;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  std::vector<WhichRow> rows_;
  Inputs searched_;
  bool everSearched_ = false;
};

}  // namespace zelkora::ui
