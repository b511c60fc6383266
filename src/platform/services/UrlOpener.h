// Opening a link in the system browser or store (a new tab on the web).
#pragma once

#include <functional>
#include <string>

class UrlOpener {
  public:
    static void Open(const std::string& url);
    // The backend opens the link; listeners (tests, the scenario runner) hear every request.
    static void SetBackend(std::function<void(const std::string&)> open);
    static int AddListener(std::function<void(const std::string&)> listener);
    static void RemoveListener(int handle);
};
