// The main window as QmtView builds it, read back from the real widgets.
#include <windows.h>

#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "QmtView.h"
#include "TextButton.h"
#include "gui_test.h"
#include "state.h"
#include "test_support.h"

namespace {

const wxColour kWhite(255, 255, 255);

enum class Kind { Box, Text, Label, Button, Link };

// One widget as the window must have it. Widgets are listed in the order
// they are created; parent is the row of the box holding it, or -1 for the
// panel. A null name means the toolkit's default name for the kind. White
// means a white background of its own (the link buttons set theirs).
struct WidgetRow {
  Kind kind;
  int parent;
  const char* label;
  wxPoint pos;
  wxSize size;
  int points;
  wxFontWeight weight;
  wxFontFamily family;
  const char* name;
  bool white;
  long style;
  wxWindow* (*field)(const QmtView&);  // the view's field for it, if any
};

template <auto field>
wxWindow* get(const QmtView& view) {
  return view.*field;
}

constexpr wxFontWeight N = wxFONTWEIGHT_NORMAL;
constexpr wxFontWeight B = wxFONTWEIGHT_BOLD;
constexpr wxFontFamily D = wxFONTFAMILY_DECORATIVE;

const std::vector<WidgetRow>& window_table() {
  static const std::vector<WidgetRow> rows = {
      {Kind::Box, -1, "Compiler", {10, 5}, {965, 138}, 15, B, D, nullptr, false, 0, nullptr},
      {Kind::Text, 0, "Select swift file to compile or run", {20, 37}, {700, 35}, 17, N, D, nullptr, true,
       wxTE_READONLY, get<&QmtView::selected_file>},
      {Kind::Button, 0, "Select File", {725, 37}, {220, 35}, 15, B, D, "buttonSelectFile", false, 0,
       get<&QmtView::select_file_btn>},
      {Kind::Button, 0, "Compile", {20, 85}, {390, 40}, 21, N, D, "buttonCompile", false, 0,
       get<&QmtView::compile_button>},
      {Kind::Button, 0, "Run", {415, 85}, {390, 40}, 21, N, D, "buttonRun", false, 0,
       get<&QmtView::run_button>},
      {Kind::Button, 0, "Swift Tools\nCommand Prompt", {820, 85}, {125, 40}, 10, N, D, "buttonCmd", false, 0,
       get<&QmtView::cmd_button>},
      {Kind::Box, -1, "Compiler Settings", {10, 150}, {965, 107}, 15, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "Compiler Path", {15, 40}, {120, 25}, 12, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "", {140, 40}, {300, 25}, 12, N, D, nullptr, true, 0, get<&QmtView::compiler_static>},
      {Kind::Label, 6, "Version Info", {15, 65}, {120, 20}, 12, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "", {140, 65}, {300, 20}, 12, N, D, nullptr, true, 0, get<&QmtView::version_static>},
      {Kind::Label, 6, "Subsystem", {500, 40}, {120, 25}, 12, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "", {620, 40}, {100, 25}, 12, N, D, nullptr, true, 0, get<&QmtView::subsystem_static>},
      {Kind::Label, 6, "Strip", {840, 40}, {60, 25}, 12, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "", {900, 40}, {60, 25}, 12, N, D, nullptr, true, 0, get<&QmtView::strip_static>},
      {Kind::Label, 6, "Target", {500, 65}, {120, 20}, 12, B, D, nullptr, false, 0, nullptr},
      {Kind::Label, 6, "", {620, 65}, {300, 20}, 12, N, D, nullptr, true, 0, get<&QmtView::target_static>},
      {Kind::Box, -1, "Logs", {10, 267}, {965, 257}, 15, B, D, nullptr, false, 0, nullptr},
      {Kind::Text, 17, "", {5, 22}, {955, 230}, 9, N, wxFONTFAMILY_MODERN, nullptr, true,
       wxBORDER_NONE | wxTE_READONLY | wxTE_MULTILINE, get<&QmtView::log_textctrl>},
      {Kind::Link, -1, "Project Latest News", {10, 535}, {140, 22}, 10, N, D, "noname", true, wxBORDER_NONE,
       get<&QmtView::news_button>},
      {Kind::Link, -1, "Help", {465, 535}, {40, 22}, 10, N, D, "noname", true, wxBORDER_NONE,
       get<&QmtView::help_button>},
      {Kind::Link, -1, "Project Website", {855, 535}, {120, 22}, 10, N, D, "noname", true, wxBORDER_NONE,
       get<&QmtView::project_button>},
  };
  return rows;
}

bool is_kind(wxWindow* window, Kind kind) {
  switch (kind) {
    case Kind::Box: return dynamic_cast<wxStaticBox*>(window) != nullptr;
    case Kind::Text: return dynamic_cast<wxTextCtrl*>(window) != nullptr;
    case Kind::Label: return dynamic_cast<wxStaticText*>(window) != nullptr;
    case Kind::Button: return dynamic_cast<wxButton*>(window) && !dynamic_cast<TextButton*>(window);
    case Kind::Link: return dynamic_cast<TextButton*>(window) != nullptr;
  }
  return false;
}

wxString default_name(Kind kind) {
  switch (kind) {
    case Kind::Box: return wxStaticBoxNameStr;
    case Kind::Text: return wxTextCtrlNameStr;
    case Kind::Label: return wxStaticTextNameStr;
    default: return wxButtonNameStr;
  }
}

wxString shown_text(wxWindow* window) {
  if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return text->GetValue();
  return window->GetLabel();
}

// Every window below the panel, each followed by its own children: the order
// in which they were created.
void collect(wxWindow* parent, std::vector<wxWindow*>* out) {
  for (wxWindow* child : parent->GetChildren()) {
    out->push_back(child);
    collect(child, out);
  }
}

// A frame as the program builds it, destroyed after the test by the harness.
struct BuiltWindow {
  QmtView view;
  wxFrame* frame;
  BuiltWindow() {
    shared_state().icon_resource_name = "swift_logo";
    frame = view.create_frame();
  }
};

TEST(MainWindow, FieldsAreAbsentUntilTheFrameIsBuilt) {
  QmtView view;
  for (const WidgetRow& row : window_table()) {
    if (row.field) {
      EXPECT_EQ(row.field(view), nullptr) << row.label;
    }
  }
  EXPECT_EQ(view.panel, nullptr);
}

TEST(MainWindow, EveryWidgetAsTheTableHasIt) {
  BuiltWindow built;
  ASSERT_NE(built.view.panel, nullptr);
  EXPECT_EQ(built.view.panel->GetParent(), built.frame);
  EXPECT_EQ(built.view.panel->GetBackgroundColour(), kWhite);
  EXPECT_TRUE(built.view.panel->UseBgCol());

  std::vector<wxWindow*> widgets;
  collect(built.view.panel, &widgets);
  const std::vector<WidgetRow>& table = window_table();
  ASSERT_EQ(widgets.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const WidgetRow& row = table[i];
    wxWindow* widget = widgets[i];
    SCOPED_TRACE(testing::Message() << "widget " << i + 1 << " \"" << row.label << "\"");
    EXPECT_TRUE(is_kind(widget, row.kind)) << widget->GetClassInfo()->GetClassName();
    EXPECT_EQ(widget->GetParent(), row.parent < 0 ? built.view.panel : widgets[row.parent]);
    EXPECT_EQ(shown_text(widget), wxString::FromUTF8(row.label));
    EXPECT_EQ(widget->GetPosition(), row.pos);
    // The size it was made with; a label made without wxST_NO_AUTORESIZE then
    // grows to fit its text in the font it is given.
    EXPECT_EQ(widget->GetMinSize(), row.size);
    EXPECT_EQ(widget->GetSize(), row.kind == Kind::Label ? widget->GetBestSize() : row.size);
    const wxFont font = widget->GetFont();
    // Read the family back through a font made the same way: MSW keeps
    // families in its own terms and may report a neighbour.
    const wxFont reference(row.points, row.family, wxFONTSTYLE_NORMAL, row.weight);
    EXPECT_EQ(font.GetPointSize(), row.points);
    EXPECT_EQ(font.GetWeight(), row.weight);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetFamily(), reference.GetFamily());
    EXPECT_EQ(widget->GetName(), row.name ? wxString(row.name) : default_name(row.kind));
    EXPECT_EQ(widget->UseBgCol(), row.white);
    if (row.white) {
      EXPECT_EQ(widget->GetBackgroundColour(), kWhite);
    }
    // A box takes wxTAB_TRAVERSAL from the toolkit once it holds a control
    // that takes the focus; the rest is the style it was made with.
    long style = widget->GetWindowStyle();
    if (row.kind == Kind::Box) style &= ~wxTAB_TRAVERSAL;
    EXPECT_EQ(style, row.style);
    if (row.field) {
      EXPECT_EQ(row.field(built.view), widget);
    }
  }
}

TEST(MainWindow, FrameIsHiddenFixedInSizeAndCarriesTheIcon) {
  BuiltWindow built;
  EXPECT_FALSE(built.frame->IsShown());
  EXPECT_EQ(built.frame->GetParent(), nullptr);
  EXPECT_EQ(built.frame->GetTitle(), "Quillmate 2.0");
  EXPECT_EQ(built.frame->GetSize(), wxSize(1000, 600));
  EXPECT_EQ(built.frame->GetWindowStyle(), wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
  // What the user meets: a native frame without a sizing border, but with
  // the caption and its buttons.
  const LONG native = GetWindowLongW(built.frame->GetHWND(), GWL_STYLE);
  EXPECT_EQ(native & WS_THICKFRAME, 0);
  EXPECT_EQ(native & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN);
  EXPECT_TRUE(built.frame->GetIcon().IsOk());
}

TEST(MainWindow, ValueLabelsAndLogStartEmpty) {
  BuiltWindow built;
  for (wxStaticText* label : {built.view.compiler_static, built.view.version_static, built.view.subsystem_static,
                              built.view.strip_static, built.view.target_static})
    EXPECT_EQ(label->GetLabel(), "");
  EXPECT_EQ(built.view.log_textctrl->GetValue(), "");
}

// A compiler's answer can be megabytes: the log keeps no limit of its own
// (for a multi-line edit control, the largest limit, all bits set).
TEST(MainWindow, TheLogTakesAnyLengthOfText) {
  BuiltWindow built;
  EXPECT_EQ(static_cast<UINT>(SendMessageW(built.view.log_textctrl->GetHWND(), EM_GETLIMITTEXT, 0, 0)), UINT_MAX);
  const wxString long_text = wxString::FromUTF8(test_support::generated_text(200'000));
  built.view.log_textctrl->AppendText("line\n\n");
  built.view.log_textctrl->AppendText(long_text);
  const wxString shown = built.view.log_textctrl->GetValue();
  EXPECT_EQ(shown.length(), 6 + long_text.length());
  EXPECT_TRUE(shown == "line\n\n" + long_text);
}

TEST(MainWindow, TheCommandPromptButtonShowsTwoLines) {
  BuiltWindow built;
  EXPECT_EQ(GetWindowLongW(built.view.cmd_button->GetHWND(), GWL_STYLE) & BS_MULTILINE, BS_MULTILINE);
}

// The user cannot type into either text box, while the program can append.
TEST(MainWindow, TextBoxesTakeAppendedTextButNoTyping) {
  BuiltWindow built;
  built.frame->Show();
  for (wxTextCtrl* box : {built.view.selected_file, built.view.log_textctrl}) {
    const wxString before = box->GetValue();
    EXPECT_FALSE(box->IsEditable());
    gui_test::click(box, wxPoint(30, 15));
    wxUIActionSimulator typing;
    typing.Text("xyz");
    gui_test::pump(300);
    EXPECT_EQ(box->GetValue(), before);
    box->AppendText("appended");
    EXPECT_EQ(box->GetValue(), before + "appended");
  }
}

}  // namespace
