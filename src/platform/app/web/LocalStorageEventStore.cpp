// Event lines in localStorage.
#include "platform/app/web/LocalStorageEventStore.h"

#include "base/JsonReader.h"
#include "base/Log.h"
#include "platform/app/web/WebStorage.h"

// Keeps events as one newline-terminated text in the browser's storage. Load rebuilds the copy in
// memory; Append and Replace build the whole next text from it or from the given lines and pass
// that to Write. Load must run before the first Append, or that append overwrites the events
// stored earlier.
LocalStorageEventStore::LocalStorageEventStore(std::string k) : key(std::move(k)) {}

std::vector<std::string> LocalStorageEventStore::Load() {
    std::vector<std::string> lines;
    int size = gg_storage_size(key.c_str());
    text.clear();
    if (size <= 0) return lines;
    std::string stored(static_cast<size_t>(size), '\0');
    gg_storage_read(key.c_str(), stored.data(), size);
    // The size counts the terminating zero: "a\n" gives 3, and 2 bytes are kept.
    stored.resize(static_cast<size_t>(size - 1));
    size_t start = 0;
    // Text after the last newline is dropped.
    for (size_t nl; (nl = stored.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = stored.substr(start, nl - start);
        if (IsJsonText(line)) {
            // Must precede the move, which gives line away. A damaged line stays in storage until
            // the next successful write.
            text += line + "\n";
            lines.push_back(std::move(line));
        } else {
            Log::Error("Event queue: a damaged stored event is left out");
        }
    }
    return lines;
}

bool LocalStorageEventStore::Write(const std::string& next) {
    if (gg_storage_write(key.c_str(), next.c_str())) {
        // Set only on success, so a refused line is not carried into the next append.
        text = next;
        failing = false;
        return true;
    }
    if (!failing) Log::Error("Event queue: the browser refused to store the events");
    failing = true;
    return false;
}

bool LocalStorageEventStore::Append(const std::string& line) {
    return Write(text + line + "\n");
}

bool LocalStorageEventStore::Replace(const std::vector<std::string>& lines) {
    std::string next;
    for (const auto& l : lines)
        next += l + "\n";
    return Write(next);
}
