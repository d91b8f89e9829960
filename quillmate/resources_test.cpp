// The resources of quillmate.exe itself, read from the file as Windows
// reads them: the icon group the frame loads and the manifest.
#include <windows.h>

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/icon.h>

#include "gui_test.h"
#include "system.h"

namespace {

#pragma pack(push, 2)
// Lies over the raw resource bytes, so the packing is part of the layout: at two bytes an entry
// takes 14 bytes and the first starts at offset 6. Default alignment would pad an entry to 16 and
// move the first to offset 8.
struct GroupIconEntry {
  BYTE width;  // 0 stands for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits_per_pixel;
  DWORD bytes;
  WORD id;
};
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
  // Declared with one element, but the resource holds count of them in a row, and the test indexes
  // past the first.
  GroupIconEntry entries[1];
};
#pragma pack(pop)

class ProgramResources : public testing::Test {
 protected:
  // Maps the program as data, so none of its code runs. When the load fails, the fatal assertion
  // skips the test body, but TearDown still runs and so checks for null.
  void SetUp() override {
    program_ = LoadLibraryExW(platform::widen(gui_test::beside_test_program("quillmate.exe")).c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program_, nullptr) << "quillmate.exe not found beside the test program";
  }
  void TearDown() override {
    if (program_) FreeLibrary(program_);
  }
  // Gives a copy of the resource's bytes, zeros included because the size is passed, or an empty
  // string when no resource has that type and name.
  std::string resource(const wchar_t* type, const wchar_t* name) {
    HRSRC found = FindResourceW(program_, name, type);
    if (!found) return {};
    const void* data = LockResource(LoadResource(program_, found));
    return std::string(static_cast<const char*>(data), SizeofResource(program_, found));
  }
  HMODULE program_ = nullptr;
};

TEST_F(ProgramResources, IconGroupHasSixSquare32BitImages) {
  // Names match regardless of case, as the frame's "swift_logo" relies on.
  const std::string group = resource(RT_GROUP_ICON, L"swift_logo");
  ASSERT_GE(group.size(), 6u);
  const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
  ASSERT_EQ(header->count, 6);
  std::set<int> sides;
  for (int i = 0; i < header->count; ++i) {
    const GroupIconEntry& entry = header->entries[i];
    EXPECT_EQ(entry.width, entry.height);
    EXPECT_EQ(entry.bits_per_pixel, 32);
    sides.insert(entry.width == 0 ? 256 : entry.width);
    EXPECT_FALSE(resource(RT_ICON, MAKEINTRESOURCEW(entry.id)).empty()) << "image " << entry.id;
  }
  // With exactly six entries, six distinct sides also mean that no size occurs twice.
  EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 64, 128, 256}));
}

TEST_F(ProgramResources, OneManifestAskingForCommonControls6) {
  int manifests = 0;
  // The counter's address travels through the integer argument because a lambda passed as a
  // function pointer can capture nothing. TRUE keeps the enumeration going, so a second manifest
  // is counted too.
  EnumResourceNamesW(
      program_, RT_MANIFEST,
      [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) -> BOOL {
        ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&manifests));
  EXPECT_EQ(manifests, 1) << "wxWidgets' own manifest must not be there beside ours";
  const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  const std::size_t begin = manifest.find("<dependentAssembly>");
  const std::size_t end = manifest.find("</dependentAssembly>");
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << manifest;
  // Narrowed to the dependency, so that a version or architecture in the manifest's own identity
  // cannot satisfy the checks below.
  const std::string dependency = manifest.substr(begin, end - begin);
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                           "processorArchitecture=\"amd64\"", "publicKeyToken=\"6595b64144ccf1df\""})
    EXPECT_NE(dependency.find(part), std::string::npos) << part;
}

// The way the frame loads it, from the test program, which carries the same
// resources.
TEST(Icon, LoadsFromTheResourcesByItsName) {
  EXPECT_TRUE(wxIcon("swift_logo", wxBITMAP_TYPE_ICO_RESOURCE, -1, -1).IsOk());
  EXPECT_FALSE(wxIcon("no_such_icon", wxBITMAP_TYPE_ICO_RESOURCE, -1, -1).IsOk());
}

}  // namespace
