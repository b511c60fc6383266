// Range requests held to the body's bounds.
#include "ByteRanges.h"

#include <algorithm>

std::optional<std::vector<AskedRange>> ClampRanges(const std::vector<AskedRange>& asked,
                                                   size_t size) {
    std::vector<AskedRange> kept;
    const auto end = static_cast<ssize_t>(size); // one past the last byte
    for (auto [first, last] : asked) {
        if (first < 0) {
            // A suffix: the last `last` bytes, or the whole body when it is shorter.
            if (last <= 0 || end == 0) continue;
            kept.emplace_back(end - std::min(last, end), end - 1);
            continue;
        }
        if (first >= end) continue;
        if (last >= 0 && last < first) continue;
        kept.emplace_back(first, last < 0 ? end - 1 : std::min(last, end - 1));
    }
    if (kept.empty()) return std::nullopt;
    return kept;
}
