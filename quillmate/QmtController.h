// QmtController is the GUI's one controller: start builds and shows the main
// window, bind_events ties the seven buttons to the actions below. The actions
// run on the event-loop thread, one at a time.
#ifndef QUILLMATE_QUILLMATE_QMTCONTROLLER_H_
#define QUILLMATE_QUILLMATE_QMTCONTROLLER_H_

#include <memory>

#include "QmtView.h"

class wxCommandEvent;
class wxFrame;

class QmtController : public std::enable_shared_from_this<QmtController> {
 public:
  QmtController() = default;
  virtual ~QmtController() = default;

  // Must be called on a controller owned by a shared_ptr: every bound handler
  // keeps the controller alive for as long as its button can be clicked.
  void start();
  void bind_events();

  virtual void select_file(wxCommandEvent& event);
  virtual void compile(wxCommandEvent& event);
  virtual void run(wxCommandEvent& event);
  virtual void open_command_prompt(wxCommandEvent& event);
  virtual void open_news(wxCommandEvent& event);
  virtual void open_help(wxCommandEvent& event);
  virtual void open_home_page(wxCommandEvent& event);

  std::unique_ptr<QmtView> view;
  wxFrame* frame = nullptr;
};

#endif  // QUILLMATE_QUILLMATE_QMTCONTROLLER_H_
