// Durable file writes shared by the preference file, the event queue and the device's
// identifier: all of a buffer written, the folder synced after a rename, and atomic replacement.
#pragma once

#include <string>

// Writes every byte (retrying short and interrupted writes); false on an error.
bool WriteAll(int fd, const std::string& bytes);
// A rename or a new file is only durable once the folder holding it is synced.
bool SyncFolder(const std::string& folder, std::string& error);
// Readers see either the old file or the new one, whole: the new bytes are made durable under a
// temp name in the same folder and only then renamed over the old.
bool WriteFileAtomic(const std::string& folder, const std::string& path, const std::string& bytes,
                     std::string& error);
