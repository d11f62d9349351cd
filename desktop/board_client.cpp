/*
 * Makes blocking HTTP requests to a score board through a libcurl loaded at run time, and returns
 * the status, body and error together. Posting and fetching share one request function; posting
 * also hands it a callback that builds the form on the request's own handle. The loaded library is
 * kept in one static object that the calls share. A build without TYVOK_WITH_CURL has the same
 * functions, but its requests return a fixed error.
 */
#include "desktop/board_client.h"

#ifdef TYVOK_WITH_CURL
#include <memory>

#include "desktop/curl_library.h"
#endif

namespace {

#ifdef TYVOK_WITH_CURL
// 65536 bytes, for the answer only; the demo being sent is not held to it.
constexpr std::size_t kBodyMaxBytes = 64 << 10;
constexpr long kConnectSeconds = 10;
constexpr long kTransferSeconds = 60;

// libcurl calls this for each piece that arrives and aborts when the count returned differs from
// the one given. With 60000 bytes kept, a piece of 8000 would make 68000, so it is refused whole.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* pBody) {
    auto& body = *static_cast<std::string*>(pBody);
    const std::size_t n = size * count;
    if (body.size() + n > kBodyMaxBytes) return 0;  // the transfer fails: no board answers with that much
    body.append(data, n);
    return n;
}

// The path brings its own leading slash, so the board's trailing ones go: "HOST//" and
// "/api/demos" give "HOST/api/demos".
std::string Joined(const std::string& board, const std::string& path) {
    std::string base = board;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// libcurl, loaded and started at the first use, for the rest of the process.
const CurlLibrary& Curl() {
    // A function's static is initialised once even when several threads arrive together, so
    // global_init runs once and before any easy_init.
    static const CurlLibrary curl = [] {
        CurlLibrary loaded(kLibcurlName);
        if (loaded.bLoaded()) loaded.global_init(CURL_GLOBAL_DEFAULT);
        return loaded;
    }();
    return curl;
}

std::string CurlFault() {
    return Curl().bLoaded() ? "" : std::string("--submit needs libcurl (") + kLibcurlName + "): " + Curl().fault();
}

// One request; `mime` set for a form.
BoardAnswer Request(const std::string& url, curl_mime* (*makeForm)(const CurlLibrary&, CURL*, const void*),
                    const void* formData) {
    // The status stays 0 until a transfer has succeeded, so each early return below reads as no
    // answer.
    BoardAnswer answer;
    const CurlLibrary& lib = Curl();
    if (!lib.bLoaded()) {
        answer.error = CurlFault();
        return answer;
    }
    const std::unique_ptr<CURL, decltype(lib.easy_cleanup)> curl(lib.easy_init(), lib.easy_cleanup);
    if (!curl) {
        answer.error = "libcurl could not start";
        return answer;
    }
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    lib.easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keeps libcurl from following other schemes, such as file, whatever the address says.
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Timeouts must not rely on signals, which would disturb a program with several threads.
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    lib.easy_setopt(c, CURLOPT_TIMEOUT, kTransferSeconds);
    lib.easy_setopt(c, CURLOPT_USERAGENT, "tyvok/" TYVOK_VERSION);
    lib.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    lib.easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    // Declared after curl and so freed before it. It has to live through easy_perform, which reads
    // the form while sending.
    const std::unique_ptr<curl_mime, decltype(lib.mime_free)> form(makeForm ? makeForm(lib, c, formData) : nullptr,
                                                                   lib.mime_free);
    if (form) lib.easy_setopt(c, CURLOPT_MIMEPOST, form.get());
    const CURLcode rc = lib.easy_perform(c);
    if (rc != CURLE_OK) {
        // The buffer holds the more exact text, but libcurl may leave it empty; then the general
        // text for the code is used. The partial body is cleared so that nobody reads it as an
        // answer.
        answer.error = error[0] != '\0' ? error : lib.easy_strerror(rc);
        answer.body.clear();
        return answer;
    }
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

// Holds references only, so both strings must outlive the request; PostDemo waits for it to end,
// which ensures that.
struct DemoForm {
    const std::string& name;
    const std::string& demo;
};

// The sizes are passed explicitly, so zero bytes do not cut a field short. The file name makes the
// second part a file upload.
curl_mime* MakeDemoForm(const CurlLibrary& lib, CURL* c, const void* pData) {
    const auto& form = *static_cast<const DemoForm*>(pData);
    curl_mime* mime = lib.mime_init(c);
    curl_mimepart* part = lib.mime_addpart(mime);
    lib.mime_name(part, "name");
    lib.mime_data(part, form.name.data(), form.name.size());
    part = lib.mime_addpart(mime);
    lib.mime_name(part, "demo");
    lib.mime_data(part, form.demo.data(), form.demo.size());
    lib.mime_filename(part, "run.demo");
    lib.mime_type(part, "text/plain");
    return mime;
}
#else
BoardAnswer NotBuilt() {
    BoardAnswer answer;
    answer.error = "this build of the game cannot reach a score board (it was built without libcurl)";
    return answer;
}
#endif

}  // namespace

#ifdef TYVOK_WITH_CURL
bool bBoardClientBuilt() { return true; }

std::string BoardClientFault() { return CurlFault(); }

BoardAnswer PostDemo(const std::string& board, const std::string& name, const std::string& demo) {
    const DemoForm form{name, demo};
    return Request(Joined(board, "/api/demos"), MakeDemoForm, &form);
}

// Without a form callback, the request stays libcurl's default, a GET.
BoardAnswer GetFromBoard(const std::string& board, const std::string& path) {
    return Request(Joined(board, path), nullptr, nullptr);
}
#else
bool bBoardClientBuilt() { return false; }
// Empty although no board can be reached: the reason comes from the requests themselves, through
// NotBuilt.
std::string BoardClientFault() { return ""; }
BoardAnswer PostDemo(const std::string&, const std::string&, const std::string&) { return NotBuilt(); }
BoardAnswer GetFromBoard(const std::string&, const std::string&) { return NotBuilt(); }
#endif
