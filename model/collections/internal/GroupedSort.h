#pragma once
// The grouped sort behind the item sorts, and a merge sort that stays within its records
// whatever the comparison answers (std::sort may run off the end of its range with a
// comparison that is not a strict weak order, and display-field comparers are not).

#include "model/collections/ISDriverLookups.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace itemsort {

inline constexpr const wchar_t* kVirtualFolderDriver = L"DrvVD";

// Stable bottom-up merge sort of [begin, end); every index stays in range and every
// record is kept, for any less.
template <typename T, typename Less>
void SafeSort(std::vector<T>& records, std::size_t begin, std::size_t end, Less less)
{
    const std::size_t count = end - begin;
    if (count < 2)
        return;
    std::vector<T> merged;
    merged.reserve(count);
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t lo = begin; lo < end; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, end);
            const std::size_t hi = std::min(mid + width, end);
            if (mid >= hi)
                continue;
            merged.clear();
            std::size_t i = lo;
            std::size_t j = mid;
            while (i < mid && j < hi)
                merged.push_back(less(records[j], records[i]) ? std::move(records[j++]) : std::move(records[i++]));
            while (i < mid)
                merged.push_back(std::move(records[i++]));
            while (j < hi)
                merged.push_back(std::move(records[j++]));
            std::move(merged.begin(), merged.end(), records.begin() + static_cast<std::ptrdiff_t>(lo));
        }
    }
}

// Virtual folders first, then containers at the storage level, then the rest; each part
// sorted by less. ItemOf gives a record's item.
template <typename T, typename ItemOf, typename Less>
void GroupedSort(std::vector<T>& records, ItemOf itemOf, Less less)
{
    auto folders = std::partition(records.begin(), records.end(),
                                  [&](const T& r) { return ItemHasDriver(itemOf(r), kVirtualFolderDriver); });
    const auto firstEnd = static_cast<std::size_t>(folders - records.begin());
    SafeSort(records, 0, firstEnd, less);
    if (firstEnd == records.size())
        return;
    auto containers = std::partition(folders, records.end(),
                                     [&](const T& r) { return IsContainerAtLevel(itemOf(r), kISPDLevelStorage); });
    const auto secondEnd = static_cast<std::size_t>(containers - records.begin());
    SafeSort(records, firstEnd, secondEnd, less);
    SafeSort(records, secondEnd, records.size(), less);
}

} // namespace itemsort
