// tyvok's entry point: the desktop program (desktop/program.h) with the backend it is linked with.
#include "desktop/program.h"

int main(int argc, char** argv) { return TyvokMain(argc, argv); }
