// libcurl transfers kept in one multi handle; each owns its body, headers and completion.
#include "platform/app/native/CurlHttpClient.h"

#include <curl/curl.h>

#include <list>

namespace {
// Posts requests without blocking the caller. Post fills a Transfer, hands its easy handle to the
// multi handle and returns; each Poll moves the sockets on and then finishes whatever has
// completed. A Transfer stays in the list from Post until Poll has read its outcome, because
// libcurl uses its body, headers and error buffer in place. The completion runs inside Poll, after
// its transfer has left the list.
constexpr long kConnectTimeoutMs = 10'000;
constexpr long kTransferTimeoutMs = 30'000;

// Claims every byte, since libcurl aborts a transfer whose write callback returns less than it was
// given.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpClient::Done done;
};
} // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::list<Transfer> transfers; // stable addresses: curl keeps a pointer to each one
};

CurlHttpClient::CurlHttpClient() : impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Transfers still running are dropped without calling their completion.
    for (auto& t : impl->transfers) {
        curl_multi_remove_handle(impl->multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
    }
    curl_multi_cleanup(impl->multi);
}

void CurlHttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                          Done done) {
    Transfer& t = impl->transfers.emplace_back();
    t.body = std::move(body);
    t.done = std::move(done);
    t.easy = curl_easy_init();
    t.headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https"); // nothing but the web
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and doesn't copy the bytes, hence the body moved into the
    // Transfer first.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.data());
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Discard); // only the outcome matters
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
    // Timeouts then work without signals, which are unsafe in a program with several threads.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    curl_multi_add_handle(impl->multi, t.easy);
}

void CurlHttpClient::Poll() {
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        HttpResult result;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
        // Transport failures and statuses of 400 or more set different flags; a 302, which isn't
        // followed, sets neither.
        if (msg->data.result != CURLE_OK) {
            result.networkError = true;
            // The library's short text: the detailed buffer carries timings, which would make
            // the scenario runner's output differ from run to run.
            result.error = curl_easy_strerror(msg->data.result);
        } else if (result.responseCode >= 400) {
            result.httpError = true;
            result.error = "HTTP status " + std::to_string(result.responseCode);
        }
        // Removing the handle invalidates msg, so its result has been read by now.
        curl_multi_remove_handle(impl->multi, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        // Moved out because the next line destroys the Transfer.
        Done done = std::move(t->done);
        impl->transfers.remove_if([t](const Transfer& x) { return &x == t; });
        if (done) done(result); // may start a new transfer
    }
}

int CurlHttpClient::Pending() const {
    return static_cast<int>(impl->transfers.size());
}
