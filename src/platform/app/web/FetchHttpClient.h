// The browser's HTTP client: fetch(), whose answers the page collects and Poll() hands back on
// the main thread, so nothing waits and no script calls into the game out of turn.
#pragma once

#include <map>

#include "platform/services/Http.h"

class FetchHttpClient : public HttpClient {
  public:
    void Post(const std::string& url, std::string body, const std::string& contentType,
              Done done) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(pending.size()); }

  private:
    std::map<int, Done> pending;
    int nextId = 1;
};
