// board_load PORT DEMO N CLIENTS: N submissions of DEMO (each made a demo of
// its own by a comment line) from CLIENTS concurrent clients, each on its own
// connection, to the board on 127.0.0.1:PORT; then waits until every entry is
// replayed. Prints the submissions accepted a second, the entries replayed a
// second (from the first submission to the last outcome), and p50/p99/max of
// the time to the 202 answer. A measurement: it asserts nothing.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: board_load PORT DEMO N CLIENTS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]), total = std::atoi(argv[3]), clients = std::atoi(argv[4]);
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string demo = text.str();
    if (!in || demo.find('\n') == std::string::npos || port <= 0 || total <= 0 || clients <= 0) {
        std::fprintf(stderr, "board_load: bad arguments or no demo in %s\n", argv[2]);
        return 2;
    }
    // A run's own mark in every copy, so that a second run on the same database sends new demos.
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());

    std::atomic<int> next{0}, failed{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::vector<long long> ids;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(30);
            for (int i = next++; i < total; i = next++) {
                std::string copy = demo;
                copy.insert(copy.find('\n') + 1, "# load " + run + " " + std::to_string(i) + "\n");
                const httplib::MultipartFormDataItems form = {{"name", "load" + std::to_string(i), "", ""},
                                                              {"demo", copy, "run.demo", "text/plain"}};
                const Clock::time_point t0 = Clock::now();
                const auto res = client.Post("/api/demos", form);
                const double ms = Ms(Clock::now() - t0);
                if (!res || res->status != 202) {
                    ++failed;
                    continue;
                }
                const auto body = nlohmann::json::parse(res->body, nullptr, false);
                std::lock_guard lock(mutex);
                latencies.push_back(ms);
                if (body.is_object() && body.contains("id")) ids.push_back(body["id"].get<long long>());
            }
        });
    }
    for (auto& t : threads) t.join();
    const double acceptSeconds = Ms(Clock::now() - start) / 1000;

    // Every entry's outcome, looked at in turn (at most ten minutes).
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    std::size_t done = 0, verified = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
    for (const long long id : ids) {
        while (Clock::now() < deadline) {
            const auto res = client.Get("/api/entries/" + std::to_string(id));
            const auto body = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
            if (body.is_object() && body.value("status", "pending") != "pending") {
                ++done;
                verified += body["status"] == "verified" || body["status"] == "marked";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    const double allSeconds = Ms(Clock::now() - start) / 1000;
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
    };
    std::printf("submissions: %d from %d clients; accepted %zu, failed %d\n", total, clients, latencies.size(),
                failed.load());
    std::printf("accepted/s: %.0f (%.2f s)\n", static_cast<double>(latencies.size()) / acceptSeconds, acceptSeconds);
    std::printf("replayed/s: %.1f (%zu of %zu replayed, %zu verified, %.2f s from the first submission)\n",
                static_cast<double>(done) / allSeconds, done, ids.size(), verified, allSeconds);
    std::printf("202 answer: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", at(0.5), at(0.99),
                latencies.empty() ? 0.0 : latencies.back());
    return 0;
}
