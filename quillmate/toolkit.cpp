#include "toolkit.h"

#include <windows.h>

#include <wx/app.h>
#include <wx/utils.h>

#include "process.h"
#include "system.h"

namespace {

// Lets the windows repaint while a child runs, and nothing else: input,
// timers and posted events stay queued until the action has returned, so a
// click made meanwhile can never start a second action inside this one. The
// bound keeps a window that never validates from holding us here.
void repaint_windows() {
  MSG message;
  for (int i = 0; i < 64 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
    DispatchMessageW(&message);
}

// Clicks and keys that came while the windows were disabled are dropped
// before the windows take input again: delivered afterwards they would start
// the next action that nobody meant to start.
void drop_queued_input() {
  MSG message;
  const UINT ranges[][2] = {{WM_KEYFIRST, WM_KEYLAST}, {WM_MOUSEFIRST, WM_MOUSELAST},
                            {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};
  for (const auto& range : ranges) {
    while (PeekMessageW(&message, nullptr, range[0], range[1], PM_REMOVE)) {
    }
  }
}

bool is_utf8(const std::string& bytes) {
  return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// Console programs that do not write UTF-8 write in the console's code page,
// the OEM one (cmd's own messages among them).
std::string oem_to_utf8(const std::string& bytes) {
  const int size = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
  return platform::narrow(wide);
}

}  // namespace

std::string executeOutErr(const std::string& command_line) {
  wxWindowDisabler no_input_while_waiting;
  std::string output;
  const platform::ProcessOutcome outcome = platform::run_and_capture(command_line, &output, repaint_windows);
  drop_queued_input();
  if (!outcome.started) return platform::describe_start_failure(outcome);
  return is_utf8(output) ? output : oem_to_utf8(output);
}

void executeInNewConsole(const std::string& command_line) {
  wxWindowDisabler no_input_while_waiting;
  platform::run_in_new_console(command_line, repaint_windows);
  drop_queued_input();
}

wxString to_wx(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

std::string from_wx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}
