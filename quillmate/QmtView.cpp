#include "QmtView.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "TextButton.h"
#include "state.h"
#include "toolkit.h"

namespace {

const wxColour kWhite(0xFFFFFF);

wxFont decorative(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
  return wxFont(points, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_NORMAL, weight);
}

// The window's seven fonts, made in this order before the first widget.
struct Fonts {
  wxFont log{9, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL};
  wxFont small = decorative(10);
  wxFont value = decorative(12);
  wxFont caption = decorative(12, wxFONTWEIGHT_BOLD);
  wxFont title = decorative(15, wxFONTWEIGHT_BOLD);
  wxFont path = decorative(17);
  wxFont large = decorative(21);
};

// The panel owns the box and deletes it, so callers use the pointer only as a parent for further
// widgets.
wxStaticBox* make_box(wxWindow* panel, const char* title, wxPoint pos, wxSize size, const wxFont& font) {
  auto* box = new wxStaticBox(panel, wxID_ANY, title, pos, size);
  box->SetFont(font);
  return box;
}

// The font is named by member because the fonts exist only while create_frame runs, whereas the
// table is a constant.
struct ButtonRow {
  wxButton* QmtView::*field;
  const char* label;
  wxPoint pos;
  wxSize size;
  const char* name;
  const wxFont Fonts::*font;
};

// The caption is fixed text and no pointer to it is kept; the value label is stored for the
// controller to fill.
struct LabelPairRow {
  const char* caption;
  wxPoint caption_pos;
  wxSize caption_size;
  wxStaticText* QmtView::*value;
  wxPoint value_pos;
  wxSize value_size;
};

struct LinkRow {
  TextButton* QmtView::*field;
  const char* label;
  wxPoint pos;
  wxSize size;
};

// Positions count from the enclosing box. The path control ends at 20 + 700 = 720, five short of
// Select File, whose right edge, 725 + 220 = 945, matches the prompt button's 820 + 125.
const ButtonRow kCompilerButtons[] = {
    {&QmtView::select_file_btn, "Select File", {725, 37}, {220, 35}, "buttonSelectFile", &Fonts::title},
    {&QmtView::compile_button, "Compile", {20, 85}, {390, 40}, "buttonCompile", &Fonts::large},
    {&QmtView::run_button, "Run", {415, 85}, {390, 40}, "buttonRun", &Fonts::large},
    // A line feed alone: the button shows the two words on two lines.
    {&QmtView::cmd_button, "Swift Tools\nCommand Prompt", {820, 85}, {125, 40}, "buttonCmd", &Fonts::small},
};

const LabelPairRow kSettings[] = {
    {"Compiler Path", {15, 40}, {120, 25}, &QmtView::compiler_static, {140, 40}, {300, 25}},
    {"Version Info", {15, 65}, {120, 20}, &QmtView::version_static, {140, 65}, {300, 20}},
    {"Subsystem", {500, 40}, {120, 25}, &QmtView::subsystem_static, {620, 40}, {100, 25}},
    {"Strip", {840, 40}, {60, 25}, &QmtView::strip_static, {900, 40}, {60, 25}},
    {"Target", {500, 65}, {120, 20}, &QmtView::target_static, {620, 65}, {300, 20}},
};

// These sit on the panel itself, below the log box, which ends at 267 + 257 = 524.
const LinkRow kLinks[] = {
    {&QmtView::news_button, "Project Latest News", {10, 535}, {140, 22}},
    {&QmtView::help_button, "Help", {465, 535}, {40, 22}},
    {&QmtView::project_button, "Project Website", {855, 535}, {120, 22}},
};

}  // namespace

wxFrame* QmtView::create_frame() {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Quillmate 2.0", wxDefaultPosition, wxSize(1000, 600),
                            wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
  frame->SetIcon(wxIcon(to_wx(shared_state().icon_resource_name), wxBITMAP_TYPE_ICO_RESOURCE, -1, -1));
  panel = new wxPanel(frame);
  panel->SetBackgroundColour(kWhite);
  const Fonts fonts;

  wxStaticBox* compiler = make_box(panel, "Compiler", {10, 5}, {965, 138}, fonts.title);
  selected_file = new wxTextCtrl(compiler, wxID_ANY, "Select swift file to compile or run", {20, 37}, {700, 35},
                                 wxTE_READONLY);
  selected_file->SetFont(fonts.path);
  selected_file->SetBackgroundColour(kWhite);
  for (const ButtonRow& row : kCompilerButtons) {
    wxButton* button = this->*row.field =
        new wxButton(compiler, wxID_ANY, row.label, row.pos, row.size, 0, wxDefaultValidator, row.name);
    button->SetFont(fonts.*row.font);
  }

  wxStaticBox* settings = make_box(panel, "Compiler Settings", {10, 150}, {965, 107}, fonts.title);
  for (const LabelPairRow& row : kSettings) {
    auto* caption = new wxStaticText(settings, wxID_ANY, row.caption, row.caption_pos, row.caption_size);
    caption->SetFont(fonts.caption);
    wxStaticText* value = this->*row.value = new wxStaticText(settings, wxID_ANY, "", row.value_pos, row.value_size);
    value->SetFont(fonts.value);
    value->SetBackgroundColour(kWhite);
  }

  wxStaticBox* logs = make_box(panel, "Logs", {10, 267}, {965, 257}, fonts.title);
  log_textctrl = new wxTextCtrl(logs, wxID_ANY, "", {5, 22}, {955, 230},
                                wxBORDER_NONE | wxTE_READONLY | wxTE_MULTILINE);
  log_textctrl->SetFont(fonts.log);
  log_textctrl->SetBackgroundColour(kWhite);
  // An edit control takes about 30,000 characters until told otherwise, and
  // a compiler's answer can be megabytes. wx raises the limit when the control
  // reports itself full, but Wine reports that before inserting, when the
  // text still looks short of the limit, so the answer is cut there and the
  // verdict lost. 0 is the control's own maximum.
  log_textctrl->SetMaxLength(0);

  for (const LinkRow& row : kLinks) {
    // The link button sets a small font of its own; the window's replaces it.
    TextButton* link = this->*row.field = new TextButton(panel, wxID_ANY, row.label, row.pos, row.size);
    link->SetFont(fonts.small);
  }
  return frame;
}
