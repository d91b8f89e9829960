#include "build_conf.h"

#include <array>
#include <new>
#include <utility>

#include <nlohmann/json.hpp>

#include "text.h"

namespace {

constexpr std::array<std::string_view, kCodingKeyCount> kKeyNames = {
    "qmtbuild_version", "executable_name", "sources", "subsystem", "strip",
};

using json = nlohmann::json;

// What the top level gave for one of the five keys. A key given twice takes
// its last value, so each value replaces the whole slot.
enum class Given { nothing, null, text, boolean, list, other };

struct Slot {
  Given given = Given::nothing;
  std::string text;
  bool boolean = false;
};

// Takes the parser's events and keeps only what the record is made of: the
// top-level object's values and the entries of "sources". Every other value
// is checked by the parser and never built, and nothing is ever looked at
// twice, so neither the width nor the depth of an ignored value costs more
// than the parser's own stack of one bit per open level.
class ConfigReader {
 public:
  bool null() { return value(Given::null); }
  bool boolean(bool b) { return value(Given::boolean, nullptr, b); }
  bool number_integer(json::number_integer_t) { return value(Given::other); }
  bool number_unsigned(json::number_unsigned_t) { return value(Given::other); }
  bool number_float(json::number_float_t, const std::string&) { return value(Given::other); }
  bool string(std::string& text) { return value(Given::text, &text); }
  bool binary(json::binary_t&) { return value(Given::other); }
  bool start_object(std::size_t) { return open(Given::other); }
  bool start_array(std::size_t) { return open(Given::list); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& name) {
    if (depth_ == 1) key_ = coding_key_from_name(name);
    return true;
  }
  // A syntax fault, or a number too big for a double, wherever it stands.
  bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

  std::optional<BuildConf> record() && {
    BuildConf conf;
    if (!take_text(CodingKeys::qmtbuild_version, &conf.qmtbuild_version) ||
        !take_text(CodingKeys::executable_name, &conf.executable_name) ||
        slot(CodingKeys::sources).given != Given::list)
      return std::nullopt;
    conf.sources = std::move(sources_);
    const Slot& subsystem = slot(CodingKeys::subsystem);
    const Slot& strip = slot(CodingKeys::strip);
    if (!is_optional(subsystem, Given::text) || !is_optional(strip, Given::boolean)) return std::nullopt;
    if (subsystem.given == Given::text) conf.subsystem = subsystem.text;
    if (strip.given == Given::boolean) conf.strip = strip.boolean;
    return conf;
  }

 private:
  Slot& slot(CodingKeys key) { return slots_[static_cast<std::size_t>(key)]; }

  // A value of the top-level object, or an entry of the "sources" being read.
  bool value(Given given, std::string* text = nullptr, bool b = false) {
    if (depth_ == 0) return false;  // the document is no object
    if (depth_ == 1 && key_) {
      slot(*key_) = Slot{given, text ? std::move(*text) : std::string(), b};
      if (*key_ == CodingKeys::sources) sources_.clear();
    } else if (depth_ == 2 && in_sources_) {
      take_entry(given, text);
    }
    return true;
  }

  bool open(Given given) {
    if (depth_ == 0 && given == Given::list) return false;
    if (depth_ == 1 && key_) {
      slot(*key_) = Slot{given, {}, false};
      if (*key_ == CodingKeys::sources) sources_.clear();
      in_sources_ = *key_ == CodingKeys::sources && given == Given::list;
    } else if (depth_ == 2 && in_sources_) {
      take_entry(Given::other, nullptr);
    }
    ++depth_;
    return true;
  }

  bool close() {
    if (--depth_ == 1) in_sources_ = false;
    return true;
  }

  // One entry of "sources": anything but a string spoils the whole list,
  // unless a later "sources" replaces it.
  void take_entry(Given given, std::string* text) {
    Slot& sources = slot(CodingKeys::sources);
    if (sources.given != Given::list) return;
    if (given == Given::text) {
      sources_.push_back(std::move(*text));
    } else {
      sources.given = Given::other;
      sources_ = {};
    }
  }

  bool take_text(CodingKeys key, std::string* out) {
    Slot& s = slot(key);
    if (s.given != Given::text) return false;
    *out = std::move(s.text);
    return true;
  }

  // Optional keys: left out and null both leave the field absent.
  static bool is_optional(const Slot& s, Given type) {
    return s.given == Given::nothing || s.given == Given::null || s.given == type;
  }

  std::size_t depth_ = 0;
  std::optional<CodingKeys> key_;
  bool in_sources_ = false;
  std::array<Slot, kCodingKeyCount> slots_;
  std::vector<std::string> sources_;
};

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
  try {
    ConfigReader reader;
    if (!json::sax_parse(content.begin(), content.end(), &reader)) return std::nullopt;
    return std::move(reader).record();
  } catch (const std::bad_alloc&) {
    // A configuration that needs more memory than is left cannot be read:
    // the same outcome as any other fault, not the end of the program.
    return std::nullopt;
  }
}

bool is_supported_version(std::string_view qmtbuild_version) {
  return starts_with(qmtbuild_version, "0.1");
}
