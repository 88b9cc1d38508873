/*
 * Implements the indexed setters and whole-set helpers of the multi-colours. Each indexed setter
 * resolves 255 to the colour itself and any other index through subColor, which grows the array
 * and creates a missing sub-colour, and does nothing when that yields null.
 */
#include "math/VelColorMulti.h"

#include <algorithm>

void VelColorMulti4F::setColorAt(uint8_t index, float r, float g, float b, float a)
{
    VelColor4F* color = index == 255 ? this : subColor(index);
    if (color)
        color->setRGBA(r, g, b, a);
}

void VelColorMulti4F::setAlphaAt(uint8_t index, float alpha)
{
    VelColor4F* color = index == 255 ? this : subColor(index);
    if (color)
        color->setAlpha(alpha);
}

void VelColorMulti4F::setGreyAt(uint8_t index, float grey)
{
    VelColor4F* color = index == 255 ? this : subColor(index);
    if (color)
        color->setGrey(grey);
}

float VelColorMulti4F::maxAbsComponentOfColors() const
{
    float largest = 0.0f;
    // Empty slots are skipped and the own colour is left out.
    for (uint8_t i = 0; i < count_; ++i)
        if (colors_[i])
            largest = std::max(largest, colors_[i]->maxAbsComponent());
    return largest;
}

void VelColorMulti4F::setAlphaAll(float alpha)
{
    setAlpha(alpha);
    for (uint8_t i = 0; i < count_; ++i)
        if (colors_[i])
            colors_[i]->setAlpha(alpha);
}

void VelColorMulti1F::setValueAt(uint8_t index, float value)
{
    VelColor1F* color = index == 255 ? this : subColor(index);
    if (color)
        color->set(value);
}
