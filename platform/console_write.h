// Writing text to a console. A console takes UTF-16 text, but not all of it at
// once: Windows 7's refuses a single write of more than about 64 KB, and any
// console may take less than it was handed. The rule is host-independent so
// that it is tested on every host.
#ifndef QUILLMATE_PLATFORM_CONSOLE_WRITE_H_
#define QUILLMATE_PLATFORM_CONSOLE_WRITE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The longest piece handed to a console in one call, in UTF-16 units: 16 KB,
// well below what the oldest consoles refuse.
constexpr std::size_t kConsolePiece = 8192;

template <typename Char>
bool is_high_surrogate(Char c) {
  const auto unit = static_cast<std::uint32_t>(c);
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// Hands the text to write in pieces of at most max_piece units, never
// splitting a surrogate pair between two pieces, and goes on from wherever the
// previous call stopped. write takes a piece and gives how many units it
// wrote, 0 when it failed. The result is true when the whole text was written.
template <typename Char, typename Write>
bool write_in_pieces(std::basic_string_view<Char> text, std::size_t max_piece, Write write) {
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), max_piece);
    if (size > 1 && size < text.size() && is_high_surrogate(text[size - 1])) --size;
    const std::size_t written = write(text.substr(0, size));
    if (written == 0 || written > size) return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace platform

#endif  // QUILLMATE_PLATFORM_CONSOLE_WRITE_H_
