// fetch() for each post; finished answers wait in a queue on the page until the next Poll.
#include "platform/app/web/FetchHttpClient.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, gg_http_post, (int id, const char* url, const char* body, const char* type), {
    var box = Module['ggHttp'] || (Module['ggHttp'] = []);
    var address = UTF8ToString(url), text = UTF8ToString(body), kind = UTF8ToString(type);
    Module['ggAfterFirstFrame'](function() {
        try {
            fetch(address, {
                method: 'POST', body: text, mode: 'cors', credentials: 'omit',
                redirect: 'error', headers: {'Content-Type': kind}
            }).then(function(r) { box.push([id, r.status, ""]); },
                    function(e) { box.push([id, 0, String(e && e.message || e)]); });
        } catch (e) { box.push([id, 0, String(e && e.message || e)]); }
    });
});
// clang-format on

// Takes one finished answer: its id, status (0 without an answer) and error text; 0 when none.
// clang-format off
EM_JS(int, gg_http_take, (int* status, char* error, int errorSize), {
    var box = Module['ggHttp'];
    if (!box || box.length === 0) return 0;
    var a = box.shift();
    HEAP32[status >> 2] = a[1];
    stringToUTF8(a[2], error, errorSize);
    return a[0];
});
// clang-format on

void FetchHttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                           Done done) {
    int id = nextId++;
    pending[id] = std::move(done);
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        // Nothing but the web: the answer is a network error, delivered like any other.
        Done d = std::move(pending[id]);
        pending.erase(id);
        if (d) d({true, false, 0, "not an http or https address: " + url});
        return;
    }
    gg_http_post(id, url.c_str(), body.c_str(), contentType.c_str());
}

void FetchHttpClient::Poll() {
    int status = 0;
    char error[256];
    while (int id = gg_http_take(&status, error, sizeof error)) {
        auto it = pending.find(id);
        if (it == pending.end()) continue;
        Done done = std::move(it->second);
        pending.erase(it);
        HttpResult r;
        r.responseCode = status;
        r.networkError = status == 0;
        r.httpError = status >= 400;
        if (r.networkError) r.error = error[0] ? error : "no answer";
        if (r.httpError) r.error = "HTTP status " + std::to_string(status);
        if (done) done(r);
    }
}
