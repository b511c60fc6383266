// The native HTTP client against the real report-server: outcomes by kind, the form encoding
// as a server decodes it, and that starting a post never waits for the answer.
#include <chrono>
#include <thread>

#include "RunningServer.h"
#include "platform/app/native/CurlHttpClient.h"

namespace {
// Polls as the frame loop would, about once a frame, until nothing is pending.
void PollUntilDone(HttpClient& client) {
    // The limit is ten real seconds, on a clock that adjustments to the system time do not move. A
    // post that never ends thus shows up in the caller's checks instead of hanging the test.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.Pending() > 0 && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// The idfv value mixes a space, a slash, a two-byte letter and the form's own separators. Left
// unescaped, its & and = would split it into further fields.
const FormFields kReport = {{"cc", "KR"},
                            {"platform", "unknown"},
                            {"package_name", "com.gridglow.game"},
                            {"cuid", "0123456789abcdef0123456789abcdef"},
                            {"idfv", "device 1/é&=+"},
                            {"access_type", "install"}};

TEST(CurlHttpClient, PostsAFormThatTheServerDecodesFieldForField) {
    RunningServer server({});
    CurlHttpClient client;
    HttpResult got;
    // Counted as well as stored, so that a completion called twice is noticed.
    int calls = 0;
    client.Post(server.Url("/client/access"), UrlEncodeForm(kReport),
                "application/x-www-form-urlencoded", [&](const HttpResult& r) {
                    got = r;
                    ++calls;
                });
    PollUntilDone(client);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.networkError);
    EXPECT_FALSE(got.httpError);
    EXPECT_EQ(got.responseCode, 200);
    auto stored = server.Stored();
    ASSERT_EQ(stored.size(), 1u);
    // Equal sizes are required before the loop indexes both lists; the loop then compares names
    // and values place by place.
    ASSERT_EQ(stored[0]["form"].size(), kReport.size());
    for (size_t i = 0; i < kReport.size(); ++i) {
        EXPECT_EQ(stored[0]["form"][i][0], kReport[i].first);
        EXPECT_EQ(stored[0]["form"][i][1], kReport[i].second);
    }
}

// Four outcomes side by side: an answer with an error status, a connection closed without an
// answer, a port nobody listens on, and a good answer after 1.5 s.
TEST(CurlHttpClient, TellsHttpErrorsFromNetworkErrors) {
    RunningServer failing({"--status", "503"});
    RunningServer dropping({"--close"});
    RunningServer slow({"--delay-ms", "1500"});
    CurlHttpClient client;
    // Sized up front, as each completion writes to its own slot whatever the order in which the
    // posts finish.
    std::vector<HttpResult> results(4);
    // The index is captured by value because it is gone when this helper returns, long before the
    // completion runs.
    auto post = [&](const std::string& url, int i) {
        client.Post(url, UrlEncodeForm(kReport), "application/x-www-form-urlencoded",
                    [&results, i](const HttpResult& r) { results[i] = r; });
    };
    post(failing.Url("/client/access"), 0);
    post(dropping.Url("/client/access"), 1);
    post("http://127.0.0.1:1/client/access", 2); // nothing listens on port 1
    post(slow.Url("/client/access"), 3);
    client.Poll();
    // The posts and a poll came back while the slow server still holds its answer.
    EXPECT_GT(client.Pending(), 0);
    EXPECT_EQ(results[3].responseCode, 0);
    PollUntilDone(client);

    EXPECT_TRUE(results[0].httpError);
    EXPECT_FALSE(results[0].networkError);
    EXPECT_EQ(results[0].responseCode, 503);
    // Without an HTTP answer there is no status, so the code stays 0 and the error text has to say
    // what happened.
    for (int i : {1, 2}) {
        EXPECT_TRUE(results[i].networkError) << i;
        EXPECT_EQ(results[i].responseCode, 0) << i;
        EXPECT_FALSE(results[i].error.empty()) << i;
    }
    EXPECT_FALSE(results[3].networkError);
    EXPECT_EQ(results[3].responseCode, 200);
}

// The refusal arrives through the completion like any other failure. The scheme matters because
// libcurl can also read local files.
TEST(CurlHttpClient, RefusesAddressesThatAreNotTheWeb) {
    CurlHttpClient client;
    HttpResult got;
    client.Post("file:///etc/passwd", "", "text/plain", [&](const HttpResult& r) { got = r; });
    PollUntilDone(client);
    EXPECT_TRUE(got.networkError);
}

// The first answer is 500, so the completion posts again; the second is 200 and ends the chain.
// The new post must already count as pending when the completion returns, or the polling loop
// would stop after one code.
TEST(CurlHttpClient, CompletionMayStartTheNextPost) {
    RunningServer server({"--fail-first", "1"});
    CurlHttpClient client;
    std::vector<long> codes;
    // Held in a named variable so that the lambda can pass itself on; it is captured by reference
    // and has to outlive both posts.
    std::function<void(const HttpResult&)> done = [&](const HttpResult& r) {
        codes.push_back(r.responseCode);
        if (r.httpError)
            client.Post(server.Url("/client/access"), UrlEncodeForm(kReport),
                        "application/x-www-form-urlencoded", done);
    };
    client.Post(server.Url("/client/access"), UrlEncodeForm(kReport),
                "application/x-www-form-urlencoded", done);
    PollUntilDone(client);
    EXPECT_EQ(codes, (std::vector<long>{500, 200}));
}
} // namespace

TEST(UrlEncodeForm, KeepsOnlyUnreservedBytes) {
    // A space becomes a plus, while * - . _ stay as they are and ~ turns into %7E. The letter é is
    // two bytes in UTF-8 and so gives two escapes, %C3%A9.
    EXPECT_EQ(UrlEncodeForm({{"a b", "x*y-z._~"}, {"k", "é&=+/%"}}),
              "a+b=x*y-z._%7E&k=%C3%A9%26%3D%2B%2F%25");
    // An empty form is an empty body, with no stray separator.
    EXPECT_EQ(UrlEncodeForm({}), "");
}
