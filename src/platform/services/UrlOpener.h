// Opening a link in the system browser or store (a new tab on the web).
#pragma once

#include <string>
#include <string_view>

#include "base/Callback.h"

class UrlOpener {
  public:
    // Opens only http and https addresses; anything else is refused with an error line and
    // reaches neither the backend nor the listeners.
    static void Open(const std::string& url);
    // An absolute http:// or https:// address with a host and no blanks or control characters.
    static bool IsWebLink(std::string_view url);
    // The backend opens the link; listeners (tests, the scenario runner) hear every request.
    static void SetBackend(Callback<void(const std::string&)> open);
    static int AddListener(Callback<void(const std::string&)> listener);
    static void RemoveListener(int handle);
};
