// An image view that draws vector data (indexed 2-D triangles) scaled from
// the content origin to its image rectangle.
#pragma once

#include "core/VelRef.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelSize.h"
#include "ui/VelUIImage.h"

class VelUIVectorImage : public VelUIImage {
public:
    using VelUIImage::VelUIImage;
    ~VelUIVectorImage() override;

    void layoutSubviews() override;
    bool sizeToFit() override;
    void drawContent(uint8_t state) override;
    uint8_t viewType() const override { return TypeVectorImage; }
    void setVectorData(VelVertexArrayData* data) override;
    VelVertexArrayData* vectorData() const override { return data_.get(); }

    // The largest x and y of the data's vertices; (0, 0) without 2-D float vertices.
    const VelSize2F& naturalSize() const { return naturalSize_; }

private:
    VelSize2F naturalSize_;
    VelRef<VelVertexArrayData> data_;
};
