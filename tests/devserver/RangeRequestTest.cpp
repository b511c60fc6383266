// Range requests against the dev server itself on a loopback port: every range is held to the
// file, and a range wholly past it is answered 416.
#include <gtest/gtest.h>

#include "support/ServerSocket.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The server program on a free port, stopped when the test ends.
class DevServer {
  public:
    explicit DevServer(const fs::path& root) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const std::string bin =
                std::string(GRIDGLOW_TEST_BIN_DIR) + "/dev-server/gridglow-dev-server";
            execl(bin.c_str(), bin.c_str(), "--root", root.c_str(), "--port", "0", nullptr);
            _exit(127);
        }
        close(out[1]);
        // "Gridglow: serving ROOT at http://127.0.0.1:PORT/"
        std::string line;
        char ch;
        while (read(out[0], &ch, 1) == 1 && ch != '\n')
            line += ch;
        close(out[0]);
        auto colon = line.rfind(':');
        if (colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
    }
    ~DevServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // One request; the whole answer, head and body.
    std::string Get(const std::string& path, const std::string& headers) const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string req = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                                    "Connection: close\r\n\r\n";
            (void)!write(s, req.data(), req.size());
            char buf[4096];
            ssize_t n;
            while ((n = read(s, buf, sizeof buf)) > 0)
                answer.append(buf, static_cast<size_t>(n));
        }
        close(s);
        return answer;
    }
    pid_t Pid() const { return pid; }

    int port = 0;

  private:
    pid_t pid = -1;
};

std::string HeaderOf(const std::string& answer, const std::string& name) {
    auto at = answer.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    at += name.size() + 4;
    return answer.substr(at, answer.find("\r\n", at) - at);
}

TEST(DevServerRanges, AreHeldToTheFileAndThosePastItAnswer416) {
    const fs::path root =
        fs::temp_directory_path() / ("gridglow-ranges-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "index.html") << "<p>hi</p>";
    std::ofstream(root / "seven.bin") << "abcdefg";
    DevServer server(root);
    ASSERT_GT(server.port, 0) << "the server did not start";

    struct Case {
        const char* range;
        int status;
        const char* contentRange;
        const char* body;
    };
    const Case cases[] = {
        {"bytes=2-4", 206, "bytes 2-4/7", "cde"},
        {"bytes=0-200000", 206, "bytes 0-6/7", "abcdefg"}, // cut to the file
        {"bytes=5-", 206, "bytes 5-6/7", "fg"},
        {"bytes=-3", 206, "bytes 4-6/7", "efg"},
        {"bytes=-100", 206, "bytes 0-6/7", "abcdefg"},
        {"bytes=1-1,9-10", 206, "bytes 1-1/7", "b"}, // the range past the end is dropped
        {"bytes=6000-", 416, "bytes */7", ""},
        {"bytes=7-8", 416, "bytes */7", ""},
        {"bytes=-0", 416, "bytes */7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const std::string answer =
            server.Get("/seven.bin", std::string("Range: ") + c.range + "\r\n");
        ASSERT_GE(answer.size(), 12u);
        EXPECT_EQ(std::atoi(answer.c_str() + 9), c.status);
        EXPECT_EQ(HeaderOf(answer, "Content-Range"), c.contentRange);
        const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
        EXPECT_EQ(body, c.body);
        EXPECT_EQ(HeaderOf(answer, "Content-Length"), std::to_string(body.size()));
    }
    // Without a range the whole file is sent, as before.
    const std::string whole = server.Get("/seven.bin", "");
    EXPECT_EQ(whole.substr(whole.find("\r\n\r\n") + 4), "abcdefg");
    fs::remove_all(root);
}

// Each answer goes out at once, not after the browser's delayed acknowledgement of the last one
// on a reused connection: Nagle's algorithm is off on the very socket the server accepted.
TEST(DevServerRanges, AnswersWithNagleOff) {
    const fs::path root =
        fs::temp_directory_path() / ("gridglow-nodelay-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "index.html") << "<p>hi</p>";
    DevServer server(root);
    ASSERT_GT(server.port, 0) << "the server did not start";
    int c = server_socket::ConnectAndAsk(server.port,
                                         "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_GE(c, 0);
    auto noDelay = server_socket::PeerNoDelay(server.Pid(), c);
    close(c);
    fs::remove_all(root);
    if (!noDelay) GTEST_SKIP() << "this machine lets no test borrow a server's socket";
    EXPECT_TRUE(*noDelay);
}

} // namespace
