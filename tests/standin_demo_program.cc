// What the demo kit's stand-in compiler "builds": a program that says what it
// is, so that a user who runs it from the GUI sees the whole path work.
#include <cstdio>

int main() {
  std::puts("Hello from Quillmate!");
  std::puts("(This is a stand-in program: the demo kit's stand-in compiler copied it here.");
  std::puts(" With a real Swift toolchain in bin, your own program runs here.)");
  return 0;
}
