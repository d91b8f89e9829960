#include "state.h"

SharedState initial_state(const std::string& root_path) {
  // Every path below the root is the root and a literal that begins with a
  // backslash, joined as they stand: a blank or any other character in the
  // root stays in each of them.
  SharedState state;
  state.root_path = root_path;
  state.selected_path = "";
  state.output_path = "";
  state.compiler_path = root_path + "\\bin\\swiftc.exe";
  state.samples_path = root_path + "\\Samples";
  state.icon_resource_name = "swift_logo";
  state.run_script_path = root_path + "\\bin\\run.bat";
  state.tools_script_path = root_path + "\\swift-cmd.bat";
  state.runtime_env_path = root_path + "\\RuntimeEnv";
  state.build_tool_path = root_path + "\\bin\\qmtbuild.exe";
  state.compiler_version = "";
  state.compiler_target = "";
  state.initial_subsystem_text = "console";
  state.initial_strip_text = "No";
  return state;
}

SharedState& shared_state() {
  static SharedState state;
  return state;
}
