// The GUI test harness itself: that dialogs are answered and reported as it
// promises, since other tests rely on it never to block and never to let a
// dialog, an assertion or a logged error pass unseen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "gui_test.h"

namespace {

TEST(GuiTestHarness, ExpectMessageBoxReadsTheBoxAndAnswersIt) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  frame->Show();  // a hidden window is no parent for a modal dialog
  gui_test::MessageBoxSeen box;
  int answer = 0;
  wxTEST_DIALOG(answer = wxMessageDialog(frame, "The text", "Compile", wxOK).ShowModal(),
                gui_test::ExpectMessageBox(&box));
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.caption, "Compile");
  EXPECT_EQ(box.message, "The text");
  EXPECT_EQ(box.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
  EXPECT_EQ(box.parent, frame);
  EXPECT_EQ(answer, wxID_OK);
}

TEST(GuiTestHarness, ExpectFileDialogChoosesThePath) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  gui_test::FileDialogSeen seen;
  wxFileDialog dialog(frame, "Pick", "C:\\Kit\\Samples", "", "Swift (*.swift)|*.swift");
  int answer = 0;
  wxTEST_DIALOG(answer = dialog.ShowModal(), gui_test::ExpectFileDialog("C:\\x y\\hello.swift", &seen));
  EXPECT_EQ(answer, wxID_OK);
  EXPECT_EQ(dialog.GetPath(), "C:\\x y\\hello.swift");
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.directory, "C:\\Kit\\Samples");
  EXPECT_EQ(seen.wildcard, "Swift (*.swift)|*.swift");
  EXPECT_EQ(seen.parent, frame);
}

// Each of these would otherwise block the run or pass unseen.
TEST(GuiTestHarness, UnexpectedDialogsFailAndAreCancelled) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = wxMessageDialog(nullptr, "surprise", "Run", wxOK | wxCANCEL).ShowModal(),
                          "unexpected modal dialog: a message box \"Run\": \"surprise\"");
  EXPECT_EQ(answer, wxID_CANCEL);

  gui_test::MessageBoxSeen box;
  EXPECT_NONFATAL_FAILURE(
      wxTEST_DIALOG(answer = wxFileDialog(nullptr).ShowModal(), gui_test::ExpectMessageBox(&box)),
      "was shown unexpectedly");
  EXPECT_EQ(answer, wxID_CANCEL);
  EXPECT_FALSE(box.shown);

  EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((void)0, gui_test::ExpectMessageBox(&box)), "was not shown");
}

TEST(GuiTestHarness, AssertionsAndLoggedErrorsFailTheTest) {
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a broken promise"), "a broken promise");
  EXPECT_NONFATAL_FAILURE(wxLogError("cannot open the file"), "cannot open the file");
  gui_test::LogCapture capture;
  wxLogError("expected trouble");
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], "expected trouble");
}

}  // namespace
