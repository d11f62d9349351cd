// Port: libcurl, loaded when the game first reaches a score board instead of
// linked: linked, it and the libraries it needs were mapped into every game
// process, though only --submit uses them.
#pragma once

#include <curl/curl.h>

#include <string>

// The library the game loads: the soname of libcurl's current ABI.
inline constexpr const char kLibcurlName[] = "libcurl.so.4";

// The libcurl functions the board client calls, each by its name without
// "curl_" and with the type curl/curl.h declares it with.
#define TYVOK_CURL_FUNCTIONS(X)                                                                                      \
    X(global_init)                                                                                                   \
    X(easy_init) X(easy_setopt) X(easy_perform) X(easy_getinfo) X(easy_cleanup) X(easy_strerror)                     \
    X(mime_init) X(mime_addpart) X(mime_name) X(mime_data) X(mime_filename) X(mime_type) X(mime_free)

class CurlLibrary {
public:
    // The library named, loaded with every function above, and kept loaded
    // for the rest of the process; else fault() says why not.
    explicit CurlLibrary(const char* pName);

    bool bLoaded() const { return fault_.empty(); }
    const std::string& fault() const { return fault_; }

#define TYVOK_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    TYVOK_CURL_FUNCTIONS(TYVOK_CURL_MEMBER)
#undef TYVOK_CURL_MEMBER

private:
    std::string fault_;
};
