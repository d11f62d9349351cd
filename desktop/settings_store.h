// The settings file on the disk: read at start (written new when there is
// none), written back after the run with what the player changed.
#pragma once

#include <string>
#include <vector>

#include "desktop/settings.h"

struct LoadedSettings {
    Settings settings;
    bool bWritable = true;  // false when the file exists but could not be read: it is left alone
};

// Every line for stderr goes into reports (without the program's name).
LoadedSettings LoadSettings(const std::string& path, std::vector<std::string>& reports);

// Writes what differs between now and before into the file as it is on the
// disk at this moment (the player may have edited it meanwhile), or into a
// new file when it is gone. False with a reason when it cannot.
bool bSaveSettings(const std::string& path, const Settings& now, const Settings& before, std::string& error);
