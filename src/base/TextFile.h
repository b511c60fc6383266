// Reading a whole file as text (stage lists, scene settings, layouts, scripts).
#pragma once

#include <string>

// False when the file cannot be opened or read, or is not a regular file (a named pipe, a
// device, a folder); out is then left empty and why, when given, says which.
bool ReadTextFile(const std::string& path, std::string& out, std::string* why = nullptr);
