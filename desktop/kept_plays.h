// Port: the kept plays. The game records every stage it plays as a demo into
// $XDG_DATA_HOME/tyvok/demos/ (desktop/play_keeper.h); the demos are the only
// record of the scores: `tyvok --scores` lists the best of each stage from
// them, `--playdemo best` plays one again, and after every play the folder
// keeps the last kKeptLatest plays and every play among the kKeptBest of its
// stage, and nothing else of its own (files of other names are never touched).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/demo_lines.h"

inline constexpr std::size_t kKeptLatest = 20;
inline constexpr std::size_t kKeptBest = 10;

// "$XDG_DATA_HOME/tyvok/demos", else "$HOME/.local/share/tyvok/demos"; empty
// when neither is set.
std::string KeptPlaysFolder(const char* pXdgDataHome, const char* pHome);

// A kept play's file name: its start (UTC) and stage,
// "2026-12-19-103000-stage1.demo" (iRepeat > 1: "...-stage1-2.demo").
std::string KeptPlayName(const std::string& utcDate, int iStage, int iRepeat);
bool bKeptPlayName(const std::string& name);

struct KeptPlay {
    std::string path;
    std::string name;
    int stage = 0;
    std::string date;  // the header's, ISO 8601 UTC
    DemoEnd end;
};

// The plays the folder holds (whole ones, with a stage and an end line), oldest first.
std::vector<KeptPlay> ListKeptPlays(const std::string& folder);
// The best first: the higher score, then the earlier play.
bool bRanksBefore(const KeptPlay& a, const KeptPlay& b);
// Of `plays` (oldest first), those to remove: all but the last kKeptLatest and
// the kKeptBest of each stage.
std::vector<std::string> PlaysToRemove(const std::vector<KeptPlay>& plays);
// Removes them, and what a killed run left of its play a day ago or more;
// what cannot be removed is named on stderr.
void PruneKeptPlays(const std::string& folder);

// The best kKeptBest of each stage: rank, score, date, length, marks, file.
std::string ScoresText(const std::vector<KeptPlay>& plays);

// "best" (the best of all stages), "best:N" (the N-th), "last" (the newest):
// true when `word` is one of these.
bool bKeptPlayWord(const std::string& word);
// The kept play `word` names; nothing with a one-line reason.
std::optional<std::string> KeptPlayFile(const std::string& word, const std::vector<KeptPlay>& plays,
                                        std::string& error);
