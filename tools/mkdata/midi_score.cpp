// Compiles the music's text source: voices, patterns on a step grid, sections
// that cycle patterns per voice, and the song's order of sections.
#include "tools/mkdata/midi_score.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace mkdata::score {
namespace {

// Ticks count from the start of the pattern, not of the song. bBuild adds the pattern's position,
// applies any transposition and multiplies the voice's velocity by accent.
struct PatNote {
    std::uint32_t tick;
    std::uint32_t length;
    int pitch;
    double accent;
};

// The length is in ticks and is a whole number of bars once bEndPattern has accepted it. A single
// drum line sets bDrums, which exempts the whole pattern from transposition.
struct Pattern {
    std::uint32_t length = 0;
    bool bDrums = false;
    std::vector<PatNote> notes;
};

struct Ref {
    std::string name;  // "" is one empty bar
    int transpose = 0;
};

// Keyed by voice name. Each voice's list is repeated from its beginning until the section's bars
// are filled.
struct Section {
    int bars = 0;
    std::map<std::string, std::vector<Ref>> parts;
};

const std::map<std::string, int>& DrumNotes() {
    static const std::map<std::string, int> drums = {
        {"kick", 36},  {"rim", 37},    {"snare", 38}, {"clap", 39},  {"tomlo", 45}, {"hat", 42},
        {"pedal", 44}, {"tommid", 47}, {"ohat", 46},  {"tomhi", 50}, {"crash", 49}, {"ride", 51},
        {"china", 52}, {"tamb", 54},   {"splash", 55}, {"cowbell", 56}, {"crash2", 57}, {"bell", 53},
    };
    return drums;
}

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "c4" is middle C (60); "f#3", "bb5".
bool bPitch(const std::string& s, int& pitch) {
    // Semitones above c, indexed by letter from a, so a is 9 and b is 11.
    static const int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return false;
    int semitone = kBase[s[0] - 'a'];
    std::size_t i = 1;
    if (s[i] == '#') ++semitone, ++i;
    else if (s[i] == 'b' && i + 1 < s.size()) --semitone, ++i;
    // Exactly one digit must remain after the accidental, so octaves run from 0 to 9.
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])) || i + 1 != s.size()) return false;
    // "bb5" gives (5 + 1) * 12 + 10 = 82. The highest note accepted is g9, at 10 * 12 + 7 = 127;
    // g#9 comes to 128 and is refused.
    pitch = (s[i] - '0' + 1) * 12 + semitone;
    return pitch >= 0 && pitch <= 127;
}

// A '#' at the start or after a blank begins a comment; inside a word it is a sharp.
std::string WithoutComment(const std::string& raw) {
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) return raw.substr(0, i);
    return raw;
}

// Splits at the first sign: "riff-5" is pattern riff moved down five semitones. A pattern whose
// own name holds + or - therefore cannot be referred to.
bool bRef(const std::string& s, Ref& ref) {
    if (s == "_") {
        ref = Ref{};
        return true;
    }
    const std::size_t at = s.find_first_of("+-");
    ref.name = s.substr(0, at);
    ref.transpose = 0;
    if (at == std::string::npos) return !ref.name.empty();
    try {
        ref.transpose = std::stoi(s.substr(at));
    } catch (...) {
        return false;
    }
    return !ref.name.empty();
}

// Reads the text line by line, with m_pPattern and m_pSection telling which block, if any, is
// open. Notes are placed only after the last line, so voice, section and song lines may come in
// any order; a pattern, though, must stand before the sections that use it.
class Compiler {
public:
    Compiler(Score& score, std::string& error) : m_score(score), m_error(error) {}

    bool bRun(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++m_line;
            const std::string line = WithoutComment(raw);
            const std::vector<std::string> w = Split(line);
            if (w.empty()) continue;
            if (!bLine(line, w)) return false;
        }
        if (m_pPattern != nullptr || m_pSection != nullptr) return bFail("a pattern or section has no end");
        return bBuild();
    }

private:
    // Returns false so that callers can fail in one expression, as in "condition || bFail(...)".
    bool bFail(const std::string& what) {
        m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }

    // An open block claims the line before any keyword is tried, so inside a pattern or section
    // only "end" has a special meaning here.
    bool bLine(const std::string& line, const std::vector<std::string>& w) {
        if (m_pPattern != nullptr) return w[0] == "end" ? bEndPattern() : bPatternLine(line, w);
        if (m_pSection != nullptr) return w[0] == "end" ? bEndSection() : bSectionLine(line);
        if (w[0] == "title") {
            // Cut from the line rather than joined from the words, which keeps the title's inner
            // spacing. The 6 covers the keyword and one blank.
            m_score.title = line.substr(line.find("title") + 6);
            return true;
        }
        if (w[0] == "tempo" && w.size() == 2) {
            m_score.tempo = std::stoi(w[1]);
            return m_score.tempo > 0 || bFail("bad tempo");
        }
        if (w[0] == "voice") return bVoice(w);
        if (w[0] == "pat" && (w.size() == 2 || (w.size() == 4 && w[2] == "step"))) {
            const int division = w.size() == 4 ? std::stoi(w[3]) : 16;
            // A step must be a whole number of ticks: 16 to the bar gives 1920 / 16 = 120 and 12
            // gives 160, while 7 does not divide evenly and is refused.
            if (division <= 0 || kTicksPerBar % division != 0) return bFail("bad step");
            if (m_patterns.count(w[1])) return bFail("pattern " + w[1] + " twice");
            // The pointer stays good while the block is open, since a std::map does not move its
            // elements.
            m_pPattern = &m_patterns[w[1]];
            m_patternName = w[1];
            m_step = static_cast<std::uint32_t>(kTicksPerBar / division);
            m_cursor = 0;
            m_lastStarted.clear();
            return true;
        }
        if (w[0] == "section" && w.size() == 3) {
            if (m_sections.count(w[1])) return bFail("section " + w[1] + " twice");
            m_pSection = &m_sections[w[1]];
            m_pSection->bars = std::stoi(w[2]);
            return m_pSection->bars > 0 || bFail("bad bar count");
        }
        if (w[0] == "song") {
            // Appends, so the order of sections can be spread over several song lines.
            m_song.insert(m_song.end(), w.begin() + 1, w.end());
            return true;
        }
        return bFail("cannot read '" + w[0] + "'");
    }

    bool bVoice(const std::vector<std::string>& w) {
        // The keyword and the name make two words and each setting adds two, so a well-formed line
        // has an even count.
        if (w.size() < 2 || w.size() % 2 != 0) return bFail("voice NAME key value ...");
        Voice v;
        v.name = w[1];
        for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
            const int value = std::stoi(w[i + 1]);
            // The source counts channels and programs from 1, the score from 0: "ch 10" becomes 9,
            // the drum channel.
            if (w[i] == "ch") v.channel = value - 1;
            else if (w[i] == "prog") v.program = value - 1;
            else if (w[i] == "vol") v.volume = value;
            else if (w[i] == "pan") v.pan = value;
            else if (w[i] == "rev") v.reverb = value;
            else if (w[i] == "cho") v.chorus = value;
            else if (w[i] == "vel") v.velocity = value;
            else return bFail("unknown voice setting " + w[i]);
        }
        if (v.channel < 0 || v.channel > 15 || v.program < 0 || v.program > 127) return bFail("bad channel or program");
        m_score.voices.push_back(v);
        return true;
    }

    // The first word decides how the line is read: a drum name makes it a row of step characters
    // for that drum, anything else a row of note tokens.
    bool bPatternLine(const std::string& line, const std::vector<std::string>& w) {
        (void)line;
        const auto drum = DrumNotes().find(w[0]);
        if (drum != DrumNotes().end()) {
            if (w.size() < 2) return bFail("a drum line needs its steps");
            m_pPattern->bDrums = true;
            // Every drum line starts again at the pattern's beginning, so lines for different
            // drums sound together. Note lines instead carry on from m_cursor.
            std::uint32_t tick = 0;
            for (std::size_t k = 1; k < w.size(); ++k) {
                for (char c : w[k]) {
                    if (c == '|') continue;
                    double accent = 0;
                    if (c == 'x') accent = 1.0;
                    else if (c == 'X') accent = 1.3;
                    else if (c == 'o') accent = 0.6;
                    else if (c != '.') return bFail(std::string("bad drum step '") + c + "'");
                    if (accent > 0) m_pPattern->notes.push_back(PatNote{tick, m_step, drum->second, accent});
                    tick += m_step;
                }
            }
            m_pPattern->length = std::max(m_pPattern->length, tick);
            return true;
        }
        // At 120 ticks a step, "c4+e4 - . g4!" starts c4 and e4 at 0 with length 240, rests at
        // 240, and starts g4 at 360 with accent 1.2.
        for (const std::string& token : w) {
            if (token == "|") continue;
            if (token == ".") {
                // After a rest there is nothing to hold, so a following "-" only moves the cursor.
                m_lastStarted.clear();
                m_cursor += m_step;
                continue;
            }
            if (token == "-") {
                for (std::size_t i : m_lastStarted) m_pPattern->notes[i].length += m_step;
                m_cursor += m_step;
                continue;
            }
            std::string body = token;
            double accent = 1.0;
            if (body.back() == '!') accent = 1.2, body.pop_back();
            else if (body.back() == '?') accent = 0.7, body.pop_back();
            m_lastStarted.clear();
            std::istringstream parts(body);
            for (std::string p; std::getline(parts, p, '+');) {
                int pitch = 0;
                if (!bPitch(p, pitch)) return bFail("bad note '" + token + "'");
                // Indices rather than pointers, because adding notes can move the vector's
                // storage.
                m_lastStarted.push_back(m_pPattern->notes.size());
                m_pPattern->notes.push_back(PatNote{m_cursor, m_step, pitch, accent});
            }
            m_cursor += m_step;
        }
        m_pPattern->length = std::max(m_pPattern->length, m_cursor);
        return true;
    }

    bool bEndPattern() {
        // A zero length must be refused: bBuild advances by the pattern's length and would never
        // reach the section's end.
        if (m_pPattern->length == 0 || m_pPattern->length % kTicksPerBar != 0)
            return bFail("pattern " + m_patternName + " is not a whole number of bars");
        m_pPattern = nullptr;
        return true;
    }

    // Works on the line instead of its words, so the colon needs no blanks around it. Several
    // lines for one voice add to the same list.
    bool bSectionLine(const std::string& line) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return bFail("VOICE: patterns...");
        const std::vector<std::string> name = Split(line.substr(0, colon));
        if (name.size() != 1) return bFail("one voice before ':'");
        std::vector<Ref>& refs = m_pSection->parts[name[0]];
        for (const std::string& word : Split(line.substr(colon + 1))) {
            Ref ref;
            if (!bRef(word, ref)) return bFail("bad pattern reference '" + word + "'");
            if (!ref.name.empty() && !m_patterns.count(ref.name)) return bFail("no pattern " + ref.name);
            refs.push_back(ref);
        }
        return true;
    }

    bool bEndSection() {
        m_pSection = nullptr;
        return true;
    }

    Voice* pVoice(const std::string& name) {
        for (Voice& v : m_score.voices)
            if (v.name == name) return &v;
        return nullptr;
    }

    // Lays the sections end to end, with all times in ticks from the start of the song. The voices
    // must be complete by now, as pVoice returns pointers into their vector.
    bool bBuild() {
        if (m_song.empty()) return bFail("no song");
        std::uint32_t at = 0;
        for (const std::string& name : m_song) {
            const auto s = m_sections.find(name);
            if (s == m_sections.end()) return bFail("no section " + name);
            const std::uint32_t end = at + static_cast<std::uint32_t>(s->second.bars) * kTicksPerBar;
            for (const auto& [voiceName, refs] : s->second.parts) {
                Voice* v = pVoice(voiceName);
                if (v == nullptr) return bFail("no voice " + voiceName);
                if (refs.empty()) continue;
                std::uint32_t cursor = at;
                // In a four-bar section, a two-bar riff followed by "_" plays in bars 1 and 2, is
                // silent in bar 3, then starts again in bar 4 and is cut after one bar.
                for (std::size_t i = 0; cursor < end; ++i) {
                    const Ref& ref = refs[i % refs.size()];
                    if (ref.name.empty()) {
                        cursor += kTicksPerBar;
                        continue;
                    }
                    const Pattern& p = m_patterns[ref.name];
                    for (const PatNote& n : p.notes) {
                        const std::uint32_t start = cursor + n.tick;
                        // Skips rather than stops, because a pattern's notes are not sorted by
                        // time: each drum line begins again at tick 0.
                        if (start >= end) continue;
                        // A drum's pitch selects the instrument, so transposing it would change
                        // the drum.
                        const int pitch = p.bDrums ? n.pitch : n.pitch + ref.transpose;
                        if (pitch < 0 || pitch > 127) return bFail("a note of " + ref.name + " leaves the range");
                        // Velocity 96 with accent 1.3 gives 125, and 100 with 1.3 is held to 127.
                        // The floor is 1 because MIDI treats a note-on with velocity 0 as a
                        // note-off.
                        const int velocity = std::clamp(static_cast<int>(v->velocity * n.accent + 0.5), 1, 127);
                        // Trims a note that would ring past the section's end into the next one.
                        v->notes.push_back(Note{start, std::min(n.length, end - start), pitch, velocity});
                    }
                    cursor += p.length;
                }
            }
            at = end;
        }
        m_score.lengthTicks = at;
        return true;
    }

    Score& m_score;
    std::string& m_error;
    int m_line = 0;
    std::map<std::string, Pattern> m_patterns;
    std::map<std::string, Section> m_sections;
    std::vector<std::string> m_song;
    Pattern* m_pPattern = nullptr;
    std::string m_patternName;
    Section* m_pSection = nullptr;
    std::uint32_t m_step = 0;
    std::uint32_t m_cursor = 0;
    // Positions in the open pattern's notes of the last note or chord, which "-" lengthens. They
    // survive from line to line, so a hold can open a new line.
    std::vector<std::size_t> m_lastStarted;
};

}  // namespace

// Clears the score first, so nothing from an earlier compile remains. After a failure it may hold
// the part read so far. The catch turns std::stoi's exceptions into an ordinary error.
bool bCompile(const std::string& text, Score& score, std::string& error) {
    score = Score{};
    try {
        return Compiler(score, error).bRun(text);
    } catch (const std::exception& e) {
        error = std::string("bad number: ") + e.what();
        return false;
    }
}

}  // namespace mkdata::score
