// The report-server program against real HTTP requests on loopback: what it stores, what it
// refuses, and each way it can be told to misbehave.
#include "RunningServer.h"
#include "support/ServerSocket.h"

namespace {
// Six fields in all. Their order matters: access_type is the sixth, and the first test looks for
// it at form[5].
const char* kForm = "cc=KR&platform=ios&package_name=com.gridglow.game"
                    "&cuid=0123456789abcdef0123456789abcdef&idfv=v&access_type=access";

// Each call makes a client of its own, so no kept-alive connection carries over from one post to
// the next. The -1 cannot be mistaken for an HTTP status, but a read timeout gives it too.
int PostForm(const RunningServer& s, const std::string& body) {
    auto res = s.Client().Post("/client/access", body, "application/x-www-form-urlencoded");
    return res ? res->status : -1; // -1: no answer (connection dropped)
}

TEST(ReportServer, StoresGoodReportsAndEventsAndRefusesBadOnes) {
    RunningServer s({});
    ASSERT_GT(s.port, 0);
    EXPECT_EQ(PostForm(s, kForm), 200);
    EXPECT_EQ(PostForm(s, "cc=KR&platform=ios"), 400);
    // The body is a list of one event, while the stored line holds that event as a plain object
    // under "event", so the check below reads its params without an index.
    auto ev = s.Client().Post(
        "/events", R"([{"name":"clear","value":1.0,"params":{"retention":2,"stage":7}}])",
        "application/json");
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->status, 200);
    auto bad = s.Client().Post("/events", "[{]", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);

    auto stored = s.Stored();
    // An ASSERT, since the lines below index both entries. Two of the four posts were good, and
    // they are stored in the order they were sent.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["path"], "/client/access");
    // Form fields are stored as a list of name and value pairs, not as an object, which keeps
    // their order.
    EXPECT_EQ(stored[0]["form"][5], nlohmann::json::array({"access_type", "access"}));
    EXPECT_EQ(stored[1]["path"], "/events");
    EXPECT_EQ(stored[1]["event"]["params"]["stage"], 7);
}

TEST(ReportServer, AnswersWholeWhateverRangeIsAsked) {
    RunningServer s({});
    ASSERT_GT(s.port, 0);
    // The good answer "ok\n" is 3 bytes long, so these ranges run past its end, start past its
    // end, lie inside it, and ask for its last byte.
    for (const char* range : {"bytes=0-200000", "bytes=6000-", "bytes=1-2", "bytes=-1"}) {
        SCOPED_TRACE(range);
        auto ok = s.Client().Post("/client/access", {{"Range", range}}, kForm,
                                  "application/x-www-form-urlencoded");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->status, 200);
        EXPECT_EQ(ok->body, "ok\n");
        EXPECT_FALSE(ok->has_header("Content-Range"));
        auto bad = s.Client().Post("/events", {{"Range", range}}, "[{]", "application/json");
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->status, 400);
        EXPECT_FALSE(bad->has_header("Content-Range"));
        // The length announced must be that of the body that arrived, not of a slice of it.
        EXPECT_EQ(bad->get_header_value("Content-Length"), std::to_string(bad->body.size()));
    }
}

TEST(ReportServer, FailsTheFirstRequestsAsToldThenStores) {
    RunningServer s({"--fail-first", "2", "--status", "503"});
    EXPECT_EQ(PostForm(s, kForm), 503);
    EXPECT_EQ(PostForm(s, kForm), 503);
    // Checked before the first success, so a line written for a refused request cannot hide behind
    // the good one.
    EXPECT_TRUE(s.Stored().empty());
    EXPECT_EQ(PostForm(s, kForm), 200);
    EXPECT_EQ(s.Stored().size(), 1u);
}

TEST(ReportServer, EveryRequestFailsWithAStatusAlone) {
    // With no --fail-first there is no count to run out.
    RunningServer s({"--status", "429"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PostForm(s, kForm), 429);
    EXPECT_TRUE(s.Stored().empty());
}

TEST(ReportServer, DropsConnectionsWithoutAnAnswer) {
    RunningServer s({"--close", "--fail-first", "1"});
    // The drop shows as -1 because httplib gives back an empty result when no response arrives.
    EXPECT_EQ(PostForm(s, kForm), -1);
    EXPECT_EQ(PostForm(s, kForm), 200);
    EXPECT_EQ(s.Stored().size(), 1u);
}

TEST(ReportServer, AnswersLoopbackPagesCrossOriginAndNoOneElse) {
    RunningServer s({});
    auto c = s.Client();
    // This is the preflight a browser sends before a cross-origin JSON post. It asks in lower
    // case, but the search below is case-sensitive and wants "Content-Type" in the answer.
    auto pre = c.Options("/events", {{"Origin", "http://127.0.0.1:8080"},
                                     {"Access-Control-Request-Method", "POST"},
                                     {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
              std::string::npos);
    auto post = c.Post("/client/access", {{"Origin", "http://localhost:9000"}}, kForm,
                       "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), "http://localhost:9000");

    // A browser needs the allow header to go on, so the refusal must leave it out as well as
    // answer 403.
    auto foreign = c.Options("/events", {{"Origin", "https://example.com"}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
}

TEST(ReportServer, DelaysAnswersWhenTold) {
    RunningServer s({"--delay-ms", "300"});
    auto c = s.Client();
    // The arguments are seconds and microseconds, so this is 100 ms against a delay of 300 ms.
    c.set_read_timeout(0, 100 * 1000); // gives up before the answer comes
    EXPECT_FALSE(c.Post("/client/access", kForm, "application/x-www-form-urlencoded"));
    EXPECT_EQ(PostForm(s, kForm), 200); // a patient client gets it
}
} // namespace

// Answers go out without waiting for the client's acknowledgement of the last one (Nagle's
// algorithm off), on the very socket the server accepted.
TEST(ReportServer, AnswersWithNagleOff) {
    RunningServer s({});
    ASSERT_GT(s.port, 0);
    int c = server_socket::ConnectAndAsk(
        s.port, "OPTIONS /events HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: http://127.0.0.1\r\n\r\n");
    ASSERT_GE(c, 0);
    // Read while the connection is still open, and kept in a variable so that the socket is closed
    // before a skip can leave the test.
    auto noDelay = server_socket::PeerNoDelay(s.Pid(), c);
    ::close(c);
    // An empty result means the option could not be read, which is different from reading it as
    // off.
    if (!noDelay) GTEST_SKIP() << "this machine lets no test borrow a server's socket";
    EXPECT_TRUE(*noDelay);
}
