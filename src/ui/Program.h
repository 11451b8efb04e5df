#pragma once
// The editor's start: the real system wired to the main window.
namespace zelkora::ui {

// Shows the main window and runs it until it closes; returns the exit code.
int RunEditor(int showCommand);

}  // namespace zelkora::ui
