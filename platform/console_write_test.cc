#include "console_write.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "system.h"
#endif

namespace {

// A console as the oldest ones behave: a piece above its limit is refused
// whole, and of any other it takes at most `takes` units per call.
struct FussyConsole {
  std::size_t refuses_above;
  std::size_t takes;
  std::u16string shown;
  std::vector<std::size_t> offered;
  std::size_t operator()(std::u16string_view piece) {
    offered.push_back(piece.size());
    if (piece.size() > refuses_above) return 0;
    const std::size_t n = std::min(piece.size(), takes);
    shown.append(piece.substr(0, n));
    return n;
  }
};

// 200,000 units, a surrogate pair (U+1F600) in every third place, so that
// pieces keep meeting one at their edge.
std::u16string long_text() {
  std::u16string text;
  while (text.size() < 200000) text += u"a\U0001F600";
  return text;
}

TEST(ConsoleWrite, LongTextArrivesWholeInPiecesTheConsoleTakes) {
  const std::u16string text = long_text();
  const struct {
    const char* name;
    std::size_t refuses_above, takes;
  } consoles[] = {
      {"takes every piece whole", 32767, 1u << 30},
      {"takes part of each piece", 32767, 1000},
      {"takes one unit at a time", 32767, 1},
  };
  for (const auto& c : consoles) {
    SCOPED_TRACE(c.name);
    FussyConsole console{c.refuses_above, c.takes, {}, {}};
    ASSERT_TRUE(platform::write_in_pieces(std::u16string_view(text), platform::kConsolePiece, std::ref(console)));
    EXPECT_TRUE(console.shown == text);
    for (std::size_t size : console.offered) EXPECT_LE(size, platform::kConsolePiece);
  }
}

TEST(ConsoleWrite, NoPieceEndsInsideASurrogatePair) {
  const std::u16string text = long_text();
  std::u16string joined;
  platform::write_in_pieces(std::u16string_view(text), 7, [&](std::u16string_view piece) {
    EXPECT_FALSE(platform::is_high_surrogate(piece.back())) << "piece " << joined.size();
    joined.append(piece);
    return piece.size();
  });
  EXPECT_TRUE(joined == text);
}

TEST(ConsoleWrite, AFailedWriteIsReportedAndEndsTheText) {
  FussyConsole refuses_all{0, 0, {}, {}};
  EXPECT_FALSE(platform::write_in_pieces(std::u16string_view(u"some text"), 4, std::ref(refuses_all)));
  EXPECT_EQ(refuses_all.offered, std::vector<std::size_t>{4});

  FussyConsole nothing_to_do{0, 0, {}, {}};
  EXPECT_TRUE(platform::write_in_pieces(std::u16string_view(u""), 4, std::ref(nothing_to_do)));
  EXPECT_TRUE(nothing_to_do.offered.empty());
}

#ifdef _WIN32
// The real console: a text far above 64 KB, in lines that each fill a row of
// a screen buffer, read back cell by cell.
// The real console: a text far above 64 KB, in lines that each fill a row of
// a screen buffer, read back cell by cell. It runs in a copy of this program
// started in a console window of its own (the console this one has, if any,
// may be a Unix terminal, which takes no screen buffer), whose exit code is
// the verdict.
constexpr wchar_t kInOwnConsole[] = L"QUILLMATE_TEST_IN_OWN_CONSOLE";

TEST(ConsoleWrite, StandardOutputToARealConsoleKeepsEveryLine) {
  if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "a console window needs a display";
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=ConsoleWrite.InOwnConsole";
  SetEnvironmentVariableW(kInOwnConsole, L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                                      nullptr, &startup, &info);
  SetEnvironmentVariableW(kInOwnConsole, nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u) << "a line written to the console did not read back whole";
}

TEST(ConsoleWrite, InOwnConsole) {
  if (GetEnvironmentVariableW(kInOwnConsole, nullptr, 0) == 0) GTEST_SKIP() << "the part run in a console of its own";
  HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(buffer, INVALID_HANDLE_VALUE);
  const SHORT width = 200, rows = 400;
  ASSERT_TRUE(SetConsoleScreenBufferSize(buffer, {width, static_cast<SHORT>(rows + 2)}));
  std::vector<std::wstring> lines;
  std::string text;
  for (int row = 0; row < rows; ++row) {
    std::wstring line = L"line " + std::to_wstring(row) + L" Zoë пример ";
    while (line.size() < static_cast<std::size_t>(width)) line += static_cast<wchar_t>(L'a' + row % 26);
    lines.push_back(line);
    text += platform::narrow(line);  // a full row wraps by itself: no line break
  }
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, buffer);
  platform::write_stdout(text);
  SetStdHandle(STD_OUTPUT_HANDLE, saved);

  for (SHORT row = 0; row < rows; ++row) {
    std::wstring cells(width, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(buffer, cells.data(), width, {0, row}, &read);
    ASSERT_EQ(cells, lines[row]) << "row " << row;
  }
  CloseHandle(buffer);
}
#endif

}  // namespace
