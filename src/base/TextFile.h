// Reading a whole file as text (stage lists, scene settings, layouts, scripts).
#pragma once

#include <string>

// False when the file cannot be opened or read; out is then left empty.
bool ReadTextFile(const std::string& path, std::string& out);
