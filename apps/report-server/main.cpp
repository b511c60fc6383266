// report-server: the local development endpoint of the daily access report and the event
// collector. Listens on the loopback address only and stores every accepted report as one
// JSON line; it can be told to misbehave so the game's retries can be seen against a real peer.
// usage: report-server [--port N] [--store FILE] [--fail-first N] [--status CODE]
//                      [--delay-ms MS] [--close]
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "ReportForm.h"

namespace {
constexpr const char* kHost = "127.0.0.1"; // never reachable from another machine
constexpr size_t kMaxBody = 1 << 20;

struct Options {
    int port = 8090;
    std::string store = "report-server.jsonl";
    long failFirst = -1; // -1: every request fails when a failure mode is given, else none
    int status = 500;
    // Kept apart from status so that "--status 500" counts as a failure mode although 500 is
    // already the default.
    bool statusGiven = false;
    long delayMs = 0;
    bool close = false;
};

// Drops the connection a request came on, without an answer: the library hands handlers no
// socket, so find ours among the open descriptors by the peer's port.
void DropConnection(const httplib::Request& req) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        // Descriptors that are not connected sockets, such as the store file or the listening
        // socket, fail here and are passed over.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        int port =
            peer.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port)
            : peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port)
                                         : -1;
        // shutdown ends the connection both ways but leaves the descriptor open, as the library
        // still owns it and closes it later. Closing it here could let another thread get the same
        // number in between.
        if (port == req.remote_port) ::shutdown(fd, SHUT_RDWR);
    }
}

// A signal handler takes no context, so it reaches the server through this global, which is null
// until main has bound the port.
httplib::Server* running = nullptr;
void Stop(int) {
    if (running) running->stop();
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Pages served from this machine may call us; any other origin gets no permission.
bool IsLoopbackOrigin(const std::string& origin) {
    static const std::regex loopback(R"(^https?://(127\.0\.0\.1|localhost|\[::1\])(:\d{1,5})?$)");
    return std::regex_match(origin, loopback);
}

// Holds what the handlers share. The library runs them on several threads, so the mutex keeps
// store and console lines whole and the counter is atomic, while the options are only read.
// OpenStore has to succeed before requests are served, as Store writes to the file without asking.
class Endpoint {
  public:
    explicit Endpoint(Options o) : options(std::move(o)) {}

    bool OpenStore() {
        file = std::fopen(options.store.c_str(), "a");
        return file != nullptr;
    }

    // The handlers keep this object's pointer, so it must outlive the serving; main declares the
    // Endpoint before the server, and so it is destroyed after it.
    void Install(httplib::Server& server) {
        // A browser sends this request ahead of a cross-origin POST with a JSON body. It does not
        // go through Handle, so it is neither delayed nor counted towards --fail-first.
        auto preflight = [this](const httplib::Request& req, httplib::Response& res) {
            if (!AllowOrigin(req, res)) {
                res.status = 403;
                return;
            }
            res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
            res.status = 204;
        };
        server.Options("/client/access", preflight);
        server.Options("/events", preflight);
        server.Post("/client/access", [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res, [&](std::string& error) {
                auto form = ParseUrlEncoded(req.body);
                if (!form) {
                    error = form.Error();
                    return false;
                }
                error = CheckAccessForm(*form);
                if (!error.empty()) return false;
                // An array of [name, value] pairs keeps the order the fields came in; a plain json
                // object would sort them by name.
                nlohmann::json fields = nlohmann::json::array();
                for (auto& [name, value] : *form)
                    fields.push_back({name, value});
                Store(nlohmann::ordered_json{
                    {"path", "/client/access"}, {"time", UtcNow()}, {"form", fields}});
                return true;
            });
        });
        server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res, [&](std::string& error) {
                auto batch = CheckEventBatch(req.body);
                if (!batch) {
                    error = batch.Error();
                    return false;
                }
                // The whole batch has passed the check by now, so a batch with one bad event
                // stores nothing. A batch of three gives three lines.
                for (auto& e : nlohmann::json::parse(req.body))
                    Store(nlohmann::ordered_json{
                        {"path", "/events"}, {"time", UtcNow()}, {"event", e}});
                return true;
            });
        });
    }

  private:
    // The common path of both POST routes. accept checks and stores the body, or returns false
    // with the reason, which becomes a 400. It runs only after the failure modes have been ruled
    // out, so a request failed on purpose leaves nothing in the store.
    template <typename Accept>
    void Handle(const httplib::Request& req, httplib::Response& res, Accept accept) {
        // A Range header means nothing for these answers, and the library would cut them by it
        // and claim bytes beyond the body; every answer goes out whole (the request is the
        // server's own, lent to this handler as const).
        const_cast<httplib::Ranges&>(req.ranges).clear();
        long n = ++requests;
        if (options.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
        bool failureMode = options.close || options.statusGiven || options.failFirst >= 0;
        // With --fail-first 2, requests 1 and 2 fail and the third is handled normally. --status
        // 503 alone leaves failFirst at -1, so all of them fail; --fail-first 0 fails none. The
        // count covers both routes together.
        bool fail = failureMode && (options.failFirst < 0 || n <= options.failFirst);
        if (fail && options.close) {
            Say(req.path + " dropped (request " + std::to_string(n) + ")");
            DropConnection(req);
            return;
        }
        // Comes before the told failure too: without the header a browser would hide the status
        // from the page.
        AllowOrigin(req, res);
        if (fail) {
            res.status = options.status;
            Say(req.path + " " + std::to_string(res.status) + " as told (request " +
                std::to_string(n) + ")");
            return;
        }
        std::string error;
        if (!accept(error)) {
            res.status = 400;
            res.set_content(error + "\n", "text/plain; charset=utf-8");
            Say(req.path + " 400 " + error);
            return;
        }
        res.status = 200;
        res.set_content("ok\n", "text/plain; charset=utf-8");
        Say(req.path + " 200 stored");
    }

    bool AllowOrigin(const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Origin")) return true;
        std::string origin = req.get_header_value("Origin");
        if (!IsLoopbackOrigin(origin)) return false;
        res.set_header("Access-Control-Allow-Origin", origin);
        // The allowed origin is echoed back, so the answer differs by origin and a cache must not
        // hand it to another one.
        res.set_header("Vary", "Origin");
        return true;
    }

    void Store(const nlohmann::ordered_json& line) {
        std::lock_guard<std::mutex> lock(mutex);
        // Form values are decoded from the URL encoding and may hold bytes that are not UTF-8. By
        // default dump throws on those; replace writes a substitute character instead.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(file, "%s\n", text.c_str());
        std::fflush(file);
    }

    void Say(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        std::printf("report-server: %s\n", text.c_str());
        std::fflush(stdout);
    }

    Options options;
    std::FILE* file = nullptr;
    std::mutex mutex;
    std::atomic<long> requests{0};
};

int Usage() {
    std::fprintf(stderr, "usage: report-server [--port N] [--store FILE] [--fail-first N] "
                         "[--status CODE] [--delay-ms MS] [--close]\n");
    return 2;
}

// The whole text has to be one number within lo to hi: end == text catches an empty one, *end a
// tail as in "80a", errno an overflow. On failure out keeps its value.
bool ReadNumber(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A ReadNumber that fails has already moved i, but the option's name matches no later branch, so
// it ends in the last else, as does an option lacking its value. A repeated option takes its last
// value.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long v = 0;
        bool more = i + 1 < argc;
        if (a == "--close") {
            o.close = true;
        } else if (a == "--store" && more) {
            o.store = argv[++i];
        } else if (a == "--port" && more && ReadNumber(argv[++i], 0, 65535, v)) {
            o.port = static_cast<int>(v);
        } else if (a == "--fail-first" && more && ReadNumber(argv[++i], 0, 1L << 30, v)) {
            o.failFirst = v;
        } else if (a == "--status" && more && ReadNumber(argv[++i], 100, 599, v)) {
            o.status = static_cast<int>(v);
            o.statusGiven = true;
        } else if (a == "--delay-ms" && more && ReadNumber(argv[++i], 0, 600000, v)) {
            o.delayMs = v;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    Endpoint endpoint(options);
    if (!endpoint.OpenStore()) {
        std::fprintf(stderr, "report-server: cannot open %s for appending\n",
                     options.store.c_str());
        return 1;
    }
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kMaxBody);
    endpoint.Install(server);
    // Binding apart from listening gives the real port before the blocking call: with --port 0 the
    // system picks a free one, and the line printed below names it.
    int bound = options.port == 0 ? server.bind_to_any_port(kHost)
                                  : (server.bind_to_port(kHost, options.port) ? options.port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "report-server: cannot listen on %s:%d\n", kHost, options.port);
        return 1;
    }
    running = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::printf("report-server: listening on http://%s:%d/ storing to %s\n", kHost, bound,
                options.store.c_str());
    // Output to a pipe is buffered in blocks; without the flush a program waiting for this line
    // would not see it while the server runs.
    std::fflush(stdout);
    // Blocks until Stop is called by a signal; after that main returns 0.
    server.listen_after_bind();
    return 0;
}
