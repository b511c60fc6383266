// Runs the report-server program on a free loopback port with a fresh store, for the tests of
// the server itself and of the clients that post to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Owns the child process, the read end of its output pipe and the store file. An object must be
// made inside a running test, because the store is named after the current one.
class RunningServer {
  public:
    // A failed start throws nothing from here: port just stays 0, which is why tests assert that
    // it is above 0.
    explicit RunningServer(std::vector<std::string> extra) {
        namespace fs = std::filesystem;
        store = fs::temp_directory_path() /
                ("gridglow-report-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        fs::remove(store);
        // Port 0 lets the system pick a free port. The real number is read back from the server's
        // first line.
        std::vector<std::string> args{GRIDGLOW_TEST_BIN_DIR "/report-server/report-server",
                                      "--port", "0", "--store", store.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            // execv wants a null-terminated array of pointers. They point into args, which stays
            // alive until the program is replaced.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's copy of the write end is closed above; while it stayed open, reads would
        // never reach end of file after the child exits.
        output = ::fdopen(out[0], "r");
        char line[512];
        // Blocks until the server prints its first line or exits.
        if (output && std::fgets(line, sizeof line, output)) {
            std::string text = line;
            auto at = text.find("127.0.0.1:");
            if (at != std::string::npos) port = std::atoi(text.c_str() + at + 10);
        }
    }
    ~RunningServer() {
        Stop();
        if (output) std::fclose(output);
        std::filesystem::remove(store);
    }
    // Stops the server and returns the lines it printed after its first.
    std::vector<std::string> Stop() {
        std::vector<std::string> lines;
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            // Makes a second call harmless, such as the destructor's after a test has called Stop
            // itself.
            pid = -1;
            char line[512];
            // The child has ended by now, so this drains what is left in the pipe and then stops.
            // Lines keep their newline.
            while (output && std::fgets(line, sizeof line, output))
                lines.push_back(line);
        }
        return lines;
    }
    // A store that does not exist yet reads as empty. A line that is not valid JSON throws and
    // fails the test.
    std::vector<nlohmann::json> Stored() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(store);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(5, 0);
        return c;
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    pid_t Pid() const { return pid; }

    int port = 0;

  private:
    pid_t pid = -1;
    std::FILE* output = nullptr;
    std::filesystem::path store;
};
