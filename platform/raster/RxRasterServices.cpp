/*
 * Supplies raster images to the drawing platform in two ways. The module decodes a stream into a
 * new CZrRasterImage, and the extension it attaches to that class fills an existing image from a
 * size, a QImage or a raw pixel block. Both end in setPicture, which converts to ARGB32. The
 * extension is reachable only between initApp and uninitApp.
 */
#include "platform/raster/RxRasterServices.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdRxRasterServices.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/kernel/CZrExtendedRasterPE.h"
#include "platform/raster/CZrRasterImage.h"

#include <QByteArray>
#include <QImage>

#include <limits>

namespace {

class RasterExtension : public CZrExtendedRasterPE
{
public:
    void Setup(OdGiRasterImage* image, int width, int height, int bitsPerPixel,
               const std::vector<std::uint32_t>& palette) override
    {
        CZrRasterImage* target = CZrRasterImage::cast(image).get();
        // A null image and an image of another class both end here, so the error's source class
        // may be null.
        if (!target)
            throw OdError_NotThatKindOfClass(image ? image->isA() : nullptr, CZrRasterImage::desc());
        // Negative sizes count as 0, which gives a null QImage; otherwise the new pixels are
        // uninitialised until the fill.
        QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        target->setPicture(picture, static_cast<std::uint32_t>(bitsPerPixel));
        target->setPalette(palette);
    }

    void LoadPicture(OdGiRasterImage* image, const QImage& picture) override
    {
        CZrRasterImage* target = CZrRasterImage::cast(image).get();
        if (!target)
            throw OdError_NotThatKindOfClass(image ? image->isA() : nullptr, CZrRasterImage::desc());
        // The depth set earlier, for example by Setup, survives; only the pixels are replaced.
        target->setPicture(picture, target->colorDepth());
    }

    bool SetPixels(OdGiRasterImage* image, const OdBinaryData& pixels, int width, int height, int bitsPerPixel) override
    {
        CZrRasterImage* target = CZrRasterImage::cast(image).get();
        if (!target)
            throw OdError_NotThatKindOfClass(image ? image->isA() : nullptr, CZrRasterImage::desc());
        if (bitsPerPixel != 32 || width <= 0 || height <= 0)
            return false;
        // Multiplied in 64 bits because int would overflow: 30000 by 20000 pixels need
        // 2,400,000,000 bytes, above the int limit of 2,147,483,647, and are refused. A block
        // longer than needed is accepted and its tail ignored.
        const auto needed = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4ull;
        if (needed > pixels.size() || needed > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return false;
        QImage picture(width, height, QImage::Format_ARGB32);
        const std::uint8_t* source = pixels.data();
        for (int row = 0; row < height; ++row) {
            // The block's first row is the picture's bottom row.
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(height - 1 - row));
            // Source bytes run blue, green, red, alpha: 10, 20, 30, 255 become qRgba(30, 20, 10,
            // 255). The pointer runs on across rows, so rows must follow each other without
            // padding.
            for (int x = 0; x < width; ++x, source += 4)
                line[x] = qRgba(source[2], source[1], source[0], source[3]);
        }
        target->setPicture(picture, 32);
        return true;
    }
};

class RasterServicesModule : public OdRxRasterServices
{
public:
    void initApp() override { CZrRasterImage::desc()->addX(CZrExtendedRasterPE::desc(), &m_extension); }
    // The class was given a pointer to a member of this module, so the entry has to go before the
    // module does.
    void uninitApp() override { CZrRasterImage::desc()->delX(CZrExtendedRasterPE::desc()); }

    OdGiRasterImagePtr loadRasterImage(OdStreamBuf* stream) override
    {
        CZrRasterImagePtr image = CZrRasterImage::createObject();
        // No stream yields an empty image, whereas an empty, oversized or undecodable stream
        // yields a null pointer.
        if (!stream)
            return OdGiRasterImagePtr(image.get());
        // Only what lies between the current position and the end is read.
        const std::uint64_t size = stream->length() - stream->tell();
        if (size == 0 || size > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return OdGiRasterImagePtr();
        QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
        stream->getBytes(bytes.data(), static_cast<std::uint32_t>(size));
        QImage picture;
        if (!picture.loadFromData(bytes, "BMP") && !picture.loadFromData(bytes, "PNG"))
            return OdGiRasterImagePtr();
        // The depth is taken from the decoded picture, before setPicture turns it into 32 bits.
        image->setPicture(picture, static_cast<std::uint32_t>(picture.depth()));
        return OdGiRasterImagePtr(image.get());
    }

private:
    OdStaticRxObject<RasterExtension> m_extension;
};

OdRxModulePtr createRasterServicesModule()
{
    return OdRxModulePtr(OdRxObjectImpl<RasterServicesModule>::createObject().get());
}

const OdChar* const kModuleName = u"RxRasterServices";

} // namespace

void RegisterRasterServicesModule()
{
    odrxRegisterBuiltInModule(OdString(kModuleName), &createRasterServicesModule);
}

void UnregisterRasterServicesModule()
{
    odrxUnregisterBuiltInModule(OdString(kModuleName));
}
