// The native HTTP client: libcurl's multi interface, moved on by Poll() from the frame loop so
// the main thread never waits on the network.
#pragma once

#include <memory>

#include "platform/services/Http.h"

class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Post(const std::string& url, std::string body, const std::string& contentType,
              Done done) override;
    void Poll() override;
    int Pending() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
