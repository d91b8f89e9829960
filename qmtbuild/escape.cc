#include "escape.h"

#include "text.h"

std::string escape_argument(std::string_view text) {
  // Quotes first, so the quotes that the blank pass puts in are not tripled.
  return replace_all(replace_all(text, "\"", "\"\"\""), " ", "\" \"");
}
