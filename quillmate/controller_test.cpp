// The controller's start and its bindings, on the real window.
#include <array>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "QmtController.h"
#include "TextButton.h"
#include "gui_test.h"
#include "state.h"

namespace {

// Runs a real controller and window with the action handlers replaced by counters, then checks
// what the window shows and which handler each button reaches. The tests first fill the shared
// state and only then start the controller, whose labels come from that state. One table pairs the
// view's buttons with the counters they should raise, and comparing the whole counter array
// catches a wrong or repeated action as well as a missing one. Clicks come either from the real
// mouse or as events sent straight to the button.
enum Action { kSelectFile, kCompile, kRun, kPrompt, kNews, kHelp, kHomePage, kActions };

// Counts the actions instead of doing them: the bindings are the subject.
class CountingController : public QmtController {
 public:
  // Indexed by Action; kActions stands last in the enum, so it is the array's size. The braces
  // start every count at zero.
  std::array<int, kActions> calls{};
  void select_file(wxCommandEvent&) override { ++calls[kSelectFile]; }
  void compile(wxCommandEvent&) override { ++calls[kCompile]; }
  void run(wxCommandEvent&) override { ++calls[kRun]; }
  void open_command_prompt(wxCommandEvent&) override { ++calls[kPrompt]; }
  void open_news(wxCommandEvent&) override { ++calls[kNews]; }
  void open_help(wxCommandEvent&) override { ++calls[kHelp]; }
  void open_home_page(wxCommandEvent&) override { ++calls[kHomePage]; }
  int total() const {
    int sum = 0;
    for (int n : calls) sum += n;
    return sum;
  }
};

struct ButtonRow {
  const char* label;
  // A function rather than a button pointer, because the table exists before any view does.
  wxButton* (*button)(const QmtView&);
  Action action;
};

// Turns a pointer to member into a plain function that fits ButtonRow. The const view still yields
// a non-const button, since only the pointer held in the view is const.
template <auto field>
wxButton* get(const QmtView& view) {
  return view.*field;
}

const ButtonRow kButtons[] = {
    {"Select File", get<&QmtView::select_file_btn>, kSelectFile},
    {"Compile", get<&QmtView::compile_button>, kCompile},
    {"Run", get<&QmtView::run_button>, kRun},
    {"Swift Tools Command Prompt", get<&QmtView::cmd_button>, kPrompt},
    {"Project Latest News", get<&QmtView::news_button>, kNews},
    {"Help", get<&QmtView::help_button>, kHelp},
    {"Project Website", get<&QmtView::project_button>, kHomePage},
};

// Replaces the whole state, so nothing carries over from an earlier test. The version and target
// are set by hand, as no compiler is probed here.
void set_up_state() {
  shared_state() = initial_state("C:\\Kit");
  shared_state().compiler_version = "Swift version 5.10";
  shared_state().compiler_target = "x86_64-unknown-windows-msvc";
}

TEST(Controller, StartShowsTheWindowWithItsLabelsFilled) {
  set_up_state();
  auto controller = std::make_shared<CountingController>();
  EXPECT_EQ(controller->view, nullptr);
  EXPECT_EQ(controller->frame, nullptr);
  controller->start();
  ASSERT_NE(controller->view, nullptr);
  ASSERT_NE(controller->frame, nullptr);
  EXPECT_TRUE(controller->frame->IsShown());
  EXPECT_EQ(controller->frame->GetTitle(), "Quillmate 2.0");
  const QmtView& view = *controller->view;
  EXPECT_EQ(view.compiler_static->GetLabel(), "C:\\Kit\\bin\\swiftc.exe");
  EXPECT_EQ(view.version_static->GetLabel(), "Swift version 5.10");
  EXPECT_EQ(view.subsystem_static->GetLabel(), "console");
  EXPECT_EQ(view.strip_static->GetLabel(), "No");
  EXPECT_EQ(view.target_static->GetLabel(), "x86_64-unknown-windows-msvc");
  // Building and binding must not run an action by themselves.
  EXPECT_EQ(controller->total(), 0);
}

// The labels show their texts as they are: an "&" in a folder name or in the
// compiler's answer is no shortcut mark.
TEST(Controller, LabelsShowAmpersandsAsWritten) {
  shared_state() = initial_state("C:\\R&D kit");
  shared_state().compiler_version = "Swift version 5.10 (Tom & Jerry build)";
  shared_state().compiler_target = "x86_64-unknown-windows-msvc";
  auto controller = std::make_shared<CountingController>();
  controller->start();
  ASSERT_NE(controller->view, nullptr);
  // GetLabelText strips shortcut marks: a raw "R&D" would come back as "RD", while the escaped
  // "R&&D" gives "R&D".
  EXPECT_EQ(controller->view->compiler_static->GetLabelText(), "C:\\R&D kit\\bin\\swiftc.exe");
  EXPECT_EQ(controller->view->version_static->GetLabelText(), "Swift version 5.10 (Tom & Jerry build)");
}

// Real clicks on the shown window: each button runs its own action once and
// no other.
TEST(Controller, EachButtonRunsItsOneAction) {
  set_up_state();
  auto controller = std::make_shared<CountingController>();
  controller->start();
  gui_test::pump(300);
  std::array<int, kActions> expected{};
  for (const ButtonRow& row : kButtons) {
    SCOPED_TRACE(row.label);
    wxButton* button = row.button(*controller->view);
    const int before = controller->total();
    gui_test::click(button);
    // Waits on the total, not the row's own counter, so a wrong action also ends the wait and
    // shows in the comparison below.
    ASSERT_TRUE(gui_test::wait_until([&] { return controller->total() > before; }));
    gui_test::pump(200);  // a second call would have come by now
    // Counts accumulate over the rows: after the second, select and compile stand at 1 and the
    // rest at 0.
    ++expected[row.action];
    EXPECT_EQ(controller->calls, expected);
  }
}

TEST(Controller, HandlersKeepTheControllerAlive) {
  set_up_state();
  auto controller = std::make_shared<CountingController>();
  controller->start();
  std::weak_ptr<CountingController> watch = controller;
  // Raw pointers are taken now, because the reset below empties the only handle to them.
  wxFrame* frame = controller->frame;
  wxButton* compile = controller->view->compile_button;
  controller.reset();
  ASSERT_FALSE(watch.expired());
  gui_test::send_click(compile);
  EXPECT_EQ(watch.lock()->calls[kCompile], 1);

  // The handlers were the only owners: with the window gone, so is it.
  frame->Destroy();
  // Destroy only queues a top-level window; idle processing deletes it, and its handlers with it.
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(watch.expired());
}

// A button the view does not hold is skipped; the ones after it still bind.
TEST(Controller, BindEventsSkipsAbsentButtons) {
  set_up_state();
  auto controller = std::make_shared<CountingController>();
  // Does the start-up steps by hand, so that a button can be removed between creating the frame
  // and binding.
  controller->view = std::make_unique<QmtView>();
  controller->frame = controller->view->create_frame();
  // The button itself still lives in the frame, so a click on it can show that nothing was bound.
  wxButton* run = controller->view->run_button;
  controller->view->run_button = nullptr;
  controller->bind_events();
  gui_test::send_click(run);
  EXPECT_EQ(controller->total(), 0);
  std::array<int, kActions> expected{};
  for (const ButtonRow& row : kButtons) {
    // This row's getter now returns null, which send_click would dereference; its expected count
    // stays 0.
    if (row.action == kRun) continue;
    gui_test::send_click(row.button(*controller->view));
    ++expected[row.action];
  }
  EXPECT_EQ(controller->calls, expected);
}

}  // namespace
