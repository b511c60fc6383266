// A JSON document baked into a compact binary tree inside the baked envelope (base/BakedFile.h):
// the layouts and small settings files ship this way on the web. The payload is one value:
//   a tag byte: 0 null, 1 false, 2 true, 3 integer (zig-zag varint), 4 unsigned (varint),
//   5 number (64-bit float), 6 text, 7 list, 8 object
//   text: its length (varint) and its UTF-8 bytes; list: its count, then the values;
//   object: its count, then per member its name (as text) and its value.
// Lists and objects nest at most 200 deep.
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
