// The tags of the templates, written once: the pieces find and recognise each other by them.
#pragma once

#include <string_view>

struct PieceTags {
    static constexpr std::string_view Tile = "Tile";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Key = "Key";
    static constexpr std::string_view Power = "Power";
    static constexpr std::string_view Building = "Building";
    static constexpr std::string_view DirectionChanger = "DirectionChanger";
    static constexpr std::string_view Obstacle = "Obstacle";
};
