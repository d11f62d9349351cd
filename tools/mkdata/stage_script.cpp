// STAGE1.SCR: the stage script, compiled from assets/stage/STAGE1.txt. The
// text holds one record a line, "time id pattern edge position", with '#'
// starting a comment; the edge is top, bottom, left or right (or 0 to 3).
// The file is a 4-byte record count and 12-byte records, little-endian:
// time (4), identifier (2), pattern (1), edge (1), position (4).
//
// The game runs the records strictly in order and stops at the first whose
// time is 0 or earlier than the one before, and a pattern other than 0 is a
// fatal report there: such lines are refused here instead.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/kinds.h"
#include "tools/mkdata/generator.h"

namespace {

struct Record {
    std::uint32_t time = 0;
    std::uint16_t id = 0;
    std::uint8_t pattern = 0;
    std::uint8_t edge = 0;
    std::int32_t pos = 0;
};

bool bEdge(const std::string& word, std::uint8_t& edge) {
    static const char* const kNames[] = {"top", "bottom", "left", "right"};
    for (std::uint8_t i = 0; i < 4; ++i) {
        if (word == kNames[i] || word == std::to_string(i)) {
            edge = i;
            return true;
        }
    }
    return false;
}

// Parses the whole text; on failure `error` names the line.
bool bCompile(std::istream& in, std::vector<Record>& out, std::string& error) {
    std::string line;
    std::uint32_t lastTime = 1;
    for (int n = 1; std::getline(in, line); ++n) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        long time = 0, id = 0, pattern = 0, pos = 0;
        std::string edgeWord, extra;
        if (!(fields >> time)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank or comment only
            error = "line " + std::to_string(n) + ": expected a time";
            return false;
        }
        Record r;
        if (!(fields >> id >> pattern >> edgeWord >> pos) || (fields >> extra)) {
            error = "line " + std::to_string(n) + ": expected time id pattern edge position";
            return false;
        }
        if (time < static_cast<long>(lastTime) || time > 0xFFFFFFFFL) {
            error = "line " + std::to_string(n) + ": time " + std::to_string(time) + " is 0 or before the line above";
            return false;
        }
        if (!bScriptMakes(id)) {
            error = "line " + std::to_string(n) + ": unknown identifier " + std::to_string(id);
            return false;
        }
        if (pattern != 0) {
            error = "line " + std::to_string(n) + ": only pattern 0 moves";
            return false;
        }
        if (!bEdge(edgeWord, r.edge)) {
            error = "line " + std::to_string(n) + ": unknown edge '" + edgeWord + "'";
            return false;
        }
        r.time = static_cast<std::uint32_t>(time);
        r.id = static_cast<std::uint16_t>(id);
        r.pos = static_cast<std::int32_t>(pos);
        lastTime = r.time;
        out.push_back(r);
    }
    if (out.size() > 0xFFFF) {
        error = "more records than the game counts";
        return false;
    }
    return true;
}

void Put(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> Encode(const std::vector<Record>& records) {
    std::vector<unsigned char> b;
    Put(b, static_cast<std::uint32_t>(records.size()), 4);
    for (const Record& r : records) {
        Put(b, r.time, 4);
        Put(b, r.id, 2);
        Put(b, r.pattern, 1);
        Put(b, r.edge, 1);
        Put(b, static_cast<std::uint32_t>(r.pos), 4);
    }
    return b;
}

mkdata::Generator stageScript("STAGE1.SCR", [](const mkdata::Context& ctx) {
    const auto source = ctx.assets / "stage" / "STAGE1.txt";
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "mkdata: cannot read %s\n", source.c_str());
        return false;
    }
    std::vector<Record> records;
    std::string error;
    if (!bCompile(in, records, error)) {
        std::fprintf(stderr, "mkdata: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    return mkdata::bWriteFile(ctx, "STAGE1.SCR", Encode(records));
});

}  // namespace
