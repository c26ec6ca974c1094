// Entry point of the configuration tool; see ui/Program.h.
#include "ui/Program.h"

int main(int argc, char** argv) { return sorvane::ui::RunProgram(argc, argv); }
