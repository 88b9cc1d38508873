/*
 * Sorts arrays in place with float or int32 keys, ascending or descending. The key-value forms
 * permute a parallel values array alongside the keys. Every public function forwards to one bubble
 * sort, which returns -1 for a count below 1, null keys, or missing values when they are required,
 * and 0 otherwise.
 */
#include "util/VelSort.h"

#include <utility>

namespace {

// Bubbles each pass's extreme down from the end, swapping only strictly
// out-of-order neighbours, so equal keys keep their order.
template <typename K>
int32_t bubbleSort(K* keys, uint32_t* values, int32_t count, bool descending, bool needValues)
{
    // A count of 0 is reported as -1, not as an empty success.
    if (count < 1 || !keys || (needValues && !values))
        return -1;
    for (int32_t i = 0; i < count - 1; ++i) {
        // Example, ascending [3, 1, 2]. Pass 0 leaves 1 and 2, then swaps 3 and 1, giving [1, 3,
        // 2]. Pass 1 swaps 3 and 2, giving [1, 2, 3].
        for (int32_t j = count - 1; j > i; --j) {
            const bool outOfOrder = descending ? keys[j - 1] < keys[j] : keys[j] < keys[j - 1];
            if (!outOfOrder)
                continue;
            std::swap(keys[j - 1], keys[j]);
            // Values are swapped only when a pointer was given, so the key-only sorts pass null.
            if (values)
                std::swap(values[j - 1], values[j]);
        }
    }
    return 0;
}

}  // namespace

int32_t sortByKey(float* keys, uint32_t* values, int32_t count)
{
    return bubbleSort(keys, values, count, false, true);
}

int32_t sortByKeyDescending(float* keys, uint32_t* values, int32_t count)
{
    return bubbleSort(keys, values, count, true, true);
}

int32_t sortByKey(int32_t* keys, uint32_t* values, int32_t count)
{
    return bubbleSort(keys, values, count, false, true);
}

int32_t sortByKeyDescending(int32_t* keys, uint32_t* values, int32_t count)
{
    return bubbleSort(keys, values, count, true, true);
}

int32_t sortValues(float* keys, int32_t count)
{
    return bubbleSort(keys, nullptr, count, false, false);
}

int32_t sortValuesDescending(float* keys, int32_t count)
{
    return bubbleSort(keys, nullptr, count, true, false);
}

int32_t sortValues(int32_t* keys, int32_t count)
{
    return bubbleSort(keys, nullptr, count, false, false);
}

int32_t sortValuesDescending(int32_t* keys, int32_t count)
{
    return bubbleSort(keys, nullptr, count, true, false);
}
