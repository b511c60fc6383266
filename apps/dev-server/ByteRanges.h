// The byte ranges of a Range request held to the body being sent: the server library takes the
// ranges as asked, so a range past the end would read memory beyond the body.
#pragma once

#include <cstddef>
#include <optional>
#include <sys/types.h>
#include <utility>
#include <vector>

// One asked range as the request parser gives it: (first, last) inclusive, first -1 for a
// suffix of `last` bytes, last -1 for "to the end".
using AskedRange = std::pair<ssize_t, ssize_t>;

// The satisfiable ranges, each cut to a body of `size` bytes and given as (first, last)
// inclusive; ranges that start past the end (or ask for nothing) are dropped. None when no
// range is left: the answer is 416.
std::optional<std::vector<AskedRange>> ClampRanges(const std::vector<AskedRange>& asked,
                                                   size_t size);
