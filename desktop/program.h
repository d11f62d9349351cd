// tyvok: the game on the desktop. The settings file, the command line and the
// data folder are settled here, before the game starts; the game then runs in
// its data folder. After it, what the player changed is written back.
#pragma once

// The program's whole run, from its command line (argv[0] is not read) to
// its exit status.
int TyvokMain(int argc, char** argv);
