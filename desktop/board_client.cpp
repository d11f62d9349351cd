#include "desktop/board_client.h"

#ifdef TYVOK_WITH_CURL
#include <curl/curl.h>

#include <memory>
#include <mutex>
#endif

namespace {

#ifdef TYVOK_WITH_CURL
constexpr std::size_t kBodyMaxBytes = 64 << 10;
constexpr long kConnectSeconds = 10;
constexpr long kTransferSeconds = 60;

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* pBody) {
    auto& body = *static_cast<std::string*>(pBody);
    const std::size_t n = size * count;
    if (body.size() + n > kBodyMaxBytes) return 0;  // the transfer fails: no board answers with that much
    body.append(data, n);
    return n;
}

std::string Joined(const std::string& board, const std::string& path) {
    std::string base = board;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// One request; `mime` set for a form.
BoardAnswer Request(const std::string& url, curl_mime* (*makeForm)(CURL*, const void*), const void* formData) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    BoardAnswer answer;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = "libcurl could not start";
        return answer;
    }
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kTransferSeconds);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "tyvok/" TYVOK_VERSION);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    const std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(makeForm ? makeForm(c, formData) : nullptr,
                                                                     curl_mime_free);
    if (form) curl_easy_setopt(c, CURLOPT_MIMEPOST, form.get());
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        answer.error = error[0] != '\0' ? error : curl_easy_strerror(rc);
        answer.body.clear();
        return answer;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

struct DemoForm {
    const std::string& name;
    const std::string& demo;
};

curl_mime* MakeDemoForm(CURL* c, const void* pData) {
    const auto& form = *static_cast<const DemoForm*>(pData);
    curl_mime* mime = curl_mime_init(c);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "name");
    curl_mime_data(part, form.name.data(), form.name.size());
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "demo");
    curl_mime_data(part, form.demo.data(), form.demo.size());
    curl_mime_filename(part, "run.demo");
    curl_mime_type(part, "text/plain");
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

BoardAnswer PostDemo(const std::string& board, const std::string& name, const std::string& demo) {
    const DemoForm form{name, demo};
    return Request(Joined(board, "/api/demos"), MakeDemoForm, &form);
}

BoardAnswer GetFromBoard(const std::string& board, const std::string& path) {
    return Request(Joined(board, path), nullptr, nullptr);
}
#else
bool bBoardClientBuilt() { return false; }
BoardAnswer PostDemo(const std::string&, const std::string&, const std::string&) { return NotBuilt(); }
BoardAnswer GetFromBoard(const std::string&, const std::string&) { return NotBuilt(); }
#endif
