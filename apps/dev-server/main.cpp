// gridglow-dev-server: serves the web build on the loopback address for play and browser tests.
// usage: gridglow-dev-server [--root DIR] [--port N]   (port 0: any free port)
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "SiteFiles.h"

namespace {
constexpr const char* kHost = "127.0.0.1"; // never reachable from another machine

httplib::Server* running = nullptr;

void Stop(int) {
    if (running) running->stop();
}

int Usage() {
    std::fprintf(stderr, "usage: gridglow-dev-server [--root DIR] [--port N]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string root = "build/web";
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else return Usage();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(root) / "index.html", ec)) {
        std::fprintf(stderr, "gridglow-dev-server: %s/index.html is missing; build the web preset first\n",
                     root.c_str());
        return 1;
    }

    httplib::Server server;
    server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        auto file = ResolveSitePath(root, req.path);
        std::ifstream in;
        if (file) in.open(*file, std::ios::binary);
        if (!file || !in) {
            res.status = 404;
            res.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Always revalidate: a rebuilt site shows at the next reload (offline copies are the
        // service worker's business).
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(std::move(body), MimeTypeFor(*file).c_str());
    });

    int bound = port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "gridglow-dev-server: cannot listen on %s:%d\n", kHost, port);
        return 1;
    }
    running = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::printf("Gridglow: serving %s at http://%s:%d/\n", root.c_str(), kHost, bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
