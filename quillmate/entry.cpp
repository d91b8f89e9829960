// The process entry of quillmate.exe: the wide command line, so that the
// toolkit gets the arguments as the user wrote them, then start-up.
#include "main.h"

int wmain(int argc, wchar_t** argv) { return quillmate_main(argc, argv); }
