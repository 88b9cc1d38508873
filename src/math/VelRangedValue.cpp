/*
 * Defines the random draw for ranged values and instantiates it for float, int32_t and int8_t,
 * which the header declares extern.
 */
#include "math/VelRangedValue.h"

#include "math/VelRandomizer.h"

template <typename T>
T VelRangedValue1<T>::randomize()
{
    VelRandomizer* random = VelRandomizer::shared();
    if (!random)
        return value_;
    // Integer types narrow the int32 draw back to T.
    if constexpr (std::is_floating_point_v<T>)
        value_ = random->nextFloatBetween(range_.min(), range_.max());
    else
        value_ = T(random->nextIntBetween(range_.min(), range_.max()));
    return value_;
}

template class VelRangedValue1<float>;
template class VelRangedValue1<int32_t>;
template class VelRangedValue1<int8_t>;
