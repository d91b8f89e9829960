// The GoogleTest main for the GUI tests, in the manner of wxWidgets' own test
// program: the tests run from the first idle event, inside the main loop, so
// windows, timers and simulated input behave as in the program itself.
#include "gui_test.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "system.h"
#include "winpath.h"

// ---------------------------------------------------------------------------
// Dialogs

GuiTestDialogHook::GuiTestDialogHook(const char* file, int line, const char* func)
    : wxTestingModalHook(file, line, func), file_(file ? file : __FILE__), line_(line) {}

int GuiTestDialogHook::Enter(wxDialog* dialog) {
  const int answer = wxTestingModalHook::Enter(dialog);
  return answer == wxID_NONE ? wxID_CANCEL : answer;
}

void GuiTestDialogHook::ReportFailure(const wxString& message) {
  ADD_FAILURE_AT(file_, line_) << message.utf8_string();
}

namespace gui_test {
namespace {

wxString describe(wxDialog* dialog) {
  if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
    return "a message box \"" + box->GetCaption() + "\": \"" + box->GetMessage() + "\"";
  return wxString("a dialog of type ") + dialog->GetClassInfo()->GetClassName() + " titled \"" +
         dialog->GetTitle() + "\"";
}

// Registered first and so asked last: it sees only the dialogs that no
// wxTEST_DIALOG expected.
class CatchAllDialogHook : public wxModalDialogHook {
 public:
  CatchAllDialogHook() { Register(); }

 protected:
  int Enter(wxDialog* dialog) override {
    ADD_FAILURE() << "unexpected modal dialog: " << describe(dialog).utf8_string();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const {
  if (seen_) *seen_ = {true, dialog->GetCaption(), dialog->GetMessage(), dialog->GetMessageDialogStyle(),
                       dialog->GetParent()};
  return answer_;
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const {
  if (seen_) {
    *seen_ = {true, dialog->GetMessage(), dialog->GetDirectory(), dialog->GetFilename(), dialog->GetWildcard(),
              dialog->GetWindowStyle(), dialog->GetParent()};
  }
  dialog->SetPath(path_);
  return answer_;
}

// ---------------------------------------------------------------------------
// Logging

LogCapture* active_capture = nullptr;

// Everything goes to stderr; errors and warnings, which the program would
// show in a box, fail the test unless a LogCapture collects them.
class HarnessLog : public wxLog {
 protected:
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
    // wx's debug messages (failed API calls among them) only when asked for.
    if (level <= wxLOG_Info || std::getenv("QUILLMATE_GUI_TEST_VERBOSE"))
      std::fprintf(stderr, "wx log: %s\n", static_cast<const char*>(text.utf8_str()));
    if (level > wxLOG_Warning) return;
    if (active_capture)
      active_capture->messages_.push_back(text);
    else
      ADD_FAILURE() << "logged (the program would show it in a message box): " << text.utf8_string();
  }
};

LogCapture::LogCapture() : outer_(active_capture) { active_capture = this; }
LogCapture::~LogCapture() { active_capture = outer_; }

// ---------------------------------------------------------------------------
// Time limit

namespace {

using Clock = std::chrono::steady_clock;

int default_timeout_seconds() {
  const char* text = std::getenv("QUILLMATE_GUI_TEST_TIMEOUT");
  const int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 60;
}

std::atomic<long long> deadline_ms{0};  // 0: no test is running
std::string running_test;               // written before deadline_ms is set

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// A test stuck in a native loop or a child process never comes back to be
// told it is late, so a thread of its own watches the clock and ends the
// program, naming the test.
void watch_the_clock() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long long deadline = deadline_ms.load();
    if (deadline != 0 && now_ms() > deadline) {
      std::fprintf(stderr, "\n*** %s ran past its time limit; stopping the test program\n", running_test.c_str());
      std::fflush(stderr);
      std::fflush(stdout);
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
}

void destroy_top_level_windows() {
  const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  for (wxWindow* window : windows) window->Destroy();
  wxTheApp->ProcessIdle();  // where pending destructions happen
}

class Housekeeping : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    running_test = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ms = now_ms() + default_timeout_seconds() * 1000LL;
  }
  void OnTestEnd(const testing::TestInfo&) override {
    destroy_top_level_windows();
    deadline_ms = 0;
  }
};

}  // namespace

void set_timeout(int seconds) { deadline_ms = now_ms() + seconds * 1000LL; }

// ---------------------------------------------------------------------------
// Events and input

void pump(int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < end);
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (Clock::now() >= end) return done();
    pump(20);
  }
  return true;
}

void move_mouse_to(wxPoint screen_point) {
  wxUIActionSimulator simulator;
  simulator.MouseMove(screen_point);
  pump(200);
}

void click(wxWindow* window, wxPoint offset) {
  const wxSize size = window->GetSize();
  if (offset == wxDefaultPosition) offset = wxPoint(size.x / 2, size.y / 2);
  move_mouse_to(window->GetScreenPosition() + offset);
  wxUIActionSimulator simulator;
  simulator.MouseClick();
  pump(200);
}

void send_click(wxButton* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->HandleWindowEvent(event);
}

std::string beside_test_program(const std::string& file_name) {
  return winpath::drop_last_component(platform::running_program_path().value_or("")) + "\\" + file_name;
}

}  // namespace gui_test

// ---------------------------------------------------------------------------
// The program

namespace {

void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& condition,
                    const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion failed in " << func.utf8_string() << ": "
                                        << condition.utf8_string() << " " << message.utf8_string();
}

class GuiTestApp : public wxApp {
 public:
  bool OnInit() override {
    delete wxLog::SetActiveTarget(new gui_test::HarnessLog);
    // A test closing its last window must not end the loop the tests run in.
    SetExitOnFrameDelete(false);
    Bind(wxEVT_IDLE, &GuiTestApp::run_tests_once, this);
    return true;
  }

  int OnRun() override {
    wxApp::OnRun();
    return result_;
  }

 private:
  void run_tests_once(wxIdleEvent& event) {
    event.Skip();
    if (started_) return;
    started_ = true;
    result_ = RUN_ALL_TESTS();
    ExitMainLoop();
  }

  bool started_ = false;
  int result_ = 1;
  gui_test::CatchAllDialogHook catch_all_;  // registers itself
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new gui_test::Housekeeping);
  wxSetAssertHandler(fail_on_assert);
  std::thread(gui_test::watch_the_clock).detach();
  wxApp::SetInstance(new GuiTestApp);
  return wxEntry(argc, argv);
}
