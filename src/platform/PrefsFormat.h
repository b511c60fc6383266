// The preference file's text: a JSON object {"version":1,"ints":{...},"texts":{...}}.
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"
#include "platform/PrefsBackend.h"

class PrefsFormat {
  public:
    static constexpr int kVersion = 1;

    static std::string Encode(const PrefsData& data);

    // The store the text holds, or what is wrong with it, for the log (not JSON, another shape,
    // a version we do not know, "ints.Coin: integer out of range").
    static Result<PrefsData> Decode(std::string_view text);
};
