/*
 * Checks how JSON text becomes a BuildConf, and also the record's value semantics, the coding keys
 * and the version rule. Most decoding cases start from ConfigText, a valid configuration in which
 * a case changes a key, and compare the result with kHello or a copy of it that differs in one
 * field. ConfigText's starting members and kHello describe the same configuration, so they must
 * change together. The tables name their rows, and SCOPED_TRACE puts that name into a failure's
 * message. The decoder gets its text from memory, so no test needs a file on disk.
 */
#include "build_conf.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A configuration object written key by key, so that a case can replace or
// remove one key of an otherwise valid configuration. Values are raw JSON.
class ConfigText {
 public:
  // Starts with just the three required keys, so the optional ones are absent until a case sets
  // them. Since values are raw JSON, a text brings its own quotes: set("strip", "true") gives a
  // boolean, set("strip", "\"true\"") a string.
  ConfigText()
      : members_{{"qmtbuild_version", "\"0.1\""},
                 {"executable_name", "\"hello\""},
                 {"sources", "[\"main.swift\"]"}} {}

  // A key already there keeps its place and gets the new value; a new one goes to the end. So this
  // cannot write a key twice, and tests that need a repeated key put their text together by other
  // means. Nothing is escaped or checked, which lets a case plant broken JSON.
  ConfigText& set(const std::string& key, const std::string& raw_value) {
    for (auto& member : members_)
      if (member.first == key) {
        member.second = raw_value;
        return *this;
      }
    members_.emplace_back(key, raw_value);
    return *this;
  }

  // The loop must stop after erase(), which invalidates the iterator. One removal is enough, since
  // set() keeps keys unique. A key that is not there changes nothing.
  ConfigText& drop(const std::string& key) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
      if (it->first == key) {
        members_.erase(it);
        break;
      }
    return *this;
  }

  // The comma goes before each member but the first, so dropping a key leaves no stray one.
  // Untouched, the result is {"qmtbuild_version": "0.1", "executable_name": "hello", "sources":
  // ["main.swift"]}.
  std::string text() const {
    std::string out = "{";
    for (std::size_t i = 0; i < members_.size(); ++i)
      out += (i ? ", \"" : "\"") + members_[i].first + "\": " + members_[i].second;
    return out + "}";
  }

 private:
  // Pairs in the order of writing; a map would reorder the keys.
  std::vector<std::pair<std::string, std::string>> members_;
};

// What an unchanged ConfigText must decode to. The helpers below copy it and replace one field, so
// an expected record differs from it just where the case does.
const BuildConf kHello("0.1", "hello", {"main.swift"});

BuildConf with_subsystem(std::optional<std::string> subsystem) {
  BuildConf conf = kHello;
  conf.subsystem = std::move(subsystem);
  return conf;
}

BuildConf with_strip(std::optional<bool> strip) {
  BuildConf conf = kHello;
  conf.strip = strip;
  return conf;
}

BuildConf with_sources(std::vector<std::string> sources) {
  BuildConf conf = kHello;
  conf.sources = std::move(sources);
  return conf;
}

// A valid text and the record it must give. The text is owned here because ConfigText::text()
// returns a temporary.
struct DecodeCase {
  const char* name;
  std::string json;
  BuildConf expected;
};

TEST(BuildConfFromJson, DecodesValidConfigurations) {
  // Decoding judges types, not contents: an empty name, an unknown subsystem or version "9 z" is
  // accepted here, since the version rule is a separate function with its own test. A null counts
  // as absent for the two optional keys.
  const DecodeCase cases[] = {
      {"only the required keys", ConfigText().text(), kHello},
      {"subsystem null", ConfigText().set("subsystem", "null").text(), kHello},
      {"strip null", ConfigText().set("strip", "null").text(), kHello},
      {"strip true", ConfigText().set("strip", "true").text(), with_strip(true)},
      {"strip false", ConfigText().set("strip", "false").text(), with_strip(false)},
      {"any subsystem text", ConfigText().set("subsystem", "\"Windows\"").text(),
       with_subsystem("Windows")},
      {"empty subsystem text", ConfigText().set("subsystem", "\"\"").text(), with_subsystem("")},
      {"empty executable name", ConfigText().set("executable_name", "\"\"").text(),
       BuildConf("0.1", "", {"main.swift"})},
      {"any version text", ConfigText().set("qmtbuild_version", "\"9 z\"").text(),
       BuildConf("9 z", "hello", {"main.swift"})},
      {"empty sources", ConfigText().set("sources", "[]").text(), with_sources({})},
      {"sources keep file order and duplicates",
       ConfigText().set("sources", R"(["z.swift", "a.rc", "notes.txt", "z.swift"])").text(),
       with_sources({"z.swift", "a.rc", "notes.txt", "z.swift"})},
      {"escapes decode", ConfigText().set("sources", R"(["C:\\my \"kit\"\\a.swift", "\u00e9"])").text(),
       with_sources({"C:\\my \"kit\"\\a.swift", "\xc3\xa9"})},
      {"unknown keys ignored",
       ConfigText().set("extra", R"({"sources": 5, "strip": "x"})").set("n", "1").text(), kHello},
      {"key in other case is an unknown key", ConfigText().set("Strip", "true").text(), kHello},
      {"keys in any order",
       R"({"strip": true, "sources": ["main.swift"], "executable_name": "hello",
           "subsystem": "console", "qmtbuild_version": "0.1"})",
       BuildConf("0.1", "hello", {"main.swift"}, "console", true)},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BuildConf> conf = build_conf_from_json(c.json);
    // An assertion, not an expectation: the lines below dereference conf, which an empty optional
    // does not allow. A row that fails here therefore ends the test, and later rows do not run.
    ASSERT_TRUE(conf.has_value()) << c.json;
    EXPECT_EQ(c.expected, *conf);
    // Both spellings of "absent" must arrive as absent, not as a value.
    EXPECT_EQ(c.expected.subsystem.has_value(), conf->subsystem.has_value());
    EXPECT_EQ(c.expected.strip.has_value(), conf->strip.has_value());
  }
}

// Needs no expected record, since the decoder answers each fault with the same nullopt.
struct RejectCase {
  const char* name;
  std::string json;
};

TEST(BuildConfFromJson, RejectsEveryKindOfFault) {
  // The rows go from text that is no single JSON document, through a top level that is no object,
  // to required keys that are missing or null and values of the wrong type. Null is a fault for
  // the three required keys, though the optional ones accept it. In "version a number" the value
  // is 0.1 without quotes, so it is a number and not a text. One bad entry among the sources
  // spoils the whole configuration.
  const RejectCase cases[] = {
      {"empty content", ""},
      {"blanks only", " \n\t "},
      {"not JSON", "qmtbuild_version = 0.1"},
      {"truncated object", R"({"qmtbuild_version": "0.1", "executable_name": "a")"},
      {"two documents", ConfigText().text() + ConfigText().text()},
      {"trailing garbage", ConfigText().text() + " x"},
      {"top-level array", "[" + ConfigText().text() + "]"},
      {"top-level string", "\"0.1\""},
      {"top-level number", "1"},
      {"top-level null", "null"},
      {"version missing", ConfigText().drop("qmtbuild_version").text()},
      {"name missing", ConfigText().drop("executable_name").text()},
      {"sources missing", ConfigText().drop("sources").text()},
      {"sources only in other case", ConfigText().drop("sources").set("Sources", "[]").text()},
      {"version null", ConfigText().set("qmtbuild_version", "null").text()},
      {"name null", ConfigText().set("executable_name", "null").text()},
      {"sources null", ConfigText().set("sources", "null").text()},
      {"version a number", ConfigText().set("qmtbuild_version", "0.1").text()},
      {"version an array", ConfigText().set("qmtbuild_version", "[\"0.1\"]").text()},
      {"name a boolean", ConfigText().set("executable_name", "true").text()},
      {"name an object", ConfigText().set("executable_name", "{}").text()},
      {"sources a single string", ConfigText().set("sources", "\"main.swift\"").text()},
      {"sources an object", ConfigText().set("sources", R"({"0": "main.swift"})").text()},
      {"a number among the sources", ConfigText().set("sources", R"(["a.swift", 3])").text()},
      {"a null among the sources", ConfigText().set("sources", R"(["a.swift", null])").text()},
      {"a nested list among the sources", ConfigText().set("sources", R"([["a.swift"]])").text()},
      {"subsystem a number", ConfigText().set("subsystem", "1").text()},
      {"subsystem a boolean", ConfigText().set("subsystem", "false").text()},
      {"subsystem an array", ConfigText().set("subsystem", "[\"console\"]").text()},
      {"strip a string", ConfigText().set("strip", "\"true\"").text()},
      {"strip a number", ConfigText().set("strip", "1").text()},
      {"strip zero", ConfigText().set("strip", "0").text()},
      {"strip an object", ConfigText().set("strip", "{}").text()},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(build_conf_from_json(c.json).has_value()) << c.json;
  }
}

TEST(BuildConfFromJson, KeyGivenTwiceTakesTheLastValue) {
  // The reader's choice; recorded so that a change of reader is noticed.
  const std::string json = R"({"qmtbuild_version": "0.2", "executable_name": "a",
      "sources": [], "qmtbuild_version": "0.1"})";
  const std::optional<BuildConf> conf = build_conf_from_json(json);
  ASSERT_TRUE(conf.has_value());
  // The first value was "0.2", so a reader that kept the first one would show up here.
  EXPECT_EQ("0.1", conf->qmtbuild_version);
}

// Where a key is given twice, or a key of the record stands deeper than the
// top level, only the top level's last value of each key counts.
TEST(BuildConfFromJson, OnlyTheLastTopLevelValueOfAKeyCounts) {
  // Lacks "sources" and the closing brace, so each row that uses it has to bring both, unless the
  // missing "sources" is its point.
  const std::string head = R"({"qmtbuild_version": "0.1", "executable_name": "hello", )";
  // The configuration with `key` given `first`, then once more `second`.
  const auto twice = [](const std::string& key, const std::string& first, const std::string& second) {
    // text() ends in "}"; that is cut off, the second pair added and the object closed again.
    // twice("strip", "true", "1") thus ends in "strip": true, "strip": 1}.
    std::string text = ConfigText().set(key, first).text();
    text.pop_back();
    return text + ", \"" + key + "\": " + second + "}";
  };
  // Expected is an optional, so accepted and rejected texts share one table. For [{"a":
  // "x.swift"}] followed by ["c.swift"], the object marks the first list as spoilt, but the second
  // "sources" replaces that mark and starts an empty list, leaving c.swift. In the opposite order
  // the spoilt list comes last, and the result is nothing. A "sources" inside "x" stands one level
  // too deep to count.
  const struct {
    const char* name;
    std::string json;
    std::optional<BuildConf> expected;
  } cases[] = {
      {"valid value then invalid one", twice("strip", "true", "1"),
       std::nullopt},
      {"invalid value then valid one", head + R"("sources": 5, "sources": ["a.swift"]})",
       with_sources({"a.swift"})},
      {"sources given twice", head + R"("sources": ["a.swift", "b.rc"], "sources": ["c.swift"]})",
       with_sources({"c.swift"})},
      {"sources with an object, then valid",
       head + R"("sources": [{"a": "x.swift"}], "sources": ["c.swift"]})", with_sources({"c.swift"})},
      {"valid sources, then with a nested list", head + R"("sources": ["c.swift"], "sources": [["c.swift"]]})",
       std::nullopt},
      {"sources with an object", head + R"("sources": ["a.swift", {}]})", std::nullopt},
      {"sources with an empty list", head + R"("sources": ["a.swift", []]})", std::nullopt},
      {"sources with an object holding strings", head + R"("sources": [{"sources": ["a.swift"]}]})",
       std::nullopt},
      {"version text then null", head + R"("sources": [], "qmtbuild_version": null})", std::nullopt},
      {"subsystem text then null", twice("subsystem", "\"windows\"", "null"),
       kHello},
      {"strip null then true", twice("strip", "null", "true"),
       with_strip(true)},
      {"sources only inside an ignored object", head + R"("x": {"sources": ["a.swift"]}})", std::nullopt},
      {"record keys inside an ignored list",
       head + R"("sources": [], "x": [{"qmtbuild_version": 1, "strip": "no", "sources": 2}]})",
       with_sources({})},
      {"ignored key's deep value of any type",
       head + R"("sources": [], "x": {"y": [null, true, 1, -2, 3.5, "s", {"strip": {}}]}})", with_sources({})},
      {"ignored keys around each record key",
       R"({"a": [], "qmtbuild_version": "0.1", "b": {}, "executable_name": "hello", "c": [{}],
           "sources": ["main.swift"], "d": [[]]})",
       kHello},
      {"ignored key named like a record key's value", head + R"("sources": [], "main.swift": "sources"})",
       with_sources({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing optionals checks presence as well as content, so nullopt matches nothing but a
    // rejected text.
    EXPECT_EQ(c.expected, build_conf_from_json(c.json)) << c.json;
  }
}

// A number too big for a double is no number the reader takes, even where
// nothing reads it: the file is undecodable. Integers beyond 64 bits still
// decode, as doubles.
TEST(BuildConfFromJson, NumberBeyondADoubleFailsEvenUnderAnIgnoredKey) {
  // 1e999 is valid JSON grammar but overflows a double, whose largest value is about 1.8e308. The
  // parser reports that as an error, and the reader's parse_error() ends the parse even though no
  // field wanted the number.
  EXPECT_FALSE(build_conf_from_json(ConfigText().set("x", "1e999").text()).has_value());
  EXPECT_FALSE(build_conf_from_json(ConfigText().set("x", "[{\"y\": -1e400}]").text()).has_value());
  // Thirty digits do not fit 64 bits, so the parser falls back to a double and loses digits, which
  // does no harm under an ignored key. The next line stays just inside a double's range.
  EXPECT_EQ(kHello, build_conf_from_json(ConfigText().set("x", "123456789012345678901234567890").text()));
  EXPECT_EQ(kHello, build_conf_from_json(ConfigText().set("x", "1e308").text()));
}

TEST(BuildConfFromJson, ByteOrderMarkIsSkipped) {
  // Editors on Windows commonly write one in front of a UTF-8 file.
  EXPECT_EQ(kHello, build_conf_from_json("\xef\xbb\xbf" + ConfigText().text()));
  // A mark cut short, or one in the middle, is no JSON.
  EXPECT_FALSE(build_conf_from_json("\xef\xbb" + ConfigText().text()).has_value());
  // The blank moves the mark away from the first byte, the one place where it is skipped.
  EXPECT_FALSE(build_conf_from_json(" \xef\xbb\xbf" + ConfigText().text()).has_value());
}

TEST(BuildConfFromJson, TextsKeepTheirUtf8Bytes) {
  // Holds characters of one, two, three and four UTF-8 bytes, 16 bytes in all, so a conversion
  // through a narrower encoding would change the comparison.
  const std::string name = "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80";
  const std::optional<BuildConf> conf =
      build_conf_from_json(ConfigText().set("executable_name", "\"" + name + "\"").text());
  ASSERT_TRUE(conf.has_value());
  EXPECT_EQ(name, conf->executable_name);
}

TEST(BuildConfFromJson, RejectsHostileBytes) {
  const std::string valid = ConfigText().text();
  // Strings that hold a NUL are built with an explicit length, because a plain literal would end
  // at the first one. In the NUL row inside the object, the cut at 5 falls after {"qmt, within the
  // first key. "\x7f" stands apart from "ELF" because E would otherwise be read as another hex
  // digit of the escape.
  const RejectCase cases[] = {
      {"invalid UTF-8 in a text", ConfigText().set("executable_name", "\"a\xff\"").text()},
      {"overlong UTF-8 in a text", ConfigText().set("executable_name", "\"\xc0\xaf\"").text()},
      {"lone continuation byte", ConfigText().set("sources", "[\"\x80.swift\"]").text()},
      {"UTF-16 byte-order mark", "\xff\xfe" + valid},
      {"raw control character in a text", ConfigText().set("executable_name", "\"a\x01\"").text()},
      {"NUL byte inside the object", valid.substr(0, 5) + std::string(1, '\0') + valid.substr(5)},
      // A NUL is no JSON anywhere; it must not end the document early and let
      // what follows it pass unread.
      {"NUL byte after the object", valid + std::string(1, '\0') + "\xff\xfe garbage"},
      {"NUL byte alone", std::string(1, '\0')},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10)},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(build_conf_from_json(c.json).has_value());
  }
}

TEST(BuildConfFromJson, EveryByteValueAloneFailsQuietly) {
  // The digits 0 to 9 are complete JSON documents by themselves and fail because the top level is
  // no object; "{" fails because it is never closed. The counter is an int, since an unsigned char
  // would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_FALSE(build_conf_from_json(std::string(1, static_cast<char>(byte))).has_value()) << byte;
}

TEST(BuildConfFromJson, SurvivesDeepNesting) {
  // Deep enough to exhaust the stack of a decoder that recursed once per level. The reader merely
  // counts its depth, so the fault or the success must come back as an ordinary result.
  constexpr std::size_t kDepth = 100000;
  const std::string open(kDepth, '['), close(kDepth, ']');
  // Deep, balanced, top level no object.
  EXPECT_FALSE(build_conf_from_json(open + close).has_value());
  // Deep and never closed.
  EXPECT_FALSE(build_conf_from_json("{\"a\":" + open).has_value());
  // Deep inside an ignored key: the configuration itself is fine.
  std::string objects;
  // Builds {"k":{"k": ... 1 ... }} with as many closing braces as opening ones. Objects also send
  // a key at each level, which must not disturb the key kept for the top level.
  for (std::size_t i = 0; i < kDepth; ++i) objects += "{\"k\":";
  objects += "1" + std::string(kDepth, '}');
  EXPECT_EQ(kHello, build_conf_from_json(ConfigText().set("extra", objects).text()));
}

TEST(BuildConfFromJson, ManySources) {
  // A few MB: large enough to show that nothing is quadratic or bounded by a
  // fixed buffer, small enough to stay quick under the sanitizers.
  constexpr std::size_t kCount = 100000;
  std::string list = "[";
  std::vector<std::string> expected;
  expected.reserve(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    // One backslash in the decoded path is two in the JSON: entry 7 is expected as src\dir
    // 7\file.swift and written as "src\\dir 7\\file.swift".
    expected.push_back("src\\dir " + std::to_string(i) + "\\file.swift");
    // The std::string is needed, since two plain literals cannot be joined with +.
    list += (i ? ",\"" : "\"") + std::string("src\\\\dir ") + std::to_string(i) + "\\\\file.swift\"";
  }
  list += "]";
  const std::optional<BuildConf> conf = build_conf_from_json(ConfigText().set("sources", list).text());
  ASSERT_TRUE(conf.has_value());
  EXPECT_EQ(expected, conf->sources);
}

TEST(BuildConf, IsMadeFromItsValuesInFieldOrder) {
  const BuildConf plain("0.1", "app", {"a.swift", "b.rc"});
  EXPECT_EQ("0.1", plain.qmtbuild_version);
  EXPECT_EQ("app", plain.executable_name);
  // The outer parentheses keep the macro from taking the comma between the braces for the end of
  // its first argument.
  EXPECT_EQ((std::vector<std::string>{"a.swift", "b.rc"}), plain.sources);
  EXPECT_FALSE(plain.subsystem.has_value());
  EXPECT_FALSE(plain.strip.has_value());

  const BuildConf full("0.1", "app", {}, "windows", false);
  EXPECT_EQ(std::optional<std::string>("windows"), full.subsystem);
  EXPECT_EQ(std::optional<bool>(false), full.strip);
  // strip false is a value, not the absent setting.
  EXPECT_NE(BuildConf("0.1", "app", {}, "windows"), full);
}

TEST(BuildConf, IsAValueThatOwnsItsTexts) {
  BuildConf original("0.1", "app", {"a.swift"}, "console", true);
  // Taken before the changes below, which touch a text, the list and an optional in turn. If the
  // copy shared storage with the original, the comparison with a freshly made record would fail.
  const BuildConf copy = original;
  original.executable_name += "x";
  original.sources.push_back("b.swift");
  original.subsystem.reset();
  EXPECT_EQ(BuildConf("0.1", "app", {"a.swift"}, "console", true), copy);
}

// The names are spelled out again instead of being taken from coding_key_name(), so a renamed key
// fails here. Rows stand in the order of the enum's values, because the test below uses a row's
// index as the expected position.
const std::pair<CodingKeys, const char*> kKeys[] = {
    {CodingKeys::qmtbuild_version, "qmtbuild_version"},
    {CodingKeys::executable_name, "executable_name"},
    {CodingKeys::sources, "sources"},
    {CodingKeys::subsystem, "subsystem"},
    {CodingKeys::strip, "strip"},
};

TEST(CodingKeys, NamesPositionsAndHashes) {
  // Catches a change of kCodingKeyCount that has no matching row here, before the loop runs.
  ASSERT_EQ(kCodingKeyCount, std::size(kKeys));
  std::unordered_set<CodingKeys, CodingKeysHash> seen;
  for (std::size_t position = 0; position < std::size(kKeys); ++position) {
    const auto& [key, name] = kKeys[position];
    SCOPED_TRACE(name);
    EXPECT_EQ(position, static_cast<std::size_t>(key));
    // coding_key_name() returns a string_view, so this compares characters and not pointers.
    EXPECT_EQ(name, coding_key_name(key));
    EXPECT_EQ(std::optional<CodingKeys>(key), coding_key_from_name(name));
    EXPECT_EQ(position, CodingKeysHash()(key));
    // insert() gives false for a key already in the set, so two rows with the same key would fail.
    EXPECT_TRUE(seen.insert(key).second);
  }
}

TEST(CodingKeys, FromNameMatchesWholeTextExactly) {
  // Covers empty text, other letter case, added blanks, one letter too few or too many, and "0", a
  // position written as text. A match by prefix or without regard to case would let some of these
  // through.
  const char* const not_keys[] = {
      "",        "Strip",    "STRIP",      "strip ",          " strip", "stri", "strips",
      "Sources", "qmtbuild", "subsystem_", "executable-name", "0",
  };
  for (const char* text : not_keys) EXPECT_FALSE(coding_key_from_name(text).has_value()) << text;
  // A NUL inside the text is part of the text, not its end.
  EXPECT_FALSE(coding_key_from_name(std::string_view("strip\0x", 7)).has_value());
}

TEST(CodingKeys, HaveNoIntegerForm) {
  for (const auto& [key, name] : kKeys) EXPECT_FALSE(coding_key_int_value(key).has_value()) << name;
  // The positions 0 to 4 are tried along with one value beyond each end: a key's place in the enum
  // is not an integer form of it.
  for (int value : {-1, 0, 1, 2, 3, 4, 5}) EXPECT_FALSE(coding_key_from_int(value).has_value()) << value;
}

TEST(VersionRule, IsAPlainPrefixTest) {
  // Nothing is trimmed or parsed as a number: " 0.1" fails on its leading blank, and "0.10" passes
  // because its first three characters match. Texts shorter than the prefix, such as "0." and "",
  // must fail too. "O.1" begins with a letter, not a zero.
  const std::pair<const char*, bool> cases[] = {
      {"0.1", true},   {"0.1.5", true}, {"0.10", true},  {"0.1x", true}, {"0.1beta", true},
      {"0.1 ", true},  {"0.2", false},  {"1.0", false},  {"", false},    {" 0.1", false},
      {"0.", false},   {"0", false},    {"0,1", false},  {"O.1", false}, {"00.1", false},
      {"v0.1", false},
  };
  // The quotes in the message make a leading or trailing blank visible.
  for (const auto& [version, supported] : cases)
    EXPECT_EQ(supported, is_supported_version(version)) << '"' << version << '"';
}

}  // namespace
