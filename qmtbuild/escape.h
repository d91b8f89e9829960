// escape_argument prepares one path for a command line: every double quote
// becomes three, then every blank becomes quote-blank-quote. It quotes blanks
// only; it does not make a text safe for the command interpreter, which is why
// the build tool starts its command lines without one.
#ifndef QUILLMATE_QMTBUILD_ESCAPE_H_
#define QUILLMATE_QMTBUILD_ESCAPE_H_

#include <string>
#include <string_view>

std::string escape_argument(std::string_view text);

#endif  // QUILLMATE_QMTBUILD_ESCAPE_H_
