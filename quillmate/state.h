// The GUI's shared state: one set per process, set up at start-up before any
// window exists and living until the program ends. Only start-up and the file
// selection write it; every other action only reads it.
#ifndef QUILLMATE_QUILLMATE_STATE_H_
#define QUILLMATE_QUILLMATE_STATE_H_

#include <string>

struct SharedState {
  std::string root_path;
  std::string selected_path;
  std::string output_path;
  std::string compiler_path;
  std::string samples_path;
  std::string icon_resource_name;
  std::string run_script_path;
  std::string tools_script_path;
  std::string runtime_env_path;
  std::string build_tool_path;
  std::string compiler_version;
  std::string compiler_target;
  std::string initial_subsystem_text;
  std::string initial_strip_text;
};

// Entries root_path to initial_strip_text as start-up sets them, in order,
// for an installation root; the compiler is not looked for here.
SharedState initial_state(const std::string& root_path);

// The process's one shared state.
SharedState& shared_state();

#endif  // QUILLMATE_QUILLMATE_STATE_H_
