// TextButton is the flat, link-style button of the main window: blue text on
// white with no border at rest, the ordinary button look while the pointer is
// over it.
#ifndef QUILLMATE_QUILLMATE_TEXTBUTTON_H_
#define QUILLMATE_QUILLMATE_TEXTBUTTON_H_

#include <wx/button.h>

class TextButton : public wxButton {
 public:
  TextButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);

  void text_button_enter(wxMouseEvent& event);
  void text_button_leave(wxMouseEvent& event);
};

#endif  // QUILLMATE_QUILLMATE_TEXTBUTTON_H_
