// A JSON document baked into MessagePack inside the baked envelope (base/BakedFile.h): the
// settings and layouts ship this way on the web, and ParseJson reads it where it would read text.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Result.h"

// The baked form of a JSON text; a text that is not JSON is refused.
Result<std::string> BakeJsonDocument(std::string_view source);
// The document of a baked file; a damaged or foreign file is refused with why.
Result<nlohmann::json> ReadBakedJson(std::string_view bytes);
// A shipped data file in either form: its baked form when it starts as one, else JSON text.
// Only for the game's own data: outside input (requests, preferences) stays with ParseJson.
Result<nlohmann::json> ParseDataJson(std::string_view bytes);
