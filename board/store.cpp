/*
 * Translates entry statuses to words and back through one shared table, and words the reason for a
 * demo whose tries are used up.
 */
#include "board/store.h"

#include <array>
#include <utility>

namespace board {

namespace {
constexpr std::array<std::pair<Status, const char*>, 4> kStatusNames = {{
    {Status::kPending, "pending"},
    {Status::kVerified, "verified"},
    {Status::kRefuted, "refuted"},
    {Status::kMarked, "marked"},
}};
}  // namespace

const char* StatusName(Status status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status) return name;
    // Reached by a value that has no row in the table; a status added to the enum without one
    // would read as refuted.
    return "refuted";
}

std::optional<Status> StatusFromName(const std::string& name) {
    for (const auto& [s, n] : kStatusNames)
        if (name == n) return s;
    return std::nullopt;
}

std::string GaveUpReason(int maxAttempts) {
    return "the replay did not finish in " + std::to_string(maxAttempts) + " tries";
}

}  // namespace board
