// The game scene's settings baked at build time, field by field, so that they load with no
// document to build and no field paths to walk. Inside the envelope of base/BakedFile.h; floats
// are their 32-bit patterns, lists and text lead with their length (a varint).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "scenes/SceneSettings.h"

std::string BakeGameSceneSettings(const GameSceneSettings& s, uint32_t sourceChecksum);
// Refuses a damaged file, or one whose payload does not read back to whole settings, with why.
Result<GameSceneSettings> ReadBakedGameSceneSettings(std::string_view bytes);
