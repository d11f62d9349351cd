// The command line. GNU long options (--scale 2, --scale=2), each also
// accepted with one dash (-window, -nosound) as players of older ports type
// them. Options act from left to right: --help and --version as soon as they
// are reached, the first fault ends the parse.
#pragma once

#include <string>
#include <vector>

#include "platform/options/audio_options.h"
#include "platform/options/video_options.h"

struct CommandLine {
    plat::VideoOptions video;
    plat::AudioOptions audio;
    std::string dataDir;  // --data-dir, or empty: the data is looked for
    // What the command line says for this run over the settings file.
    bool bDisplayGiven = false;  // --window, --fullscreen or --scale
    bool bScaleGiven = false;
    bool bVSyncGiven = false;  // --vsync or --no-vsync
    int iSfxVolume = -1;    // --sfx-volume, or -1
    int iMusicVolume = -1;  // --music-volume, or -1
    std::string configFile;  // --config, or empty: the usual place
    int iStage = 0;          // --stage, or 0: the first
    std::string statsFile;   // --stats, or empty: no figures written
    // Port: demos. --record FILE writes the run; --playdemo FILE plays one
    // back, refused when recorded with other data unless --force.
    std::string recordFile;
    std::string playDemoFile;  // a file, or a kept play: best, best:N, last (desktop/kept_plays.h)
    bool bScores = false;      // --scores: list the best kept plays and exit
    bool bForce = false;
};

enum class CommandAction { Run, Help, Version, Fail };

struct ParsedCommandLine {
    CommandAction action = CommandAction::Run;
    CommandLine options;
    std::string error;  // Fail: one line naming the option or the value
};

inline constexpr int kMaxScale = 8;
inline constexpr int kLastStage = 2;

struct OptionInfo {
    const char* pName;   // without the dashes
    const char* pValue;  // the value's name, or null for a switch
    const char* pHelp;
};

// Every option the game knows, in the order --help lists them.
const std::vector<OptionInfo>& OptionTable();

// args: the arguments after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();  // after an error, on stderr
std::string HelpText();
std::string VersionText();
