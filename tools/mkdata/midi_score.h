// The music's text source, compiled to timed notes per voice. The notation is
// described at the top of assets/music/TYVOK01.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata::score {

inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerBar = 4 * kTicksPerQuarter;

struct Note {
    std::uint32_t tick;
    std::uint32_t length;
    int pitch;
    int velocity;
};

struct Voice {
    std::string name;
    int channel = 0;  // 0-based; 9 is the drum channel
    int program = 0;  // 0-based
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    int velocity = 96;
    std::vector<Note> notes;
};

struct Score {
    std::string title;
    int tempo = 120;  // quarter notes a minute
    std::uint32_t lengthTicks = 0;
    std::vector<Voice> voices;
};

// false with a message naming the line on failure.
bool bCompile(const std::string& text, Score& score, std::string& error);

}  // namespace mkdata::score
