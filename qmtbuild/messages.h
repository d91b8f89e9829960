// The lines both programs give when a configuration cannot be used: the build
// tool prints them, the GUI shows them in its "Select File" box. One
// definition, so that the two cannot drift apart.
#ifndef QUILLMATE_QMTBUILD_MESSAGES_H_
#define QUILLMATE_QMTBUILD_MESSAGES_H_

#include <string>
#include <string_view>

std::string read_failed_message(std::string_view path);
std::string parse_failed_message();
std::string unsupported_version_message(std::string_view qmtbuild_version);
std::string unknown_subsystem_message(std::string_view subsystem);

#endif  // QUILLMATE_QMTBUILD_MESSAGES_H_
