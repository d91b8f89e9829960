// What a long compiler answer costs the GUI: a compile through the real window
// and controller, with the stand-in compiler printing a given number of bytes,
// against the stand-in alone (its output thrown away), and the pieces of the
// way from the compiler's pipe into the log, each timed on its own. Run by
// scripts/bench-compile-log, under Wine on a display:
//
//   quillmate_compile_bench RUNS BYTES...
//
// Each figure is the median of RUNS runs, in seconds:
//   alone     the stand-in started and waited for, its output going to NUL
//   GUI       the controller's compile, until the verdict is in the log
//   whole     whether the log then held exactly line, text and verdict
//   GUI gap   the longest time without a repaint of the frame during that
//             compile, while another thread asks for one every 5 ms
// and the pieces of the way from the pipe into the log, one by one:
//   capture   platform::run_and_capture alone: start, reading the pipe, end
//   1st pump  the time from its call to the first call of its pump (the
//             child's start comes first)
//   pump gap  the longest time between two calls of its pump, or from the
//             last one to its return
//   UTF-8     the check that executeOutErr makes of the text
//   wxString  the appended text turned into a wxString
//   CR LF     wx's turning of line feeds into CR LF, which AppendText does
//   Append    the one AppendText of text and verdict into the real log
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

#include "QmtController.h"
#include "process.h"
#include "rules.h"
#include "state.h"
#include "system.h"
#include "test_support.h"
#include "toolkit.h"
#include "winpath.h"

namespace {

double seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// The longest stretch between two of the moments marked, the end included;
// the stretch from the start to the first mark is kept apart.
class Gaps {
 public:
  void start() { start_ = last_ = seconds(), first_ = -1, longest_ = 0; }
  void mark() {
    const double t = seconds();
    if (first_ < 0)
      first_ = t - start_;
    else
      longest_ = std::max(longest_, t - last_);
    last_ = t;
  }
  double first() const { return first_; }
  double longest() const { return longest_; }

 private:
  double start_ = 0, last_ = 0, first_ = -1, longest_ = 0;
};

// Lets window messages through, as the event loop would between two steps.
void handle_messages(int ms) {
  const double until = seconds() + ms / 1000.0;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    wxTheApp->ProcessPendingEvents();
    Sleep(1);
  } while (seconds() < until);
}

// The stand-in on its own: started and waited for, its output going nowhere.
double time_alone(const std::string& line) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, nul);
  SetStdHandle(STD_ERROR_HANDLE, nul);
  const double t0 = seconds();
  platform::run_command_line(line);
  const double t1 = seconds();
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  SetStdHandle(STD_ERROR_HANDLE, err);
  CloseHandle(nul);
  return t1 - t0;
}

struct Sample {
  double alone, gui, gui_gap;                            // the two sides, and the repaint gap of the GUI's
  double capture, first_pump, capture_gap, utf8, convert, crlf, append;  // the pieces
  bool whole;                                            // the log held all of it
};

class Bench {
 public:
  explicit Bench(const std::string& folder) : folder_(folder) {
    SharedState& state = shared_state();
    state = initial_state(folder_ + "\\kit");
    state.compiler_path = winpath::drop_last_component(platform::running_program_path().value_or("")) +
                          "\\standin_swiftc.exe";
    state.selected_path = folder_ + "\\main.swift";
    state.output_path = folder_ + "\\main.exe";
    line_ = compile_command_line(state.compiler_path, state.selected_path, state.output_path);
    controller_->start();
    panel_ = controller_->view->panel;
    panel_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      if (watching_) paints_.mark();
      event.Skip();
    });
    handle_messages(300);
  }
  ~Bench() {
    controller_->frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  Sample run(std::size_t bytes) {
    test_support::ScopedVariable script("STANDIN_SWIFTC_SCRIPT", "");
    test_support::ScopedVariable generate("STANDIN_SWIFTC_GENERATE", std::to_string(bytes));
    Sample s{};
    s.alone = time_alone(line_);

    const std::string expected = line_ + "\n\n" + test_support::generated_text(bytes) + "\n\nSuccessfully compiled\n";
    wxCommandEvent click(wxEVT_BUTTON);
    s.gui = time_watching_paints([&] { controller_->compile(click); });
    s.gui_gap = std::max(paints_.first(), paints_.longest());
    wxTextCtrl* log = controller_->view->log_textctrl;
    s.whole = from_wx(log->GetValue()) == expected;
    handle_messages(50);

    std::string text;
    Gaps pumps;
    double t = seconds();
    pumps.start();
    platform::run_and_capture(line_, &text, [&] { pumps.mark(); });
    pumps.mark();
    s.capture = seconds() - t;
    s.first_pump = pumps.first();
    s.capture_gap = pumps.longest();

    t = seconds();
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    s.utf8 = seconds() - t;

    t = seconds();
    const wxString tail = to_wx(text + "\n\nSuccessfully compiled\n");
    s.convert = seconds() - t;

    // AppendText turns each line feed into CR LF for the control first.
    t = seconds();
    wxTextFile::Translate(tail, wxTextFileType_Dos);
    s.crlf = seconds() - t;

    log->Clear();
    log->AppendText(to_wx(line_ + "\n\n"));
    t = seconds();
    log->AppendText(tail);
    s.append = seconds() - t;
    handle_messages(50);
    return s;
  }

 private:
  // Times `action` while another thread asks the frame to repaint every 5 ms.
  double time_watching_paints(const std::function<void()>& action) {
    const HWND window = panel_->GetHWND();
    std::atomic<bool> done{false};
    std::thread asker([&] {
      while (!done) {
        InvalidateRect(window, nullptr, FALSE);
        Sleep(5);
      }
    });
    watching_ = true;
    const double t0 = seconds();
    paints_.start();
    action();
    paints_.mark();
    const double t1 = seconds();
    watching_ = false;
    done = true;
    asker.join();
    return t1 - t0;
  }

  std::string folder_;
  std::string line_;
  std::shared_ptr<QmtController> controller_ = std::make_shared<QmtController>();
  wxPanel* panel_ = nullptr;
  bool watching_ = false;
  Gaps paints_;
};

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void print(std::size_t bytes, const std::vector<Sample>& samples) {
  const auto m = [&](double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return median(values);
  };
  const bool whole = std::all_of(samples.begin(), samples.end(), [](const Sample& s) { return s.whole; });
  std::printf("%9zu  %8.3f  %8.3f  %6.2f  %-5s |  %8.3f  %8.3f  %8.3f  %8.3f  %8.3f  %8.3f  %8.3f  %8.3f\n", bytes,
              m(&Sample::alone),
              m(&Sample::gui), m(&Sample::gui) / m(&Sample::alone), whole ? "yes" : "NO", m(&Sample::gui_gap),
              m(&Sample::capture), m(&Sample::first_pump), m(&Sample::capture_gap), m(&Sample::utf8), m(&Sample::convert), m(&Sample::crlf),
              m(&Sample::append));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quillmate_compile_bench RUNS BYTES...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  wxApp::SetInstance(new BenchApp);
  int wx_argc = 1;
  if (!wxEntryStart(wx_argc, argv) || !wxTheApp->CallOnInit()) return 1;
  int result = 0;
  {
    test_support::TempDir folder("qmt-compile-bench");
    Bench bench(folder.path());
    std::printf("%9s  %8s  %8s  %6s  %-5s |  %8s  %8s  %8s  %8s  %8s  %8s  %8s  %8s\n", "bytes", "alone", "GUI",
                "ratio", "whole", "GUI gap", "capture", "1st pump", "pump gap", "UTF-8", "wxString", "CR LF", "Append");
    for (int i = 2; i < argc; ++i) {
      const std::size_t bytes = std::strtoull(argv[i], nullptr, 10);
      std::vector<Sample> samples;
      bench.run(bytes);  // warms the caches and the Wine server
      for (int r = 0; r < runs; ++r) samples.push_back(bench.run(bytes));
      print(bytes, samples);
      if (!samples.back().whole) result = 1;
    }
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
