// executeOutErr, and the captured run under it, on real child processes: what
// comes back, and how the window behaves while it waits.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_test.h"
#include "process.h"
#include "test_support.h"
#include "toolkit.h"

namespace {

using test_support::ScopedVariable;

std::string standin() { return gui_test::beside_test_program("standin_swiftc.exe"); }

std::string run_standin(const std::string& script) {
  ScopedVariable variable("STANDIN_SWIFTC_SCRIPT", script);
  return executeOutErr(standin() + " --version");
}

TEST(ExecuteOutErr, ReturnsBothStreamsInTheOrderWritten) {
  EXPECT_EQ(run_standin("one\\n\\etwo\\n\\othree\\r\\n\\efour"), "one\ntwo\nthree\r\nfour");
}

TEST(ExecuteOutErr, KeepsUtf8AndDecodesTheConsoleCodePage) {
  EXPECT_EQ(run_standin("Zo\\xC3\\xAB \\xE2\\x9C\\x93"), "Zo\xC3\xAB \xE2\x9C\x93");
  // Not UTF-8: taken as the OEM code page, where 0x89 is e with diaeresis in
  // both code pages a Western set-up has.
  const UINT oem = GetOEMCP();
  if (oem != 437 && oem != 850) GTEST_SKIP() << "OEM code page " << oem;
  EXPECT_EQ(run_standin("Zo\\x89"), "Zo\xC3\xAB");
}

TEST(ExecuteOutErr, SaysInTheSystemsWordsWhyAProgramDidNotStart) {
  const std::string text = executeOutErr("C:\\no\\such\\folder\\swiftc.exe --version");
  const std::string prefix = "error: cannot run C:\\no\\such\\folder\\swiftc.exe: ";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_GT(text.size(), prefix.size()) << "no reason given";
}

// While the child runs the window must repaint, but a click on it must not
// reach a button: that would start a second action inside the first. Another
// thread invalidates the window and clicks the button through the system
// while this one waits in executeOutErr.
TEST(ExecuteOutErr, WhileWaitingWindowsRepaintButTakeNoClicks) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "waiting test", wxPoint(60, 60), wxSize(300, 200));
  auto* panel = new wxPanel(frame);
  auto* button = new wxButton(panel, wxID_ANY, "Compile", wxPoint(50, 50), wxSize(120, 40));
  int clicks = 0;
  std::atomic<int> paints{0};
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
  panel->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  frame->Show();
  gui_test::pump(300);

  // Check that the click would land, so that its absence below means something.
  gui_test::click(button);
  ASSERT_TRUE(gui_test::wait_until([&] { return clicks == 1; }));

  const HWND panel_window = panel->GetHWND();
  const wxPoint target = button->GetScreenPosition() + wxPoint(60, 20);
  std::thread meddler([&] {
    Sleep(400);
    InvalidateRect(panel_window, nullptr, TRUE);
    SetCursorPos(target.x, target.y);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
    Sleep(300);
    InvalidateRect(panel_window, nullptr, TRUE);
  });
  paints = 0;
  ScopedVariable sleep("STANDIN_SWIFTC_SLEEP_MS", "1500");
  const std::string text = run_standin("compiling\\n");
  meddler.join();
  EXPECT_EQ(text, "compiling\n");
  EXPECT_GE(paints.load(), 1) << "the window did not repaint while waiting";
  EXPECT_TRUE(button->IsEnabled()) << "the window stays disabled after the wait";
  gui_test::pump(500);  // a click kept in the queue would arrive now
  EXPECT_EQ(clicks, 1);
}

// A compiler that prints a lot in one go keeps the pipe full until its last
// byte has been read: the window must get its turns while the text is still
// coming, not only once the pipe has run dry. The stand-in writes all of it
// in one call, so the pipe never runs dry before the end.
TEST(CapturedRun, GoesBackToTheWindowWhileAFastWriterIsStillWriting) {
  const std::size_t bytes = std::size_t{64} << 20;
  ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "");
  ScopedVariable generate("STANDIN_SWIFTC_GENERATE", std::to_string(bytes));
  std::string output;
  int turns_while_reading = 0;
  const platform::ProcessOutcome outcome = platform::run_and_capture(standin(), &output, [&] {
    if (!output.empty() && output.size() < bytes) ++turns_while_reading;
  });
  ASSERT_TRUE(outcome.started);
  EXPECT_GT(turns_while_reading, 0);
  EXPECT_EQ(output.size(), bytes);
  EXPECT_TRUE(output == test_support::generated_text(bytes)) << "the text came back changed";
}

}  // namespace
