#pragma once
// The last stop for an exception that reaches a window procedure or a
// timer: it is shown in the program's error box and the message loop goes
// on, so the window and the user's unsaved edits stay.
#include <exception>
#include <functional>

namespace zelkora::kit {

using UnexpectedErrorHandler = std::function<void(const std::exception_ptr& error)>;

// The main window installs its error box; an empty handler restores the
// system's message box.
void SetUnexpectedErrorHandler(UnexpectedErrorHandler handler);

// Shows `error`. While one is being shown, further ones (a timer firing
// under the open box) are dropped rather than stacked.
void ReportUnexpectedError(const std::exception_ptr& error) noexcept;

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
