// The program's entry: everything else happens inside Lib_startup, which ends the process itself.
#include "syslib/startup/startup.h"

int main() { Lib_startup(); }
