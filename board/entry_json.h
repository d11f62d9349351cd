// An entry as the board's API shows it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "board/store.h"

namespace board {

nlohmann::json EntryJson(const Entry& entry);
// UTC, ISO 8601: 2026-12-19T10:23:32Z.
std::string IsoDate(std::int64_t seconds);
// The JSON as sent: invalid UTF-8 (there is none, but) replaced, never thrown on.
std::string JsonText(const nlohmann::json& value);

}  // namespace board
