#include "rules.h"

#include <initializer_list>

#include "escape.h"
#include "text.h"
#include "winpath.h"

namespace {

// How one reading of a line by cmd sees a stretch of it: percent signs are
// expanded inside and outside quotes alike, its operators only outside.
enum class Quotes { kInside, kOutside };

bool is_operator(char c) { return std::string_view("&|<>^()").find(c) != std::string_view::npos; }

// A "%" that one expansion turns back into "%": cmd keeps a "%" that no name
// follows, and "%cd:~,%" is the first zero characters of CD, which is always
// set. The first "%" is used up by the second, so no later "%" in the line can
// pair with it to name a variable. A caret is no escape for "%" on a command
// line, and quotes do not stop its expansion.
constexpr std::string_view kPercent = "%%cd:~,%";

std::string escape_for_reading(std::string_view text, Quotes quotes) {
  std::string escaped;
  for (char c : text) {
    if (c == '%') {
      escaped += kPercent;
      continue;
    }
    if (quotes == Quotes::kOutside && is_operator(c)) escaped += '^';
    escaped += c;
  }
  return escaped;
}

// With delayed expansion on (a user's registry can turn it on for every cmd)
// "!name!" would expand, and a caret before it would go.
bool needs_delayed_expansion_off(std::initializer_list<std::string_view> paths) {
  for (std::string_view path : paths)
    if (contains(path, "!")) return true;
  return false;
}

// In the prompt line a path stands outside quotes but for the blanks that
// escape_argument quotes, and the tools script's path is a command's name,
// which cmd ends at , ; = as at a blank; each such character is quoted the
// way escape_argument quotes a blank.
std::string prompt_argument(std::string_view path) {
  std::string escaped;
  for (char c : escape_argument(path)) {
    if (c == '%') {
      escaped += kPercent;
    } else if (is_operator(c) || c == ',' || c == ';' || c == '=') {
      escaped += '"';
      escaped += c;
      escaped += '"';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string probe_command_line(const std::string& compiler_path) {
  if (contains(compiler_path, " ")) return "\"" + compiler_path + "\" --version";
  return compiler_path + " --version";
}

CompilerIdentity split_probe_output(std::string_view output) {
  // Only the line feed separates: a carriage return stays with its piece.
  CompilerIdentity identity;
  const std::size_t first_end = output.find('\n');
  identity.version = std::string(output.substr(0, first_end));
  if (first_end == std::string_view::npos) return identity;
  std::string_view second = output.substr(first_end + 1);
  second = second.substr(0, second.find('\n'));
  if (starts_with(second, "Target: ")) second.remove_prefix(8);
  identity.target = std::string(second);
  return identity;
}

std::string source_output_path(const std::string& runtime_env_path, const std::string& source_path) {
  return runtime_env_path + "\\" + replace_all(winpath::last_component(source_path), ".swift", ".exe");
}

std::string containing_folder(const std::string& path) { return winpath::drop_last_component(path); }

std::string compile_command_line(const std::string& compiler_path, const std::string& source_path,
                                 const std::string& output_path) {
  return "\"" + compiler_path + "\" -swift-version 4 \"" + source_path + "\" -o \"" + output_path + "\"";
}

std::string build_tool_command_line(const std::string& build_tool_path, const std::string& config_path) {
  return "\"" + build_tool_path + "\" -f \"" + config_path + "\"";
}

bool interpreter_can_take(std::string_view path) {
  for (char c : path)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::string run_command_line(const std::string& run_script_path, const std::string& output_path) {
  if (!interpreter_can_take(run_script_path) || !interpreter_can_take(output_path)) return "";
  const std::string folder = containing_folder(output_path);
  const std::string options = needs_delayed_expansion_off({run_script_path, output_path}) ? " /V:OFF" : "";
  // One reading: after dropping its outermost quotes, cmd sees the folder
  // outside quotes and the two paths inside them.
  return "cmd" + options + " /K \"cd " + escape_for_reading(folder, Quotes::kOutside) + "\\ &\"" +
         escape_for_reading(run_script_path, Quotes::kInside) + "\" \"" +
         escape_for_reading(output_path, Quotes::kInside) + "\" &pause &exit\"";
}

std::string prompt_folder(const std::string& root_path, const std::string& selected_path) {
  if (ends_with(selected_path, ".swift") || ends_with(selected_path, ".json"))
    return containing_folder(selected_path);
  return root_path;
}

std::string prompt_command_line(const std::string& folder, const std::string& tools_script_path) {
  if (!interpreter_can_take(folder) || !interpreter_can_take(tools_script_path)) return "";
  const std::string cmd = needs_delayed_expansion_off({folder, tools_script_path}) ? "cmd /V:OFF" : "cmd";
  return cmd + " /K \" cd " + prompt_argument(folder) + " & " + prompt_argument(tools_script_path) + "\"";
}

bool compile_failed(std::string_view child_text) {
  return contains(child_text, "error:") || contains(child_text, "failed");
}
