/*
 * Builds the page as one string, section by section, from lists that the caller has already chosen
 * and sorted. RankingPage walks the stages, then the pending and the refused entries, and makes
 * each row from Cell, which adds the tags around text it takes as finished HTML. Text from
 * outside, such as names, reasons and the watch address, therefore passes through HtmlEscape
 * before it reaches Cell or an attribute. Numbers and dates are formatted by the small helpers and
 * go in as they are.
 */
#include "board/ranking_page.h"

#include "board/entry_json.h"

namespace board {

namespace {

// The game's frames are 15 ms each.
constexpr std::int64_t kFrameMs = 15;

constexpr const char* kStyle = R"(
body { font: 16px/1.4 system-ui, sans-serif; margin: 0 auto; padding: 0.5em; max-width: 52em; color: #111; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; margin-top: 1.5em; }
.table { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 0.3em 0.5em; border-bottom: 1px solid #ddd; white-space: nowrap; }
td.name { white-space: normal; overflow-wrap: anywhere; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
.why { color: #555; white-space: normal; }
@media (prefers-color-scheme: dark) { body { background: #111; color: #eee; } a { color: #8cf; } .why { color: #aaa; } }
)";

std::string Date(std::int64_t seconds) {
    std::string iso = IsoDate(seconds);  // 2026-12-19T10:23:32Z
    // Takes "2026-12-19" and "10:23" from the form above and drops the seconds. The positions are
    // fixed, so IsoDate has to keep that layout.
    return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

std::string Length(const std::optional<std::int64_t>& frames) {
    if (!frames) return "";
    // 4200 frames are 63000 ms, so 63 seconds, shown as "1:03"; the part of a second is cut off.
    // Multiplying before dividing keeps the 15 ms from being rounded away.
    const std::int64_t seconds = *frames * kFrameMs / 1000;
    std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

// `text` is inserted unescaped because Links passes markup through here; callers escape any free
// text themselves.
std::string Cell(const std::string& text, const char* cls = nullptr) {
    return std::string("<td") + (cls ? std::string(" class=\"") + cls + "\"" : "") + ">" + text + "</td>";
}

std::string Links(const Entry& e, const std::string& watchBase) {
    const std::string demo = "/api/demos/" + std::to_string(e.id);
    std::string links;
    // With "/play/" and entry 7 the link is "/play/?demo=/api/demos/7". The question mark is added
    // as is, so the base must not carry a query of its own.
    if (!watchBase.empty()) links += "<a href=\"" + HtmlEscape(watchBase + "?demo=" + demo) + "\">watch</a> ";
    return links + "<a href=\"" + demo + "\">demo</a>";
}

std::string Stage(const Entry& e) { return e.stage ? std::to_string(*e.stage) : ""; }

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of a replacement is not escaped again; calling it twice
    // on the same text would do that. Both quotes are replaced, which makes the result fit for
    // attributes as well. The bytes of multi-byte UTF-8 characters are all 0x80 or above and pass
    // unchanged.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string RankingPage(const PageContent& c) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    // While demos wait for their replay the page looks again now and then.
    if (!c.pending.empty()) html += "<meta http-equiv=\"refresh\" content=\"15\">";
    html += "<title>Tyvok scores</title><style>" + std::string(kStyle) + "</style></head><body>\n";
    html += "<h1>Tyvok scores</h1>\n<p>Every score here was replayed by the game from its demo.";
    if (!c.watchBase.empty()) html += " <a href=\"" + HtmlEscape(c.watchBase) + "\">Play</a>.";
    html += "</p>\n";
    if (c.stages.empty()) html += "<p>No verified scores yet.</p>\n";
    for (const auto& [stage, entries] : c.stages) {
        html += "<h2>Stage " + std::to_string(stage) + "</h2>\n<div class=\"table\"><table>\n"
                "<tr><th>#</th><th>name</th><th>score</th><th>stage</th><th>date</th><th>length</th><th></th></tr>\n";
        // The rank is the place in the list, starting again at 1 for each stage; equal scores get
        // different ranks.
        int rank = 0;
        for (const Entry& e : entries) {
            // The row's id lets a link jump to an entry as "#entry-7". A verified entry without a
            // score shows 0, while the refused table leaves that cell blank.
            html += "<tr id=\"entry-" + std::to_string(e.id) + "\">" + Cell(std::to_string(++rank), "num") +
                    Cell(HtmlEscape(e.name), "name") + Cell(std::to_string(e.outcome.score.value_or(0)), "num") +
                    Cell(Stage(e), "num") + Cell(Date(e.submittedAt)) + Cell(Length(e.outcome.frames), "num") +
                    Cell(Links(e, c.watchBase)) + "</tr>\n";
        }
        html += "</table></div>\n";
    }
    if (!c.pending.empty()) {
        html += "<h2>Waiting for their replay</h2>\n<div class=\"table\"><table>\n"
                "<tr><th>name</th><th>stage</th><th>date</th></tr>\n";
        for (const Entry& e : c.pending)
            html += "<tr id=\"entry-" + std::to_string(e.id) + "\">" + Cell(HtmlEscape(e.name), "name") +
                    Cell(Stage(e), "num") + Cell(Date(e.submittedAt)) + "</tr>\n";
        html += "</table></div>\n";
    }
    if (!c.refused.empty()) {
        html += "<h2>Not ranked</h2>\n<div class=\"table\"><table>\n"
                "<tr><th>name</th><th>status</th><th>score</th><th>date</th><th>why</th><th></th></tr>\n";
        for (const Entry& e : c.refused)
            html += "<tr id=\"entry-" + std::to_string(e.id) + "\">" + Cell(HtmlEscape(e.name), "name") +
                    Cell(StatusName(e.status)) +
                    Cell(e.outcome.score ? std::to_string(*e.outcome.score) : std::string(), "num") +
                    Cell(Date(e.submittedAt)) + Cell(HtmlEscape(e.outcome.reason), "why") +
                    Cell(Links(e, c.watchBase)) + "</tr>\n";
        html += "</table></div>\n";
    }
    html += "</body></html>\n";
    return html;
}

}  // namespace board
