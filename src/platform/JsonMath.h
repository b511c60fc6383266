// The engine's math values as designers write them in JSON ([x, y], [x, y, z], "#rrggbb"), read
// through the field reader so that a fault names the field's path.
#pragma once

#include "base/JsonReader.h"
#include "platform/Math.h"

#include <optional>

std::optional<Vec2> ReadVec2(JsonField f);   // [x, y]
std::optional<Vec3> ReadVec3(JsonField f);   // [x, y, z]
std::optional<Color> ReadColor(JsonField f); // "#rrggbb" or "#rrggbbaa"

// Optional fields: out is left as it is when the field is absent. False only on a fault.
bool Read(JsonField f, Vec2& out);
bool Read(JsonField f, Vec3& out);
bool Read(JsonField f, Color& out);
