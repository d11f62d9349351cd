/*
 * Names, reads, ranks and prunes the demo files of finished plays. The folder is the only store,
 * so each listing reads every file with a fitting name again. ListKeptPlays yields the plays
 * oldest first, and both PlaysToRemove and the word "last" depend on that order, since they take
 * the newest from the back. The score table and the pruning share BestByStage, so a play shown in
 * a stage's table is one that pruning keeps.
 */
#include "desktop/kept_plays.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "desktop/demo_reader.h"
#include "platform/text_file.h"
#include "util/parse.h"

namespace fs = std::filesystem;

// An empty XDG value fails the slash test too, so it falls through to HOME like an unset one.
std::string KeptPlaysFolder(const char* pXdgDataHome, const char* pHome) {
    // Relative values are ignored, as the XDG base directories say.
    if (pXdgDataHome != nullptr && pXdgDataHome[0] == '/') return std::string(pXdgDataHome) + "/tyvok/demos";
    if (pHome != nullptr && pHome[0] != '\0') return std::string(pHome) + "/.local/share/tyvok/demos";
    return {};
}

std::string KeptPlayName(const std::string& utcDate, int iStage, int iRepeat) {
    // 2026-12-19T10:30:00Z -> 2026-12-19-103000
    std::string stamp;
    // The first 19 characters end with the seconds, which cuts off the Z.
    for (char c : utcDate.substr(0, 19)) {
        if (c == 'T') stamp += '-';
        else if (c != ':') stamp += c;
    }
    std::string name = stamp + "-stage" + std::to_string(iStage);
    if (iRepeat > 1) name += "-" + std::to_string(iRepeat);
    return name + ".demo";
}

namespace {

// Digits at `at` in `s`: how many there are (`at` moves past them).
std::size_t Digits(std::string_view s, std::size_t& at) {
    const std::size_t from = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at - from;
}

// Moves `at` only on a match, so after a failed try the next alternative starts from the same
// spot. `at` must not lie past the end of `s`, or substr throws.
bool bTakes(std::string_view s, std::size_t& at, std::string_view what) {
    if (s.substr(at, what.size()) != what) return false;
    at += what.size();
    return true;
}

}  // namespace

// YYYY-MM-DD-HHMMSS-stageN.demo or YYYY-MM-DD-HHMMSS-stageN-R.demo.
bool bKeptPlayName(const std::string& name) {
    std::size_t at = 0;
    // The order of the tests is the parse: each starts where the one before it stopped. Digits
    // takes a whole run, so a five-digit year fails instead of matching by its first four.
    if (Digits(name, at) != 4 || !bTakes(name, at, "-") || Digits(name, at) != 2 || !bTakes(name, at, "-") ||
        Digits(name, at) != 2 || !bTakes(name, at, "-") || Digits(name, at) != 6 || !bTakes(name, at, "-stage") ||
        Digits(name, at) == 0)
        return false;
    // The repeat may be absent, but a dash without digits after it fails.
    if (bTakes(name, at, "-") && Digits(name, at) == 0) return false;
    return bTakes(name, at, ".demo") && at == name.size();
}

namespace {

// A file that cannot be read, has no end line or has no stage above 0 counts as no play. Pruning
// then leaves it alone as well, since it removes only plays that were listed.
std::optional<KeptPlay> ReadKeptPlay(const fs::path& path) {
    std::string text;
    std::string why;
    if (plat::ReadTextFile(path.string(), kMaxDemoBytes, text, why) != plat::TextFileResult::Read) return std::nullopt;
    KeptPlay play;
    play.path = path.string();
    play.name = path.filename().string();
    std::optional<DemoEnd> end;
    std::string_view line;
    for (std::size_t at = 0; plat::bNextLine(text, at, line);) {
        if (line.substr(0, 8) == "# stage ") util::bParseNumber(std::string(line.substr(8)), play.stage);
        else if (line.substr(0, 7) == "# date ") play.date = std::string(line.substr(7));
        else if (line.substr(0, 6) == "# end:") end = ParseEndLine(line);
    }
    if (!end || play.stage <= 0) return std::nullopt;
    play.end = *end;
    return play;
}

// Multiplies before it divides, as 15 / 1000 in whole numbers would be 0. Parts of a second are
// dropped: 5000 frames are 75 s, shown as 1:15.
std::string LengthText(std::uint64_t frames) {
    const std::uint64_t seconds = frames * 15 / 1000;  // 15 ms a stage frame
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return buf;
}

std::string MarksText(const DemoEnd& end) {
    if (end.bInvincible && end.bSpeedChanged) return "invincible, speed changed";
    if (end.bInvincible) return "invincible";
    if (end.bSpeedChanged) return "speed changed";
    return "-";
}

// The pointers lead into `plays`, which must outlive the map and not be resized or reordered
// meanwhile. The map's order puts the lowest stage first in the score table.
std::map<int, std::vector<const KeptPlay*>> BestByStage(const std::vector<KeptPlay>& plays) {
    std::map<int, std::vector<const KeptPlay*>> byStage;
    for (const KeptPlay& p : plays) byStage[p.stage].push_back(&p);
    for (auto& [stage, list] : byStage) {
        std::stable_sort(list.begin(), list.end(), [](const KeptPlay* a, const KeptPlay* b) { return bRanksBefore(*a, *b); });
        // Without the test, resize would fill a shorter list up with null pointers.
        if (list.size() > kKeptBest) list.resize(kKeptBest);
    }
    return byStage;
}

}  // namespace

// A missing or unreadable folder gives an empty list, not an exception; an error partway ends the
// loop and keeps the plays read so far.
std::vector<KeptPlay> ListKeptPlays(const std::string& folder) {
    std::vector<KeptPlay> plays;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!bKeptPlayName(name) || !it->is_regular_file(ec)) continue;
        if (auto play = ReadKeptPlay(it->path())) plays.push_back(std::move(*play));
    }
    // By the time each started; plays of the same second by their names' repeat ("-2" after none).
    std::sort(plays.begin(), plays.end(), [](const KeptPlay& a, const KeptPlay& b) {
        if (a.date != b.date) return a.date < b.date;
        // Length first: by text alone "-10" would come before "-2", and "-2.demo" before ".demo".
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return plays;
}

// Dates in ISO 8601 UTC compare as text in time order. The names settle equal dates, so two files
// of one folder never tie.
bool bRanksBefore(const KeptPlay& a, const KeptPlay& b) {
    if (a.end.score != b.end.score) return a.end.score > b.end.score;
    if (a.date != b.date) return a.date < b.date;
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
}

// Plays are matched by address, so both sources of `kept` must point into this same vector. A play
// that is recent and among the best is in `kept` twice, which changes nothing.
std::vector<std::string> PlaysToRemove(const std::vector<KeptPlay>& plays) {
    std::vector<const KeptPlay*> kept;
    // With 25 plays this starts at 5 and keeps 5 to 24. The size test stops the unsigned
    // subtraction from wrapping when there are fewer than kKeptLatest.
    for (std::size_t i = plays.size() > kKeptLatest ? plays.size() - kKeptLatest : 0; i < plays.size(); ++i)
        kept.push_back(&plays[i]);
    for (const auto& [stage, best] : BestByStage(plays)) kept.insert(kept.end(), best.begin(), best.end());
    std::vector<std::string> remove;
    for (const KeptPlay& p : plays)
        if (std::find(kept.begin(), kept.end(), &p) == kept.end()) remove.push_back(p.path);
    return remove;
}

void PruneKeptPlays(const std::string& folder) {
    // What a run that was killed left of its play (".play-XXXXXX"), once a day
    // old: another run may be writing a newer one now.
    std::error_code ec;
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code timeError;
        // 12 is ".play-" and six more characters. On an error last_write_time returns the earliest
        // time there is, which would pass for old, so timeError is tested after it.
        if (name.rfind(".play-", 0) == 0 && name.size() == 12 && it->is_regular_file(timeError) &&
            it->last_write_time(timeError) < dayAgo && !timeError)
            fs::remove(it->path(), timeError);
    }
    for (const std::string& path : PlaysToRemove(ListKeptPlays(folder))) {
        std::error_code ec;
        // remove returns false without an error when the file is already gone, which needs no
        // message.
        if (!fs::remove(path, ec) && ec)
            std::fprintf(stderr, "tyvok: cannot remove the old play %s: %s\n", path.c_str(), ec.message().c_str());
    }
}

std::string ScoresText(const std::vector<KeptPlay>& plays) {
    if (plays.empty()) return "No plays are kept yet.\n";
    std::string text;
    for (const auto& [stage, best] : BestByStage(plays)) {
        text += "Stage " + std::to_string(stage) + "\n";
        char line[512];
        std::snprintf(line, sizeof line, "%4s  %9s  %-19s  %6s  %-25s  %s\n", "rank", "score", "date (UTC)", "length",
                      "marks", "demo");
        text += line;
        int rank = 0;
        for (const KeptPlay* p : best) {
            // 2026-12-19T10:30:00Z becomes 2026-12-19 10:30:00.
            std::string date = p->date.substr(0, 19);
            std::replace(date.begin(), date.end(), 'T', ' ');
            std::snprintf(line, sizeof line, "%4d  %9llu  %-19s  %6s  %-25s  %s\n", ++rank,
                          static_cast<unsigned long long>(p->end.score), date.c_str(),
                          LengthText(p->end.stageFrame).c_str(), MarksText(p->end).c_str(), p->path.c_str());
            text += line;
        }
    }
    return text;
}

// best, best:N (N of 1 to 6 digits) or last.
bool bKeptPlayWord(const std::string& word) {
    if (word == "last" || word == "best") return true;
    std::size_t at = 0;
    if (!bTakes(word, at, "best:")) return false;
    const std::size_t n = Digits(word, at);
    // Only the form is checked: best:0, or a number above the count of plays, passes here and is
    // refused by KeptPlayFile.
    return n >= 1 && n <= 6 && at == word.size();
}

// Expects a word that bKeptPlayWord accepts, since whatever is not "last" is handled as a rank.
std::optional<std::string> KeptPlayFile(const std::string& word, const std::vector<KeptPlay>& plays,
                                        std::string& error) {
    if (plays.empty()) {
        error = "no play is kept yet";
        return std::nullopt;
    }
    if (word == "last") return plays.back().path;
    std::size_t n = 1;
    // "best" has four characters and keeps n at 1; "best:3" parses the text after the colon and
    // ends at ranked[2]. A number that does not parse becomes 0, which the range check below
    // refuses.
    if (word.size() > 5 && !util::bParseNumber(word.substr(5), n)) n = 0;
    std::vector<const KeptPlay*> ranked;
    for (const KeptPlay& p : plays) ranked.push_back(&p);
    std::stable_sort(ranked.begin(), ranked.end(), [](const KeptPlay* a, const KeptPlay* b) { return bRanksBefore(*a, *b); });
    if (n < 1 || n > ranked.size()) {
        error = word + ": " + std::to_string(ranked.size()) + " plays are kept";
        return std::nullopt;
    }
    return ranked[n - 1]->path;
}
