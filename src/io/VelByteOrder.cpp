/*
 * Moves arrays of 16-bit and 32-bit values between files and memory in a requested byte order.
 * Every public function goes through one read template or one write template. Each template checks
 * its arguments, compares the requested order with the host's, and reverses each value's bytes
 * through an unsigned integer of the same size when the two differ. Reads convert in place after
 * fread; writes convert into a temporary copy before fwrite.
 */
#include "io/VelByteOrder.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// True when data in this order must be byte-reversed on this host.
bool needsSwap(int32_t order)
{
    // Any order code other than the host's counts as needing a swap. The array functions reject
    // invalid codes before they reach this check.
    VelByteOrder host = std::endian::native == std::endian::big ? VelByteOrderBig : VelByteOrderLittle;
    return order != host;
}

uint16_t swapBytes(uint16_t v) { return __builtin_bswap16(v); }
uint32_t swapBytes(uint32_t v) { return __builtin_bswap32(v); }

// Swaps any 2- or 4-byte value through its unsigned twin, so floats keep
// their bit patterns.
template <typename T>
T swapValue(T value)
{
    using Bits = std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>;
    // Only 2-byte and 4-byte types compile. A wider type such as double would pick uint32_t and
    // fail this check.
    static_assert(sizeof(T) == sizeof(Bits));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Only the bits are reversed, with no numeric conversion; for example, 0x1234 becomes 0x3412.
    // A float therefore keeps its exact bit pattern.
    bits = swapBytes(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

bool validArguments(const void* array, int32_t count, FILE* file, int32_t order)
{
    return array && file && count >= 1 && (order == VelByteOrderBig || order == VelByteOrderLittle);
}

template <typename T>
int32_t readArray(T* array, int32_t count, FILE* file, int32_t order)
{
    if (!validArguments(array, count, file, order))
        return -1;
    size_t got = fread(array, sizeof(T), static_cast<size_t>(count), file);
    // A short read skips conversion and returns the smaller count, leaving the partial data in
    // file order.
    if (got == static_cast<size_t>(count) && needsSwap(order)) {
        for (int32_t i = 0; i < count; ++i)
            array[i] = swapValue(array[i]);
    }
    return static_cast<int32_t>(got);
}

template <typename T>
int32_t writeArray(const T* array, int32_t count, FILE* file, int32_t order)
{
    if (!validArguments(array, count, file, order))
        return -1;
    // One temporary copy of count elements is made per call, so the caller's const array is never
    // modified.
    std::unique_ptr<T[]> copy(new (std::nothrow) T[static_cast<size_t>(count)]);
    if (!copy)
        return -2;
    bool swap = needsSwap(order);
    for (int32_t i = 0; i < count; ++i)
        copy[i] = swap ? swapValue(array[i]) : array[i];
    // fwrite's count is returned as it is, so a short write shows up as a number below count
    // rather than as an error code.
    return static_cast<int32_t>(fwrite(copy.get(), sizeof(T), static_cast<size_t>(count), file));
}

}  // namespace

int32_t readInt16Array(int16_t* array, int32_t count, FILE* file, int32_t order)
{
    return readArray(array, count, file, order);
}

int32_t readUInt16Array(uint16_t* array, int32_t count, FILE* file, int32_t order)
{
    return readArray(array, count, file, order);
}

int32_t readInt32Array(int32_t* array, int32_t count, FILE* file, int32_t order)
{
    return readArray(array, count, file, order);
}

int32_t readUInt32Array(uint32_t* array, int32_t count, FILE* file, int32_t order)
{
    return readArray(array, count, file, order);
}

int32_t readFloatArray(float* array, int32_t count, FILE* file, int32_t order)
{
    return readArray(array, count, file, order);
}

int32_t writeInt16Array(const int16_t* array, int32_t count, FILE* file, int32_t order)
{
    return writeArray(array, count, file, order);
}

int32_t writeUInt16Array(const uint16_t* array, int32_t count, FILE* file, int32_t order)
{
    return writeArray(array, count, file, order);
}

int32_t writeInt32Array(const int32_t* array, int32_t count, FILE* file, int32_t order)
{
    return writeArray(array, count, file, order);
}

int32_t writeUInt32Array(const uint32_t* array, int32_t count, FILE* file, int32_t order)
{
    return writeArray(array, count, file, order);
}

int32_t writeFloatArray(const float* array, int32_t count, FILE* file, int32_t order)
{
    return writeArray(array, count, file, order);
}

float floatFromBigEndian(float value)
{
    // This returns the value unchanged on a big-endian host and with its bytes reversed on a
    // little-endian host.
    return needsSwap(VelByteOrderBig) ? swapValue(value) : value;
}

float floatFromLittleEndian(float value)
{
    return needsSwap(VelByteOrderLittle) ? swapValue(value) : value;
}

uint16_t uint16FromOrder(uint16_t value, int32_t order)
{
    // A byte swap undoes itself, so the same call converts from the given order to the host's and
    // back again.
    return needsSwap(order) ? swapValue(value) : value;
}
