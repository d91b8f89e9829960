// The three web pages the window's link buttons open. A user of a Swift kit
// for Windows wants the language's news, its documentation and the page that
// says how to set Swift up on Windows; they are kept here, in one place.
#ifndef QUILLMATE_QUILLMATE_LINKS_H_
#define QUILLMATE_QUILLMATE_LINKS_H_

namespace links {

inline constexpr char kNews[] = "https://www.swift.org/blog/";
inline constexpr char kHelp[] = "https://www.swift.org/documentation/";
inline constexpr char kHome[] = "https://www.swift.org/install/windows/";

}  // namespace links

#endif  // QUILLMATE_QUILLMATE_LINKS_H_
