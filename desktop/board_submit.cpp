/*
 * Sends a recorded demo to the configured board and waits for its verdict. The settings, the file
 * and the HTTP client are checked before anything is sent; then the demo is posted, the entry's id
 * is read from the answer, and that entry is polled until it is no longer pending or the time is
 * up. The result is 0 only for a verified entry and 1 otherwise. Fields are picked out of the
 * answers by key, without parsing the JSON as a whole.
 */
#include "desktop/board_submit.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/board_client.h"

namespace {

constexpr std::size_t kDemoMaxBytes = 1 << 20;  // what a board takes
constexpr auto kPollInterval = std::chrono::seconds(1);

// Bytes from 0x80 up pass, so UTF-8 text stays readable.
bool bPrintable(unsigned char c) { return c >= 0x20 && c != 0x7F; }

// What the board sends back reaches the terminal only as plain text.
std::string Shown(const std::string& text) {
    std::string s;
    for (const char c : text) s += bPrintable(static_cast<unsigned char>(c)) ? c : '?';
    return s;
}

}  // namespace

// Looks at the first place the quoted key appears, at whatever depth, and needs a colon after it.
// Strings and whole numbers come back as text; a missing key, null, true, a fraction, an object or
// an array gives an empty string, just as an empty value does.
std::string JsonFieldText(const std::string& json, const std::string& key) {
    // With its quotes, "id" does not match the end of a key such as "stage_id".
    const std::string quoted = "\"" + key + "\"";
    std::size_t at = json.find(quoted);
    if (at == std::string::npos) return "";
    at = json.find_first_not_of(" \t\r\n", at + quoted.size());
    if (at == std::string::npos || json[at] != ':') return "";
    at = json.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos) return "";
    if (json[at] == '"') {
        std::string value;
        for (std::size_t i = at + 1; i < json.size(); ++i) {
            const char c = json[i];
            if (c == '"') return value;
            if (c != '\\') {
                value += bPrintable(static_cast<unsigned char>(c)) ? c : '?';
                continue;
            }
            if (++i >= json.size()) break;
            const char e = json[i];
            if (e == '"' || e == '\\' || e == '/') {
                value += e;
            } else if (e == 'u') {
                i += 4;  // a character the board escaped: shown as one mark
                value += '?';
            } else {
                value += '?';
            }
        }
        // The closing quote never came, so the partial text is dropped.
        return "";
    }
    // A bare value ends at a comma, a brace or white space: from 42} it takes 42. Other characters
    // than digits and the minus sign make it no value.
    const std::size_t end = json.find_first_of(",} \t\r\n", at);
    const std::string value = json.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return value.find_first_not_of("-0123456789") == std::string::npos && !value.empty() ? value : "";
}

int SubmitDemo(const SubmitRequest& r, std::FILE* out, std::FILE* err) {
    if (r.board.empty()) {
        std::fprintf(err, "tyvok: no score board to send to: set \"board = https://...\" in %s\n",
                     r.settingsFile.c_str());
        return 1;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the prefix,
    // in lower case.
    if (r.board.rfind("http://", 0) != 0 && r.board.rfind("https://", 0) != 0) {
        std::fprintf(err, "tyvok: the board setting is not an http:// or https:// address: %s\n", Shown(r.board).c_str());
        return 1;
    }
    if (r.name.empty()) {
        std::fprintf(err, "tyvok: no name to send with the demo: set \"name = ...\" in %s\n", r.settingsFile.c_str());
        return 1;
    }
    std::ifstream in(r.demoFile, std::ios::binary);
    std::string demo;
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        demo = text.str();
    }
    // Copying an empty file sets the fail bit on text, not on in, so emptiness needs its own test.
    if (!in || demo.empty()) {
        std::fprintf(err, "tyvok: cannot read the demo %s\n", r.demoFile.c_str());
        return 1;
    }
    // Exactly 1048576 bytes still pass.
    if (demo.size() > kDemoMaxBytes) {
        std::fprintf(err, "tyvok: %s is over 1 MB, more than a board takes\n", r.demoFile.c_str());
        return 1;
    }

    // Asked after the local checks, since in a build with libcurl this is what first loads it.
    const std::string fault = BoardClientFault();
    if (!fault.empty()) {
        std::fprintf(err, "tyvok: %s\n", fault.c_str());
        return 1;
    }
    const BoardAnswer sent = PostDemo(r.board, r.name, demo);
    if (sent.status == 0) {
        std::fprintf(err, "tyvok: cannot send the demo to %s: %s\n", Shown(r.board).c_str(), sent.error.c_str());
        return 1;
    }
    const std::string id = JsonFieldText(sent.body, "id");
    // 202 is a new entry and 200 one already there. Without an id there is nothing to poll, so
    // that counts as a refusal too.
    if ((sent.status != 202 && sent.status != 200) || id.empty()) {
        const std::string why = JsonFieldText(sent.body, "error");
        std::fprintf(err, "tyvok: the board refused the demo (HTTP %ld): %s\n", sent.status,
                     why.empty() ? "no reason given" : why.c_str());
        return 1;
    }
    const std::string entryPath = "/api/entries/" + id;
    // Trims as the client does, so the address shown is the one asked.
    std::string base = r.board;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::fprintf(out, "tyvok: %s %s: %s%s\n", sent.status == 200 ? "already on the board," : "sent to the board,",
                 ("entry " + id).c_str(), Shown(base).c_str(), entryPath.c_str());
    std::fprintf(out, "tyvok: waiting for the board's replay (at most %d s)...\n", r.waitSeconds);
    // The loop below may run long without printing, so a buffered stream would hold these lines
    // back.
    std::fflush(out);

    // The steady clock keeps the wait right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(r.waitSeconds);
    while (true) {
        const BoardAnswer entry = GetFromBoard(r.board, entryPath);
        // A failed request or another HTTP status leaves this empty and is treated like pending:
        // it is tried again until the deadline.
        const std::string status = entry.status == 200 ? JsonFieldText(entry.body, "status") : "";
        if (!status.empty() && status != "pending") {
            const std::string score = JsonFieldText(entry.body, "score"), stage = JsonFieldText(entry.body, "stage");
            const std::string reason = JsonFieldText(entry.body, "reason");
            if (status == "verified") {
                std::fprintf(out, "tyvok: verified: score %s on stage %s (%s)\n", score.c_str(), stage.c_str(),
                             reason.c_str());
                return 0;
            }
            // A marked entry also returns 1, since it was verified but gets no rank.
            std::fprintf(out, "tyvok: %s: %s\n",
                         status == "marked" ? "verified but not ranked (marked)" : status.c_str(), reason.c_str());
            return 1;
        }
        // Gives up when one more pause would reach the deadline. With 10 s and quick answers, the
        // last poll comes after about 9 s; with 0 s there is still one poll. A request under way
        // is not cut off by the deadline.
        if (std::chrono::steady_clock::now() + kPollInterval >= deadline) {
            std::fprintf(out, "tyvok: the board has not replayed it yet; its verdict will be at %s%s\n",
                         Shown(base).c_str(), entryPath.c_str());
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}
