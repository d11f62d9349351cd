/*
 * Turns the command line into a BoardOptions, or into an error text and an empty optional. Two
 * tables, one for text values and one for whole numbers, hold setters that write straight into the
 * options being built. One loop splits each argument, looks its name up in both tables and stops
 * at the first bad one. Rules that join several options wait until the loop ends, so the order of
 * arguments does not matter to them.
 */
#include "board/board_options.h"

#include <charconv>
#include <functional>

namespace board {

namespace {

// The number must fill the whole text: "8x" parses as 8 but stops short of the end, so it is
// refused, as is an empty text. An out-of-range number is still left in v, so use v only after
// true.
bool ReadInt(const std::string& text, long long lo, long long hi, long long& v) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && v >= lo && v <= hi;
}

}  // namespace

const char* BoardUsage() {
    return "usage: tyvok-board --data DIR [--db FILE | --db postgresql://...] [--listen HOST:PORT]\n"
           "                  [--site DIR] [--verifier PROGRAM] [--workers N] [--rate N]\n"
           "                  [--verify-seconds N] [--verify-cpu N] [--verify-memory MB] [--lease N]\n"
           "                  [--http-threads N] [--db-connections N] [--behind-proxy] [--help]\n";
}

std::optional<BoardOptions> ParseBoardOptions(const std::vector<std::string>& args, std::string& error) {
    BoardOptions o;
    // Tells a given --verify-cpu from a default, so that the CPU limit can follow the wall limit
    // otherwise.
    bool cpuGiven = false;
    // Each option with a value, and what reads it; false means a bad value.
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> options = {
        {"--data", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--db", [&](const std::string& v) { return !(o.db = v).empty(); }},
        {"--site", [&](const std::string& v) { return !(o.siteDir = v).empty(); }},
        {"--verifier", [&](const std::string& v) { return !(o.verifier = v).empty(); }},
        {"--listen",
         [&](const std::string& v) {
             // The last colon splits host from port, so "[::1]:8080" gives host "[::1]" and port
             // 8080. An empty host is refused; port 0 is accepted.
             const auto colon = v.rfind(':');
             long long port = 0;
             if (colon == std::string::npos || colon == 0 || !ReadInt(v.substr(colon + 1), 0, 65535, port))
                 return false;
             o.host = v.substr(0, colon);
             o.port = static_cast<int>(port);
             return true;
         }},
    };
    // Name, lowest, highest, setter. The range is checked before the setter runs, so the casts to
    // int cannot lose digits.
    const std::vector<std::tuple<const char*, long long, long long, std::function<void(long long)>>> numbers = {
        {"--workers", 1, 256, [&](long long v) { o.workers = static_cast<int>(v); }},
        {"--rate", 0, 1000000, [&](long long v) { o.ratePerMinute = static_cast<int>(v); }},
        {"--http-threads", 1, 1024, [&](long long v) { o.httpThreads = static_cast<int>(v); }},
        {"--db-connections", 1, 256, [&](long long v) { o.dbConnections = static_cast<int>(v); }},
        {"--lease", 1, 86400, [&](long long v) { o.leaseSeconds = static_cast<int>(v); }},
        {"--verify-seconds", 1, 3600, [&](long long v) { o.limits.wallSeconds = static_cast<int>(v); }},
        {"--verify-cpu", 1, 3600, [&](long long v) { o.limits.cpuSeconds = static_cast<int>(v), cpuGiven = true; }},
        {"--verify-memory", 0, 1 << 20, [&](long long v) { o.limits.memoryBytes = v << 20; }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        // Only the first '=' splits, so a value may hold more of them. hasValue keeps "--data="
        // from taking the next argument as its value.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--behind-proxy" && !hasValue) {
            o.behindProxy = true;
            continue;
        }
        const auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the loop from reading the value as an option.
            value = args[++i];
            return true;
        };
        bool known = false;
        for (const auto& [option, read] : options) {
            if (name != option) continue;
            known = true;
            if (!take() || !read(value)) {
                error = name + ": a bad or missing value" + (value.empty() ? "" : " (" + value + ")");
                return std::nullopt;
            }
        }
        for (const auto& [option, lo, hi, set] : numbers) {
            if (name != option) continue;
            known = true;
            long long v = 0;
            if (!take() || !ReadInt(value, lo, hi, v)) {
                error = name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return std::nullopt;
            }
            set(v);
        }
        if (!known) {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    // Help skips the checks below, so it works without --data.
    if (o.help) return o;
    if (o.dataDir.empty()) {
        error = "--data DIR names the game's data folder the demos are replayed with";
        return std::nullopt;
    }
    if (!cpuGiven) o.limits.cpuSeconds = o.limits.wallSeconds;
    // The table refuses 0 for --lease, so 0 here means none was given; a wall limit of 60 then
    // gives 90.
    if (o.leaseSeconds == 0) o.leaseSeconds = o.limits.wallSeconds + 30;
    // A replay still under way must not lose its demo to another verifier.
    if (o.leaseSeconds <= o.limits.wallSeconds) {
        error = "--lease must be longer than --verify-seconds";
        return std::nullopt;
    }
    return o;
}

}  // namespace board
