// BuildConf is the build configuration record that both programs read from a
// JSON file: what to build, from which sources, for which subsystem, and
// whether to strip the result. Neither program ever writes one.
#ifndef QUILLMATE_QMTBUILD_BUILD_CONF_H_
#define QUILLMATE_QMTBUILD_BUILD_CONF_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BuildConf {
  std::string qmtbuild_version;
  std::string executable_name;
  std::vector<std::string> sources;
  std::optional<std::string> subsystem;
  std::optional<bool> strip;

  BuildConf() = default;
  BuildConf(std::string qmtbuild_version, std::string executable_name,
            std::vector<std::string> sources,
            std::optional<std::string> subsystem = std::nullopt,
            std::optional<bool> strip = std::nullopt);

  friend bool operator==(const BuildConf& a, const BuildConf& b);
  friend bool operator!=(const BuildConf& a, const BuildConf& b) { return !(a == b); }
};

// The JSON keys of BuildConf, in field order; a key's position is its value.
enum class CodingKeys : std::size_t {
  qmtbuild_version = 0,
  executable_name = 1,
  sources = 2,
  subsystem = 3,
  strip = 4,
};

constexpr std::size_t kCodingKeyCount = 5;

std::string_view coding_key_name(CodingKeys key);
std::optional<CodingKeys> coding_key_from_name(std::string_view name);
// Keys have no integer form: both directions always give nothing.
std::optional<int> coding_key_int_value(CodingKeys key);
std::optional<CodingKeys> coding_key_from_int(int value);

struct CodingKeysHash {
  std::size_t operator()(CodingKeys key) const { return static_cast<std::size_t>(key); }
};

// Decodes the whole content of a configuration file. Any fault (not JSON, not
// an object, a required key missing or null, a value of the wrong type) gives
// nothing: callers report every kind with one message of their own.
std::optional<BuildConf> build_conf_from_json(std::string_view content);

// A configuration is supported when its version begins with "0.1": a plain,
// case-sensitive test of three characters, so "0.10" and "0.1x" pass too.
bool is_supported_version(std::string_view qmtbuild_version);

#endif  // QUILLMATE_QMTBUILD_BUILD_CONF_H_
