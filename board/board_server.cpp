/*
 * Turns HTTP requests into store calls and answers them with JSON, demo text or an HTML page.
 * Install binds the routes to the private handlers, which run on the HTTP server's threads and
 * share the store, the configuration and the rate limiter. A submission passes the limiter and the
 * form checks, is stored with its hash and header stage, and is then announced through the
 * callback; nothing is replayed here. The read routes just query the store. Errors, including
 * exceptions that leave a handler, end as a JSON object with an error text.
 */
#include "board/board_server.h"

#include <charconv>
#include <ctime>

#include "board/demo_data.h"
#include "board/entry_json.h"
#include "board/player_name.h"
#include "board/ranking_page.h"
#include "board/sha256.h"

namespace board {

namespace {

using nlohmann::json;

// Room for the form's other part and its headers beside a demo of the largest size.
constexpr std::size_t kFormOverheadBytes = 16 << 10;
constexpr int kScoresDefault = 100, kScoresMax = 500;
constexpr int kPageRanked = 100, kPageOthers = 50;

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(JsonText(body), "application/json");
}
void Error(httplib::Response& res, int status, const std::string& why) { Answer(res, status, {{"error", why}}); }

// Takes the text only if the whole of it is a number in range: from_chars reports an error for an
// empty text or an overflow, and the end check refuses leftovers, so 12x and 1.5 give nothing.
std::optional<std::int64_t> Whole(const std::string& text, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Words for error answers whose handler wrote no body, such as an unknown path or a request over
// the payload limit.
std::string DefaultError(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 413: return "the demo is over 1 MB";
    case 500: return "the board could not do it";
    default: return "HTTP " + std::to_string(status);
    }
}

}  // namespace

// limiter_ reads the member config_, since the parameter has been moved from by then; this relies
// on config_ being declared before limiter_ in the class.
BoardServer::BoardServer(Store& store, ServerConfig config, std::function<void()> onSubmitted)
    : store_(store), config_(std::move(config)), onSubmitted_(std::move(onSubmitted)),
      limiter_(config_.ratePerMinute) {}

// The routes capture this, so the BoardServer must live as long as the server handles requests.
bool BoardServer::Install(httplib::Server& server) {
    // The cap is on the whole body, 1048576 + 16384 = 1064960 bytes, so Submit still has to check
    // the demo's own size.
    server.set_payload_max_length(kDemoMaxBytes + kFormOverheadBytes);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "same-origin"}});
    server.Post("/api/demos", [this](const httplib::Request& req, httplib::Response& res) { Submit(req, res); });
    // A number of at most 18 digits fits a signed 64-bit integer, so std::stoll in the handlers
    // cannot overflow; a longer or non-numeric id does not match the route.
    server.Get(R"(/api/entries/(\d{1,18}))", [this](const auto& req, auto& res) { ShowEntry(req, res); });
    server.Get(R"(/api/demos/(\d{1,18}))", [this](const auto& req, auto& res) { ShowDemo(req, res); });
    server.Get("/api/scores", [this](const auto& req, auto& res) { ShowScores(req, res); });
    server.Get("/", [this](const auto& req, auto& res) { ShowPage(req, res); });
    // The game's icon when the site is served; else nothing, rather than a 404 for every visit.
    server.Get("/favicon.ico", [this](const httplib::Request&, httplib::Response& res) {
        if (config_.siteDir.empty()) res.status = 204;
        else res.set_redirect("/play/icon.png");
    });
    // The exception's text goes to stderr only; the client gets the general message.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string why = "the board could not do it";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tyvok-board: %s\n", e.what());
        } catch (...) {
        }
        Error(res, 500, why);
    });
    // Also runs for error answers the handlers gave themselves; the body check keeps their more
    // exact message.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Error(res, res.status, DefaultError(res.status));
    });
    if (!config_.siteDir.empty()) {
        // With nosniff set above, browsers go by the declared type, and streaming compilation of
        // WebAssembly needs application/wasm.
        server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        if (!server.set_mount_point("/play", config_.siteDir)) return false;
        server.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
    }
    return true;
}

// Behind a reverse proxy on this machine every peer is the proxy: the client is the last address it added to
// X-Forwarded-For (those before it are the client's word, not the proxy's).
std::string BoardServer::ClientAddress(const httplib::Request& req) const {
    const bool local = req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
    if (!config_.behindProxy || !local || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    // A repeated header is read at its last occurrence, and in it the text after the last comma
    // counts: "a, b" gives b once the blanks are trimmed.
    std::string forwarded = req.get_header_value("X-Forwarded-For", req.get_header_value_count("X-Forwarded-For") - 1);
    const auto comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded.erase(0, comma + 1);
    const auto first = forwarded.find_first_not_of(" \t"), last = forwarded.find_last_not_of(" \t");
    // A last item that is blank falls back to the peer's address.
    return first == std::string::npos ? req.remote_addr : forwarded.substr(first, last - first + 1);
}

void BoardServer::Submit(const httplib::Request& req, httplib::Response& res) {
    // Comes before the checks of the form, so malformed and duplicate submissions go through the
    // limiter too.
    if (!limiter_.Allow(ClientAddress(req))) {
        res.set_header("Retry-After", "60");
        return Error(res, 429, "over " + std::to_string(config_.ratePerMinute) + " submissions a minute");
    }
    if (!req.is_multipart_form_data() || !req.has_file("name") || !req.has_file("demo"))
        return Error(res, 400, "expected multipart/form-data with the fields name and demo");
    const std::string name = req.get_file_value("name").content;
    if (const auto problem = NameProblem(name)) return Error(res, 400, *problem);
    const httplib::MultipartFormData demo = req.get_file_value("demo");
    // A demo slightly over the limit can still fit the payload cap: 1050000 bytes in a small form
    // stay under 1064960 but are over 1048576.
    if (demo.content.size() > kDemoMaxBytes) return Error(res, 413, "the demo is over 1 MB");
    if (demo.content.empty()) return Error(res, 400, "the demo is empty");

    NewEntry entry;
    entry.sha256 = Sha256Hex(demo.content);
    entry.name = name;
    entry.demo = demo.content;
    // Stays empty when the header names no stage; the value is the demo's own claim, not yet
    // checked by a replay.
    entry.stage = ReadHeaderLines(demo.content).stage;
    entry.submittedAt = static_cast<std::int64_t>(std::time(nullptr));
    const Store::Added added = store_.Add(entry);
    // Called after the entry is stored, so that whoever it wakes can find it; a duplicate brings
    // no new work.
    if (added.isNew) onSubmitted_();
    const std::string url = "/api/entries/" + std::to_string(added.id);
    res.set_header("Location", url);
    // 202 says the entry is accepted but not yet judged; a duplicate gets 200 with the id and
    // status the store returned for it.
    Answer(res, added.isNew ? 202 : 200,
           {{"id", added.id}, {"status", StatusName(added.status)}, {"url", url}, {"duplicate", !added.isNew}});
}

void BoardServer::ShowEntry(const httplib::Request& req, httplib::Response& res) {
    const auto entry = store_.Find(std::stoll(req.matches[1]));
    if (!entry) return Error(res, 404, "no such entry");
    Answer(res, 200, EntryJson(*entry));
}

void BoardServer::ShowDemo(const httplib::Request& req, httplib::Response& res) {
    const auto demo = store_.Demo(std::stoll(req.matches[1]));
    if (!demo) return Error(res, 404, "no such demo");
    res.set_content(*demo, "text/plain; charset=utf-8");
}

void BoardServer::ShowScores(const httplib::Request& req, httplib::Response& res) {
    // Without stage= this stays empty, goes to the store as it is and shows as null in the answer.
    std::optional<std::int64_t> stage;
    int limit = kScoresDefault;
    if (req.has_param("stage")) {
        stage = Whole(req.get_param_value("stage"), 1, 255);
        if (!stage) return Error(res, 400, "stage= takes a stage number from 1 to 255");
    }
    if (req.has_param("limit")) {
        const auto v = Whole(req.get_param_value("limit"), 1, kScoresMax);
        if (!v) return Error(res, 400, "limit= takes a whole number from 1 to " + std::to_string(kScoresMax));
        limit = static_cast<int>(*v);
    }
    json entries = json::array();
    // Ranks are positions in the store's order, counted from 1 in each answer, so equal scores
    // still get different ranks.
    int rank = 0;
    for (const Entry& e : store_.Ranked(stage, limit)) {
        json j = EntryJson(e);
        j["rank"] = ++rank;
        entries.push_back(std::move(j));
    }
    Answer(res, 200, {{"stage", stage ? json(*stage) : json()}, {"entries", entries}});
}

void BoardServer::ShowPage(const httplib::Request&, httplib::Response& res) {
    PageContent content;
    for (const std::int64_t stage : store_.RankedStages()) content.stages.emplace_back(stage, store_.Ranked(stage, kPageRanked));
    content.pending = store_.Latest(Status::kPending, kPageOthers);
    content.refused = store_.Latest(Status::kRefuted, kPageOthers);
    // Refuted and marked entries come as two lists of up to 50 each; joined they may reach 100,
    // and the sort mixes them by id, highest first.
    for (Entry& e : store_.Latest(Status::kMarked, kPageOthers)) content.refused.push_back(std::move(e));
    std::sort(content.refused.begin(), content.refused.end(), [](const Entry& a, const Entry& b) { return a.id > b.id; });
    if (!config_.siteDir.empty()) content.watchBase = "/play/";
    // Inline styles are allowed but inline scripts are not, so a script added to the page must be
    // a file from this origin.
    res.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'; img-src 'self'");
    res.set_content(RankingPage(content), "text/html; charset=utf-8");
}

}  // namespace board
