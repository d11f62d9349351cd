// Built when curl/curl.h was found: the board client's only way to libcurl.
#ifdef TYVOK_WITH_CURL
#include "desktop/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace {

std::string LastDlError() {
    const char* pText = dlerror();
    return pText != nullptr ? pText : "unknown error";
}

}  // namespace

CurlLibrary::CurlLibrary(const char* pName) {
    // Never closed: libcurl and the TLS library under it keep process-wide state once started.
    void* pHandle = dlopen(pName, RTLD_NOW | RTLD_LOCAL);
    if (pHandle == nullptr) {
        fault_ = LastDlError();
        return;
    }
    const auto bind = [&](auto& function, const char* pSymbol) {
        if (!fault_.empty()) return;
        void* pFound = dlsym(pHandle, pSymbol);
        if (pFound == nullptr) {
            fault_ = LastDlError();
            return;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(pFound);
    };
#define TYVOK_CURL_BIND(name) bind(name, "curl_" #name);
    TYVOK_CURL_FUNCTIONS(TYVOK_CURL_BIND)
#undef TYVOK_CURL_BIND
}

#endif
