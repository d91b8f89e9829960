// The toolkit services that are more than a widget call.
#ifndef QUILLMATE_QUILLMATE_TOOLKIT_H_
#define QUILLMATE_QUILLMATE_TOOLKIT_H_

#include <string>

#include <wx/string.h>

// Runs a command line (its program started directly, see platform/process.h)
// and returns, once the child has ended, everything it wrote to its output and
// error streams, in the order written, as UTF-8. While it waits the windows
// repaint but take no input, so no second action can start. When the program
// cannot be started at all, the text says so in the system's own words.
std::string executeOutErr(const std::string& command_line);

// Runs a command line in a new console window and returns once its program
// has ended (the user has closed the console), with the windows taking no
// input meanwhile, as in executeOutErr. What it printed stays in the console.
void executeInNewConsole(const std::string& command_line);

// The shared state and the rules hold UTF-8; the toolkit holds wxString.
wxString to_wx(const std::string& utf8);
std::string from_wx(const wxString& text);

#endif  // QUILLMATE_QUILLMATE_TOOLKIT_H_
