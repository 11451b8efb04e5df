#pragma once
// The "Which" page of the information panel: an edit box for a command name
// and a report list of every file the search finds for it and every element
// it skips, as FindProgram answers. It follows the trees as they are being
// edited; a double-click or Return on a row shows that row's element in its
// tree. In the name box, Return shows the element of the file that runs, and
// Down goes on to the list.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/FolderWatch.h"
#include "model/PathProbes.h"
#include "model/ProbeCache.h"
#include "model/WhichProgram.h"
#include "ui/Window.h"

namespace zelkora {
class IFileSystem;
class TETree;
}  // namespace zelkora

namespace zelkora::ui {

class WhichView final : public Window {
 public:
  // Focuses the element `index` of PATH in the tree of `scope`.
  using ShowElement = std::function<void(PathScope scope, std::size_t index)>;
  // Makes a watch of folders, `changed` called on any thread when changes
  // wait; unset: nothing is watched.
  using MakeFolderWatch = std::function<std::shared_ptr<IFolderWatch>(std::function<void()> changed)>;

  // All of them outlive the view. The searches probe `fileSystem` from a
  // thread of their own, so a PATH of thousands of folders never holds up
  // the window. `validation` tells when a path of the trees appeared or
  // went; the folders searched are watched for programs made or removed in
  // them, from the first search on.
  WhichView(const TETree& system, const TETree& user, IFileSystem& fileSystem, const IPathProbes& validation,
            MakeFolderWatch makeFolderWatch, ShowElement showElement);

  void Create(HWND parent, int id);
  // Starts a search when the name or either tree has changed since the last
  // one, or a folder it searched, or validation's answers; cheap otherwise,
  // and nothing is searched again over unchanged trees and folders. Call it
  // on every tick. The rows follow when the search ends.
  void Refresh();
  // The next Refresh searches every folder anew (the user's Refresh).
  void Recheck() { recheck_ = true; }
  // A search is running whose rows are not shown yet.
  bool Searching() const { return searching_; }
  // Searches started so far.
  std::uint64_t SearchesStarted() const { return searchesStarted_; }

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
  // at once; older ones are probed again, for folders that cannot be watched.
  static constexpr std::chrono::milliseconds kAnswerLife{4000};
  // Posted by a search that has found its rows.
  static constexpr UINT kRowsReady = WM_APP + 1;

  void OnCreate();
  void OnSize(int width, int height);
  LRESULT OnNotify(const NMHDR& header);
  void ShowRow(std::size_t row);
  void ShowWinner();
  void EnterList();
  static LRESULT CALLBACK NameBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
  void StartSearch();
  void StopSearch();
  // On the search's thread, under the probes' mutex.
  void ForgetChanged();
  void Watch(IFolderWatch& watch, const std::vector<std::u16string>& folders);
  void OnRowsReady();
  void Fill();

  struct Inputs {
    std::u16string name;
    std::uint64_t system = 0;
    std::uint64_t user = 0;
    std::uint64_t validation = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;

  // Handed between the search's thread and the window's.
  struct Mailbox {
    std::mutex mutex;
    std::uint64_t search = 0;
    std::vector<WhichRow> rows;
    // What the next search to run forgets first, even when the search it
    // was given to was stopped before it began.
    std::vector<std::u16string> forget;
    bool forgetAll = false;
  };

  const TETree& system_;
  const TETree& user_;
  ShowElement showElement_;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  std::vector<WhichRow> rows_;
  const IPathProbes& validation_;
  MakeFolderWatch makeFolderWatch_;
  std::shared_ptr<IFolderWatch> watch_;
  // Folders reported changed whose answers the next search forgets first.
  std::vector<std::u16string> changed_;
  bool recheck_ = false;
  Inputs searched_;
  bool everSearched_ = false;
  std::uint64_t search_ = 0;  // the latest search started
  std::uint64_t searchesStarted_ = 0;
  bool searching_ = false;
  // The rows shown answer an older name or older trees.
  bool rowsOutdated_ = false;
  bool showWinnerWhenFound_ = false;
  struct Worker {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };
  // Used by one search at a time, under the mutex.
  std::mutex probesMutex_;
  TProbeCache probes_;
  Mailbox mailbox_;
  // The search running and any stopped ones not yet ended. Last, so that
  // they stop and are joined before what they use goes.
  std::vector<Worker> workers_;
};

}  // namespace zelkora::ui
