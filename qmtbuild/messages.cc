#include "messages.h"

// Each value follows its text directly, with nothing put around it.
std::string read_failed_message(std::string_view path) {
  return "Error: Failed to read " + std::string(path);
}

std::string parse_failed_message() { return "Error: Build configuration could not be parsed"; }

std::string unsupported_version_message(std::string_view qmtbuild_version) {
  return "Error: Build configuration for qmtbuild v" + std::string(qmtbuild_version) + " is not supported";
}

std::string unknown_subsystem_message(std::string_view subsystem) {
  return "Error: Unknown subsystem " + std::string(subsystem);
}
