// StableSort: sorts a list keeping equal elements in their order, as std::stable_sort does, in
// a fraction of its code per use (the web download pays for each instantiation).
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// Short runs are sorted in place by insertion; longer lists then merge runs of doubling length
// between the list and one buffer of the same size. `less` is a strict weak order; on a tie the
// element that came first stays first.
template <class T, class Less> void StableSort(std::vector<T>& list, Less less) {
    constexpr std::ptrdiff_t kRun = 32;
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    T* first = list.data();
    for (std::ptrdiff_t lo = 0; lo < n; lo += kRun) {
        const std::ptrdiff_t hi = lo + kRun < n ? lo + kRun : n;
        for (std::ptrdiff_t i = lo + 1; i < hi; ++i) {
            T value = std::move(first[i]);
            std::ptrdiff_t j = i;
            for (; j > lo && less(value, first[j - 1]); --j)
                first[j] = std::move(first[j - 1]);
            first[j] = std::move(value);
        }
    }
    if (n <= kRun) return;

    // The sorted runs move to the buffer; the list's own (moved-from) elements take the first
    // merge, and the two sides swap roles each pass.
    std::vector<T> buffer(std::make_move_iterator(list.begin()),
                          std::make_move_iterator(list.end()));
    T* from = buffer.data();
    T* to = list.data();
    for (std::ptrdiff_t width = kRun; width < n; width *= 2) {
        for (std::ptrdiff_t lo = 0; lo < n; lo += 2 * width) {
            const std::ptrdiff_t mid = lo + width < n ? lo + width : n;
            const std::ptrdiff_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            std::ptrdiff_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                to[out++] = std::move(less(from[b], from[a]) ? from[b++] : from[a++]);
            while (a < mid)
                to[out++] = std::move(from[a++]);
            while (b < hi)
                to[out++] = std::move(from[b++]);
        }
        std::swap(from, to);
    }
    if (from == buffer.data()) list.swap(buffer);
}
