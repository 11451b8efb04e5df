#pragma once
// The "Which" page of the information panel: an edit box for a command name
// and a report list of every file the search finds for it and every element
// it skips, as FindProgram answers. It follows the trees as they are being
// edited; a double-click or Return on a row shows that row's element in its
// tree. In the name box, Return shows the element of the file that runs, and
// Down goes on to the list.
#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <optional>
#include <vector>

#include "base/LatestJob.h"
#include "model/FolderWatch.h"
#include "model/ImmediateProbes.h"
#include "model/WhichProgram.h"
#include "model/WhichSchedule.h"
#include "kit/ControlHook.h"
#include "kit/Window.h"

namespace zelkora {
class IFileSystem;
class TETree;
}  // namespace zelkora

namespace zelkora::ui {

class WhichView final : public Window {
 public:
  // Focuses the element `index` of PATH in the tree of `scope`.
  using ShowElement = std::function<void(PathScope scope, std::size_t index)>;
  // Makes a watch that calls its argument when folders it watches change.
  using MakeFolderWatch = std::function<std::shared_ptr<IFolderWatch>(std::function<void()> changed)>;

  // All of them outlive the view. The searches probe `fileSystem` from a
  // thread of their own, so a PATH of thousands of folders never holds up
  // the window.
  // Without `makeWatch`, or when a directory cannot be watched, changes on
  // disk show at a search again every few seconds.
  WhichView(const TETree& system, const TETree& user, IFileSystem& fileSystem, ShowElement showElement,
            MakeFolderWatch makeWatch = {});

  void Create(HWND parent, int id);
  // Starts a search when the name or either tree has changed since the last
  // one, or a directory it searched has; directories that cannot be watched
  // are searched again every few seconds. Cheap otherwise. Call it on every
  // tick. The rows follow when the search ends.
  void Refresh();
  // A search is running whose rows are not shown yet.
  bool Searching() const { return schedule_.Searching(); }
  // Searches started so far, finished or not.
  std::uint64_t SearchCount() const { return search_; }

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
  // Answers are kept this long for the next search, which follows an edit
  // at once; when the page searches again is the schedule's to say.
  static constexpr std::chrono::milliseconds kAnswerLife{4000};
  // Posted by a search that has found its rows.
  static constexpr UINT kRowsReady = WM_APP + 1;
  // Posted by the watch when a directory searched has changed.
  static constexpr UINT kDirectoriesChanged = WM_APP + 2;

  void OnCreate();
  void OnSize(int width, int height);
  LRESULT OnNotify(const NMHDR& header);
  void ShowRow(std::size_t row);
  void ShowWinner();
  void EnterList();
  LRESULT OnNameBoxMessage(UINT message, WPARAM wParam, bool& handled);
  // `fresh`: the answers kept from earlier searches may be out of date.
  void StartSearch(const std::u16string& name, bool fresh);
  // A new watch, in place of the one there was.
  void MakeWatch();
  void StopSearch();
  void OnRowsReady();
  void Fill();
  void FitColumns();

  WhichInputs CurrentInputs() const;

  // What a search finds.
  struct SearchAnswer {
    std::vector<WhichRow> rows;
    bool watched = false;  // every directory searched is watched
  };
  // Kept from one search to the next, and used by one at a time: a stopped
  // search may still be probing when the next one starts.
  struct SearchProbes {
    explicit SearchProbes(IFileSystem& fileSystem)
        : cache(fileSystem, &std::chrono::steady_clock::now, kAnswerLife) {}
    std::mutex mutex;
    ImmediateProbes cache;
  };

  const TETree& system_;
  const TETree& user_;
  ShowElement showElement_;
  MakeFolderWatch makeWatch_;
  HWND edit_ = nullptr;
  ControlHook nameBoxHook_;
  HWND list_ = nullptr;
  std::vector<WhichRow> rows_;
  WhichSchedule schedule_;
  std::shared_ptr<IFolderWatch> watch_;
  std::uint64_t search_ = 0;  // searches started
  std::shared_ptr<SearchProbes> probes_;
  std::optional<LatestJob<SearchAnswer>> job_;
};

}  // namespace zelkora::ui
