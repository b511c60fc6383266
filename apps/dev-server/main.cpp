// gridglow-dev-server: serves the web build on the loopback address for play and browser tests.
// usage: gridglow-dev-server [--root DIR] [--port N]   (port 0: any free port)
#include <httplib.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ByteRanges.h"
#include "SiteFiles.h"

namespace {
constexpr const char* kHost = "127.0.0.1"; // never reachable from another machine

httplib::Server* running = nullptr;

void Stop(int) {
    if (running) running->stop();
}

// Gzip bodies, made once per file version, as a production server would serve them
// precompressed; the library's own on-the-fly compression would cost more than the transfer.
class GzipCache {
  public:
    const std::string& Get(const std::filesystem::path& file, const std::string& body) {
        std::error_code ec;
        auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
        std::lock_guard<std::mutex> lock(mutex);
        Entry& e = entries[file.string()];
        if (e.stamp != stamp || e.size != body.size() || e.gz.empty()) {
            e.stamp = stamp;
            e.size = body.size();
            e.gz = Compress(body);
        }
        return e.gz;
    }

  private:
    static std::string Compress(const std::string& in) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); // 16: gzip wrapper
        std::string out(deflateBound(&z, in.size()), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
    struct Entry {
        long long stamp = 0;
        size_t size = 0;
        std::string gz;
    };
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};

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
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else
            return Usage();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(root) / "index.html", ec)) {
        std::fprintf(stderr,
                     "gridglow-dev-server: %s/index.html is missing; build the web preset first\n",
                     root.c_str());
        return 1;
    }

    httplib::Server server;
    // Answers go out at once: with Nagle's algorithm a reused connection waits for the
    // browser's delayed acknowledgement before the body of each answer.
    server.set_tcp_nodelay(true);
    GzipCache gzip;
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
        res.set_header("Vary", "Accept-Encoding");
        auto bytes = std::make_shared<const std::string>(std::move(body));
        if (IsCompressible(*file) &&
            req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
            res.set_header("Content-Encoding", "gzip");
            bytes = std::make_shared<const std::string>(gzip.Get(*file, *bytes));
        }
        // The library slices the body by req.ranges as they were asked; they are cut to the
        // body here first (the request is the server's own, lent to this handler as const).
        if (!req.ranges.empty()) {
            auto kept = ClampRanges(req.ranges, bytes->size());
            auto& ranges = const_cast<httplib::Ranges&>(req.ranges);
            if (!kept) {
                ranges.clear();
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(bytes->size()));
                return;
            }
            ranges = std::move(*kept);
        }
        // A body of known length from a provider goes out as it is (set_content would be
        // compressed again by the library).
        res.set_content_provider(bytes->size(), MimeTypeFor(*file).c_str(),
                                 [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                     sink.write(bytes->data() + offset, length);
                                     return true;
                                 });
    });

    int bound =
        port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "gridglow-dev-server: cannot listen on %s:%d\n", kHost, port);
        return 1;
    }
    // Compress the site now, so that no first request waits for it.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().front() == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsCompressible(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code canon;
        gzip.Get(std::filesystem::canonical(it->path(), canon), body); // the key requests use
    }
    running = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::printf("Gridglow: serving %s at http://%s:%d/\n", root.c_str(), kHost, bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
