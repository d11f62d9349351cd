// The board's page: the ranking of each stage (rank, name, score, stage,
// date, length, a link that watches the demo), then the demos waiting for
// their replay and those refused or marked, apart. Every name is escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/store.h"

namespace board {

struct PageContent {
    std::vector<std::pair<std::int64_t, std::vector<Entry>>> stages;  // stage, its verified entries, best first
    std::vector<Entry> pending;
    std::vector<Entry> refused;  // refuted and marked, newest first
    std::string watchBase;       // the web build's address ("/play/"), or empty: no watch links
};

std::string HtmlEscape(std::string_view text);
std::string RankingPage(const PageContent& content);

}  // namespace board
