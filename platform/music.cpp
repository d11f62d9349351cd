/*
 * Runs a small text command language for a single music device on top of the backend's music
 * calls. mciSendString splits a command into words, Interpret matches their count and keywords,
 * and the chosen handler updates the backend and g_device together. The backend is polled for the
 * end of a piece, so code that depends on the current mode calls NoteEnd first. Every command,
 * refused or not, is passed to NoteMusicCommand with its outcome.
 */
#include "platform/music.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/common/midi_file.h"
#include "platform/testing/music_control.h"
#include "platform/testing/observer.h"
#include "util/file.h"

namespace plat {
namespace {

struct Device {
    control::MusicMode mode = control::MusicMode::Closed;
    std::string alias;      // as opened, compared without case
    bool bStarted = false;  // played at least once since the open
};

Device g_device;

std::string Lower(std::string s) {
    // The inner cast is needed because tolower is undefined for negative char values other than
    // EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words split at blanks; a word in double quotes may hold blanks.
std::vector<std::string> Words(const std::string& command) {
    // For example, open "my song.mid" type sequencer alias bgm gives six words, the file name
    // without its quotes. A quote opens a quoted word only at the start of a word; further in, it
    // is an ordinary character.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < command.size()) {
        if (std::isspace(static_cast<unsigned char>(command[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (command[i] == '"') {
            const std::size_t end = command.find('"', i + 1);
            if (end == std::string::npos) return {};  // an open quote: nothing is understood
            word = command.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < command.size() && !std::isspace(static_cast<unsigned char>(command[i]))) word += command[i++];
        }
        words.push_back(word);
    }
    return words;
}

// Only word is lowered, so pKeyword must be given in lower case.
bool bIs(const std::string& word, const char* pKeyword) { return Lower(word) == pKeyword; }

bool bNamesDevice(const std::string& alias) {
    // The mode test matters because a closed device has an empty alias, which an empty quoted word
    // would otherwise match.
    return g_device.mode != control::MusicMode::Closed && Lower(alias) == Lower(g_device.alias);
}

// A piece that has played to its end stays ended.
void NoteEnd() {
    if (g_device.mode == control::MusicMode::Playing && backend::bMusicEnded()) g_device.mode = control::MusicMode::Ended;
}

void Close() {
    if (g_device.mode != control::MusicMode::Closed) backend::UnloadMusic();
    g_device = Device{};
}

MCIERROR Open(const std::string& file, const std::string& alias) {
    // An open device is never replaced: the same alias and a different one get different errors,
    // and the caller must close first. Below, g_device changes only once the backend has loaded
    // the file, so a failed open leaves it closed.
    if (g_device.mode != control::MusicMode::Closed)
        return bNamesDevice(alias) ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;
    if (!util::File(file.c_str(), "rb")) return MCIERR_FILE_NOT_FOUND;
    if (!common::bIsStandardMidiFile(file.c_str())) return MCIERR_INVALID_FILE;
    if (!backend::bLoadMusic(file.c_str())) return MCIERR_HARDWARE;
    g_device.mode = control::MusicMode::Stopped;
    g_device.alias = alias;
    return MCIERR_NOERROR;
}

MCIERROR PlayFromStart() {
    if (!backend::bPlayMusicFromStart()) return MCIERR_HARDWARE;
    g_device.mode = control::MusicMode::Playing;
    g_device.bStarted = true;
    return MCIERR_NOERROR;
}

MCIERROR PlayOn() {
    NoteEnd();
    switch (g_device.mode) {
    case control::MusicMode::Stopped:
        // Before the first play there is no position to go on from, so the piece starts at the
        // beginning.
        if (!g_device.bStarted) return PlayFromStart();
        if (!backend::bResumeMusic()) return MCIERR_HARDWARE;
        g_device.mode = control::MusicMode::Playing;
        return MCIERR_NOERROR;
    default:
        return MCIERR_NOERROR;  // playing goes on; an ended piece stays at its end
    }
}

MCIERROR Stop() {
    NoteEnd();
    // An ended piece stays Ended through a stop. A later "play NAME notify" then does nothing,
    // while "from 0" starts it again.
    if (g_device.mode == control::MusicMode::Playing) {
        backend::PauseMusic();
        g_device.mode = control::MusicMode::Stopped;
    }
    return MCIERR_NOERROR;
}

MCIERROR Interpret(const std::vector<std::string>& w) {
    if (w.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
    if (bIs(w[0], "open")) {
        if (w.size() == 6 && bIs(w[2], "type") && bIs(w[3], "sequencer") && bIs(w[4], "alias")) return Open(w[1], w[5]);
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if (bIs(w[0], "close")) {
        // Succeeds with nothing open as well.
        if (w.size() == 2 && bIs(w[1], "all")) {
            Close();
            return MCIERR_NOERROR;
        }
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    // The two play forms are told apart by their word count, five against three. The position is
    // compared as text, so "00" is refused.
    const bool bPlayFrom0 = w.size() == 5 && bIs(w[0], "play") && bIs(w[2], "from") && w[3] == "0" &&
                            bIs(w[4], "notify");
    const bool bPlayOn = w.size() == 3 && bIs(w[0], "play") && bIs(w[2], "notify");
    const bool bStop = w.size() == 2 && bIs(w[0], "stop");
    if (!bPlayFrom0 && !bPlayOn && !bStop) return MCIERR_UNRECOGNIZED_COMMAND;
    // The form is checked before the name, so a malformed command for an unknown device is
    // reported as unrecognized.
    if (!bNamesDevice(w[1])) return MCIERR_INVALID_DEVICE_NAME;
    if (bPlayFrom0) return PlayFromStart();
    if (bPlayOn) return PlayOn();
    return Stop();
}

}  // namespace

MCIERROR mciSendString(const char* pCommand, char* pReturn, UINT uReturnLength, HWND hCallback) {
    (void)hCallback;  // the completion notice is not sent: nothing in the game reads it
    if (pReturn != nullptr && uReturnLength > 0) pReturn[0] = '\0';
    const std::string command = pCommand != nullptr ? pCommand : "";
    const MCIERROR err = Interpret(Words(command));
    control::NoteMusicCommand(command, err == MCIERR_NOERROR);
    return err;
}

namespace control {

MusicMode CurrentMusicMode() {
    // Without this, a piece that ran out since the last command would still be reported as
    // Playing.
    NoteEnd();
    return g_device.mode;
}

// Closes directly, without a command string, so nothing is noted as a music command.
void ResetMusic() { Close(); }

}  // namespace control
}  // namespace plat
