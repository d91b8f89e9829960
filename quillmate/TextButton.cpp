#include "TextButton.h"

#include <wx/colour.h>
#include <wx/font.h>

namespace {

// Packed as wxColour reads one 32-bit value: red in the lowest byte, then
// green, then blue; the top byte is not read. So this is red 0x33, green
// 0x99, blue 0xFF.
constexpr unsigned long kLinkBlue = 0xFFFF9933;
constexpr unsigned long kWhite = 0xFFFFFF;

}  // namespace

TextButton::TextButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size)
    : wxButton(parent, id, label, pos, size, wxBORDER_NONE, wxDefaultValidator, "noname") {
  SetFont(wxFont(8, wxFONTFAMILY_DECORATIVE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  SetBackgroundColour(wxColour(kWhite));
  SetForegroundColour(wxColour(kLinkBlue));
  Bind(wxEVT_ENTER_WINDOW, &TextButton::text_button_enter, this);
  Bind(wxEVT_LEAVE_WINDOW, &TextButton::text_button_leave, this);
}

// Both looks replace the whole style word, so no bit of the other look can
// survive a change.
void TextButton::text_button_enter(wxMouseEvent&) {
  SetBackgroundColour(wxNullColour);
  SetWindowStyle(wxBORDER_DEFAULT);
}

void TextButton::text_button_leave(wxMouseEvent&) {
  SetBackgroundColour(wxColour(kWhite));
  SetWindowStyle(wxBORDER_NONE);
}
