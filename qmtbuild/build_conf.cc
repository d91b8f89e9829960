#include "build_conf.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "text.h"

namespace {

constexpr std::array<std::string_view, kCodingKeyCount> kKeyNames = {
    "qmtbuild_version", "executable_name", "sources", "subsystem", "strip",
};

using json = nlohmann::json;

const json* find_key(const json& object, CodingKeys key) {
  auto it = object.find(std::string(coding_key_name(key)));
  return it == object.end() ? nullptr : &*it;
}

bool read_required_string(const json& object, CodingKeys key, std::string* out) {
  const json* value = find_key(object, key);
  if (!value || !value->is_string()) return false;
  *out = value->get<std::string>();
  return true;
}

bool read_sources(const json& object, std::vector<std::string>* out) {
  const json* value = find_key(object, CodingKeys::sources);
  if (!value || !value->is_array()) return false;
  out->reserve(value->size());
  for (const json& element : *value) {
    if (!element.is_string()) return false;
    out->push_back(element.get<std::string>());
  }
  return true;
}

// Optional keys: missing and null both leave the field absent.
template <typename T, typename IsType>
bool read_optional(const json& object, CodingKeys key, IsType is_type, std::optional<T>* out) {
  const json* value = find_key(object, key);
  if (!value || value->is_null()) return true;
  if (!((*value).*is_type)()) return false;
  *out = value->get<T>();
  return true;
}

}  // namespace

BuildConf::BuildConf(std::string qmtbuild_version, std::string executable_name,
                     std::vector<std::string> sources, std::optional<std::string> subsystem,
                     std::optional<bool> strip)
    : qmtbuild_version(std::move(qmtbuild_version)),
      executable_name(std::move(executable_name)),
      sources(std::move(sources)),
      subsystem(std::move(subsystem)),
      strip(strip) {}

bool operator==(const BuildConf& a, const BuildConf& b) {
  return a.qmtbuild_version == b.qmtbuild_version && a.executable_name == b.executable_name &&
         a.sources == b.sources && a.subsystem == b.subsystem && a.strip == b.strip;
}

std::string_view coding_key_name(CodingKeys key) {
  return kKeyNames[static_cast<std::size_t>(key)];
}

std::optional<CodingKeys> coding_key_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<CodingKeys>(i);
  return std::nullopt;
}

std::optional<int> coding_key_int_value(CodingKeys) { return std::nullopt; }
std::optional<CodingKeys> coding_key_from_int(int) { return std::nullopt; }

std::optional<BuildConf> build_conf_from_json(std::string_view content) {
  // The reader takes a NUL byte for the end of its input, so a valid object
  // followed by a NUL and anything at all would pass. No JSON text holds a
  // raw NUL, so such content is no JSON.
  if (content.find('\0') != std::string_view::npos) return std::nullopt;
  // Nothing deeper than one entry of "sources" is ever read, so deeper values
  // are checked for syntax but not kept: a file of fifty million '[' would
  // otherwise build as many arrays before its fault shows. A malformed file
  // is an ordinary outcome, reported as a discarded value, not by exception.
  const json::parser_callback_t keep_shallow = [](int depth, json::parse_event_t, json&) {
    return depth <= 2;
  };
  const json document = json::parse(content.begin(), content.end(), keep_shallow,
                                    /*allow_exceptions=*/false);
  if (!document.is_object()) return std::nullopt;

  BuildConf conf;
  if (!read_required_string(document, CodingKeys::qmtbuild_version, &conf.qmtbuild_version) ||
      !read_required_string(document, CodingKeys::executable_name, &conf.executable_name) ||
      !read_sources(document, &conf.sources) ||
      !read_optional<std::string>(document, CodingKeys::subsystem, &json::is_string, &conf.subsystem) ||
      !read_optional<bool>(document, CodingKeys::strip, &json::is_boolean, &conf.strip))
    return std::nullopt;
  return conf;
}

bool is_supported_version(std::string_view qmtbuild_version) {
  return starts_with(qmtbuild_version, "0.1");
}
