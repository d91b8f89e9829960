// The link button's two looks, driven by enter and leave events as the
// toolkit delivers them and by the real mouse pointer.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "TextButton.h"
#include "gui_test.h"

namespace {

// A shown frame with a white panel holding one link button, its font already
// replaced by its owner, as the main window does.
struct LinkFixture {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "link button test", wxPoint(40, 40), wxSize(400, 200));
  wxPanel* panel = new wxPanel(frame);
  TextButton* link = new TextButton(panel, wxID_ANY, "Project Website", wxPoint(100, 60), wxSize(120, 22));
  const wxFont owners_font{10, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL};

  LinkFixture() {
    panel->SetBackgroundColour(*wxWHITE);
    link->SetFont(owners_font);
    frame->Show();
    gui_test::pump(100);
  }

  void send(wxEventType type) {
    wxMouseEvent event(type);
    event.SetEventObject(link);
    link->HandleWindowEvent(event);
  }

  bool at_rest() const {
    return link->GetWindowStyle() == wxBORDER_NONE && link->UseBgCol() &&
           link->GetBackgroundColour() == wxColour(255, 255, 255);
  }
  bool hovered() const {
    return link->GetWindowStyle() == wxBORDER_DEFAULT && !link->UseBgCol() &&
           link->GetBackgroundColour() == wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  }
};

void expect_link_blue(const wxColour& colour) {
  EXPECT_EQ(colour.Red(), 0x33);
  EXPECT_EQ(colour.Green(), 0x99);
  EXPECT_EQ(colour.Blue(), 0xFF);
  EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
}

TEST(TextButton, StartsAtRestInLinkBlueWithItsOwnFontAndName) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "link button test");
  auto* link = new TextButton(frame, wxID_ANY, "Help", wxPoint(5, 6), wxSize(40, 22));
  EXPECT_EQ(link->GetWindowStyle(), wxBORDER_NONE);
  EXPECT_TRUE(link->UseBgCol());
  EXPECT_EQ(link->GetBackgroundColour(), wxColour(255, 255, 255));
  expect_link_blue(link->GetForegroundColour());
  EXPECT_EQ(link->GetName(), "noname");
  EXPECT_EQ(link->GetLabel(), "Help");
  EXPECT_EQ(link->GetPosition(), wxPoint(5, 6));
  EXPECT_EQ(link->GetSize(), wxSize(40, 22));
  const wxFont font = link->GetFont();
  EXPECT_EQ(font.GetPointSize(), 8);
  EXPECT_EQ(font.GetFamily(), wxFont(8, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFamily());
  EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
}

// Each event sets its look whatever the look before; nothing else changes.
TEST(TextButton, EnterAndLeaveSetTheWholeLook) {
  struct Case {
    const char* name;
    std::vector<wxEventType> events;
    bool hovered;
  };
  const Case cases[] = {
      {"enter", {wxEVT_ENTER_WINDOW}, true},
      {"enter twice", {wxEVT_ENTER_WINDOW, wxEVT_ENTER_WINDOW}, true},
      {"enter, leave", {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW}, false},
      {"leave", {wxEVT_LEAVE_WINDOW}, false},
      {"leave twice", {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_LEAVE_WINDOW}, false},
      {"back again", {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW}, true},
  };
  LinkFixture fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some other look to start from, with a style bit neither look has: it
    // must not survive a change.
    fixture.link->SetBackgroundColour(*wxRED);
    fixture.link->SetWindowStyle(wxBORDER_SIMPLE | wxBU_LEFT);
    for (wxEventType type : c.events) fixture.send(type);
    EXPECT_TRUE(c.hovered ? fixture.hovered() : fixture.at_rest())
        << "style " << std::hex << fixture.link->GetWindowStyle();
    expect_link_blue(fixture.link->GetForegroundColour());
    EXPECT_EQ(fixture.link->GetFont(), fixture.owners_font);
  }
}

// The real pointer, through the native messages: under Wine the leave comes
// from a hover timer and arrives late, so the waits are generous.
TEST(TextButton, RealMouseMovesSwitchTheLook) {
  LinkFixture fixture;
  const wxPoint outside = fixture.panel->GetScreenPosition() + wxPoint(20, 20);
  gui_test::move_mouse_to(outside);
  ASSERT_TRUE(fixture.at_rest());

  gui_test::move_mouse_to(fixture.link->GetScreenPosition() + wxPoint(30, 10));
  EXPECT_TRUE(gui_test::wait_until([&] { return fixture.hovered(); }, 5000));

  gui_test::move_mouse_to(outside);
  EXPECT_TRUE(gui_test::wait_until([&] { return fixture.at_rest(); }, 8000));
  EXPECT_EQ(fixture.link->GetFont(), fixture.owners_font);
  expect_link_blue(fixture.link->GetForegroundColour());
}

}  // namespace
