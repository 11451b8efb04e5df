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

  // All of them outlive the view. The searches probe `fileSystem` from a
  // thread of their own, so a PATH of thousands of folders never holds up
  // the window.
  WhichView(const TETree& system, const TETree& user, IFileSystem& fileSystem, ShowElement showElement);

  void Create(HWND parent, int id);
  // Starts a search when the name or either tree has changed since the last
  // one, and every few seconds for changes on disk; cheap otherwise. Call it
  // on every tick. The rows follow when the search ends.
  void Refresh();
  // A search is running whose rows are not shown yet.
  bool Searching() const { return searching_; }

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
  // at once; a search over unchanged trees runs again after kRecheck.
  static constexpr std::chrono::milliseconds kAnswerLife{4000};
  static constexpr std::chrono::milliseconds kRecheck{5000};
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
  void OnRowsReady();
  void Fill();
  void FitColumns();

  struct Inputs {
    std::u16string name;
    std::uint64_t system = 0;
    std::uint64_t user = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;

  // Handed from the search's thread to the window's.
  struct Mailbox {
    std::mutex mutex;
    std::uint64_t search = 0;
    std::vector<WhichRow> rows;
  };

  const TETree& system_;
  const TETree& user_;
  ShowElement showElement_;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  std::vector<WhichRow> rows_;
  Inputs searched_;
  bool everSearched_ = false;
  std::chrono::steady_clock::time_point searchedAt_;
  std::uint64_t search_ = 0;  // the latest search started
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
