// The preference file's text: a JSON object {"version":1,"ints":{...},"texts":{...}}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PrefsBackend.h"

class PrefsFormat {
  public:
    static constexpr int kVersion = 1;

    static std::string Encode(const PrefsData& data);

    // The store the text holds, or nothing when it is not one (not JSON, another shape, a
    // version we do not know); then *reason says what is wrong, for the log.
    static std::optional<PrefsData> Decode(std::string_view text, std::string* reason = nullptr);
};
