/*
 * Merges two sources of settings in both directions around a run. Before it, the command line is
 * laid over the file's values field by field; after it, the player's window choice is laid over a
 * copy of the settings. Neither step changes its inputs.
 */
#include "desktop/start_options.h"

#include <algorithm>
#include <filesystem>

StartOptions CombineOptions(const Settings& settings, const CommandLine& command, const std::string& settingsDir) {
    StartOptions o;
    o.video.bWindowed = command.bDisplayGiven ? command.video.bWindowed : !settings.bFullscreen;
    // A scale from the command line also drops the file's window size, which would otherwise
    // compete with it; the width and height then keep the defaults of VideoOptions.
    if (command.bScaleGiven) {
        o.video.iScale = command.video.iScale;
    } else {
        o.video.iScale = settings.iScale;
        o.video.iWindowWidth = settings.iWindowWidth;
        o.video.iWindowHeight = settings.iWindowHeight;
    }
    o.video.bSmoothScaling = settings.bSmoothScaling;
    o.video.bGrabKeyboard = settings.bGrabKeyboard;
    o.video.vsync = command.bVSyncGiven ? command.video.vsync : settings.vsync;

    o.audio = command.audio;
    if (o.audio.soundfont.empty() && !settings.soundfont.empty()) {
        std::filesystem::path font = settings.soundfont;
        // With settingsDir /c, fonts/a.sf2 becomes /c/fonts/a.sf2. An empty settingsDir leaves the
        // path relative.
        if (font.is_relative() && !settingsDir.empty()) font = std::filesystem::path(settingsDir) / font;
        o.audio.soundfont = font.lexically_normal().string();
        o.audio.soundfontFrom = "the settings";
    } else if (!o.audio.soundfont.empty()) {
        o.audio.soundfontFrom = "--soundfont";
    }
    // A negative volume means not given, so 0 from the command line still wins and silences the
    // effects.
    o.audio.iEffectsVolume = command.iSfxVolume >= 0 ? command.iSfxVolume : settings.iSfxVolume;
    o.audio.iMusicVolume = command.iMusicVolume >= 0 ? command.iMusicVolume : settings.iMusicVolume;
    o.keys = settings.bindings;
    return o;
}

Settings WithWindowChoice(const Settings& settings, const plat::WindowChoice& choice) {
    Settings s = settings;
    if (!choice.bChanged) return s;
    s.bFullscreen = choice.bFullscreen;
    // A choice without a usable size still takes the fullscreen flag above, but keeps the stored
    // width and height.
    if (choice.iWidth > 0 && choice.iHeight > 0) {
        // No smaller than the settings file takes.
        s.iWindowWidth = std::max(choice.iWidth, kMinWindowWidth);
        s.iWindowHeight = std::max(choice.iHeight, kMinWindowHeight);
    }
    return s;
}
