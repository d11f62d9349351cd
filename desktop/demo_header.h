// Port: a demo's header, the `#` lines above its key script: what it was
// recorded with (version, stage, date) and a checksum of every data file, so
// that a demo is not played back on data it was not recorded with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The data files whose content a run depends on, in the current folder.
const std::vector<const char*>& DemoDataFiles();

// CRC-32 (ISO-HDLC, as zip and PNG use) of a file's bytes; nothing when it cannot be read.
std::optional<std::uint32_t> FileCrc32(const std::string& file);

// The header for a run of `stage` started at `date` (UTC, ISO 8601), under
// the rules of the loop it is recorded with, with the data files of the
// current folder; every line ends in a line break.
std::string DemoHeader(int stage, const std::string& date);

struct DemoHeaderFacts {
    bool bDemo = false;                // the text begins with a demo header's first line
    std::optional<std::string> rules;  // the word of the rules line (app/loop_rules.h)
    bool bVersion = false;             // a version line: the header of a whole demo starts with one
    std::optional<int> stage;
    std::vector<std::pair<std::string, std::uint32_t>> data;  // file, CRC-32
};
DemoHeaderFacts ReadDemoHeader(const std::string& text);

// The first data file the header names whose checksum differs from the
// file's in the current folder (or that is missing), or nothing.
std::optional<std::string> DifferingDataFile(const DemoHeaderFacts& facts);
