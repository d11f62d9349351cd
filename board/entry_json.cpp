/*
 * Builds the JSON form of a stored entry and turns JSON into the text that is sent. An entry has
 * the same keys whatever its status, with null for a value that is missing or not yet known.
 */
#include "board/entry_json.h"

#include <ctime>

#include "util/utc_text.h"

namespace board {

namespace {

nlohmann::json Maybe(const std::optional<std::int64_t>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); }

}  // namespace

std::string IsoDate(std::int64_t seconds) { return util::UtcText(static_cast<std::time_t>(seconds)); }

nlohmann::json EntryJson(const Entry& e) {
    // While the entry is pending the outcome fields are null, whatever the struct holds.
    const bool done = e.status != Status::kPending;
    nlohmann::json j = {
        {"id", e.id},
        {"status", StatusName(e.status)},
        {"name", e.name},
        {"stage", Maybe(e.stage)},
        {"submitted", IsoDate(e.submittedAt)},
        {"finished", e.finishedAt ? nlohmann::json(IsoDate(*e.finishedAt)) : nlohmann::json()},
        {"demo", "/api/demos/" + std::to_string(e.id)},
        {"demo_bytes", e.demoBytes},
        {"replays", e.attempts},
        {"score", done ? Maybe(e.outcome.score) : nlohmann::json()},
        {"stage_frame", done ? Maybe(e.outcome.stageFrame) : nlohmann::json()},
        {"frames", done ? Maybe(e.outcome.frames) : nlohmann::json()},
        {"lives", done ? Maybe(e.outcome.lives) : nlohmann::json()},
        {"checkpoints", done ? Maybe(e.outcome.checkpoints) : nlohmann::json()},
        {"checkpoints_total", done ? Maybe(e.outcome.checkpointsTotal) : nlohmann::json()},
        {"reason", done ? nlohmann::json(e.outcome.reason) : nlohmann::json()},
    };
    // The stored text is parsed so that it is embedded as a value, not as a string. With
    // exceptions off, bad text gives a discarded value, which the next line makes null.
    j["first_difference"] = done ? nlohmann::json::parse(e.outcome.firstDifference, nullptr, false) : nlohmann::json();
    if (j["first_difference"].is_discarded()) j["first_difference"] = nullptr;
    return j;
}

std::string JsonText(const nlohmann::json& value) {
    // -1 writes it on one line, and false keeps non-ASCII text as UTF-8 instead of escaping it.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace board
