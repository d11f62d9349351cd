// The board's HTTP API and page on cpp-httplib.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "board/rate_limiter.h"
#include "board/store.h"

namespace board {

constexpr std::size_t kDemoMaxBytes = 1 << 20;

struct ServerConfig {
    int ratePerMinute = 10;
    std::string siteDir;  // the web build, served under /play/ (empty: none)
    bool behindProxy = false;
};

class BoardServer {
public:
    BoardServer(Store& store, ServerConfig config, std::function<void()> onSubmitted);
    // Sets the routes, the limits and the error answers on `server`; false when the site cannot be served.
    bool Install(httplib::Server& server);

private:
    std::string ClientAddress(const httplib::Request& req) const;
    void Submit(const httplib::Request& req, httplib::Response& res);
    void ShowEntry(const httplib::Request& req, httplib::Response& res);
    void ShowDemo(const httplib::Request& req, httplib::Response& res);
    void ShowScores(const httplib::Request& req, httplib::Response& res);
    void ShowPage(const httplib::Request& req, httplib::Response& res);

    Store& store_;
    ServerConfig config_;
    std::function<void()> onSubmitted_;
    RateLimiter limiter_;
};

}  // namespace board
