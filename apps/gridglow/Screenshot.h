// Saving a frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGBA pixels, top row first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
