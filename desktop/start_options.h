// The settings file and the command line together: what this run starts with.
// An option given on the command line wins for this run; the file keeps its
// own value.
#pragma once

#include <string>

#include "desktop/options.h"
#include "desktop/settings.h"
#include "platform/options/audio_options.h"
#include "platform/options/key_bindings.h"
#include "platform/options/video_options.h"

struct StartOptions {
    plat::VideoOptions video;
    plat::AudioOptions audio;
    plat::KeyBindings keys;
};

// settingsDir: the settings file's folder, against which a relative
// soundfont in the file is taken.
StartOptions CombineOptions(const Settings& settings, const CommandLine& command, const std::string& settingsDir);

// The settings after a run in which the player changed the window.
Settings WithWindowChoice(const Settings& settings, const plat::WindowChoice& choice);
