// TEMPORARY: stand-ins for state.cc/rules.cc until they land. Not committed.
#include "rules.h"
#include "state.h"
SharedState initial_state(const std::string& root) {
  SharedState s;
  s.root_path = root;
  s.compiler_path = root + "\\bin\\swiftc.exe";
  s.samples_path = root + "\\Samples";
  s.icon_resource_name = "swift_logo";
  s.run_script_path = root + "\\bin\\run.bat";
  s.tools_script_path = root + "\\swift-cmd.bat";
  s.runtime_env_path = root + "\\RuntimeEnv";
  s.build_tool_path = root + "\\bin\\qmtbuild.exe";
  s.initial_subsystem_text = "console";
  s.initial_strip_text = "No";
  return s;
}
SharedState& shared_state() { static SharedState s; return s; }
std::string probe_command_line(const std::string& c) { return c + " --version"; }
CompilerIdentity split_probe_output(std::string_view out) {
  CompilerIdentity id;
  auto nl = out.find('\n');
  // Without a line feed nl is npos and substr takes the whole text, so "v1" gives version "v1" and
  // leaves the target empty.
  id.version = std::string(out.substr(0, nl));
  if (nl == std::string_view::npos) return id;
  auto rest = out.substr(nl + 1);
  auto nl2 = rest.find('\n');
  std::string second(rest.substr(0, nl2));
  // rfind from position 0 can match only at the very start. The prefix is 8 characters: "Target:
  // x86_64" gives "x86_64", while "target: x86_64" is kept whole.
  id.target = second.rfind("Target: ", 0) == 0 ? second.substr(8) : second;
  return id;
}
