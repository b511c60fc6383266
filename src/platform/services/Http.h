// The HTTP client the game's services post through. Requests never block: a backend moves its
// transfers on in Poll(), which the frame loop calls, and completions run there, on the main
// thread.
#pragma once

#include "base/Callback.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpResult {
    bool networkError = false; // no answer: refused, dropped, timed out, bad address
    bool httpError = false;    // an answer with a status of 400 or more
    long responseCode = 0;     // 0 when there was no answer
    std::string error;         // what went wrong, for the log; empty on success
};

class HttpClient {
  public:
    using Done = Callback<void(const HttpResult&)>;
    virtual ~HttpClient() = default;
    // Starts a POST of body to url; done runs from a later Poll().
    virtual void Post(const std::string& url, std::string body, const std::string& contentType,
                      Done done) = 0;
    // Moves every transfer on without waiting and runs the completions of those that ended.
    virtual void Poll() = 0;
    // Transfers started and not yet completed.
    virtual int Pending() const = 0;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded, fields in their order: letters, digits and "*-._" kept,
// space as '+', every other byte of the UTF-8 text as %XX.
std::string UrlEncodeForm(const FormFields& fields);

// Decodes such a body, keeping the fields in their order. Refuses a bad percent escape, a
// field without '=' or text that is not UTF-8.
Result<FormFields> ParseUrlEncoded(std::string_view body);
