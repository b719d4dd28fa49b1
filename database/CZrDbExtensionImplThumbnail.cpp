// A small picture of a drawing's current layout, painted through the render
// library's gate and handed over as a raster image.
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrExtendedRasterPE.h"
#include "platform/kernel/CZrRenderBaseGate.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QImage>
#include <QPainter>

#include <limits>

namespace {

constexpr QRgb kThumbnailBackground = 0xFFCDCDCD;
// A thumbnail larger than this many pixels is no thumbnail.
constexpr qint64 kMaximumPixels = 64ll * 1024 * 1024;

// Eye coordinates (the view's field centred on the origin) to pixel columns
// 0..width and rows 0..height, rows growing downwards.
OdGeMatrix3d eyeToPixels(int width, int height, double fieldWidth, double gridHeight)
{
    auto scaling = [](double sx, double sy) {
        OdGeMatrix3d m;
        m(0, 0) = sx;
        m(1, 1) = sy;
        return m;
    };
    return OdGeMatrix3d::translation(OdGeVector3d(0, height, 0)) * scaling(width, -height) *
           OdGeMatrix3d::translation(OdGeVector3d(0.5, 0.5, 0)) * scaling(1.0 / fieldWidth, 1.0 / gridHeight);
}

void paintLayout(OdDbDatabase* db, QImage& picture, std::vector<std::uint32_t>& palette)
{
    QPainter painter(&picture);
    CZrRenderBaseGate* gate = GetZrRenderBaseGate();
    std::unique_ptr<CZrPainterRenderer> renderer = gate ? gate->CreateRenderer(0, &painter) : nullptr;
    if (!renderer)
        return;
    CZrViewDrawInfo view;
    const int width = picture.width();
    const int height = picture.height();
    if (!view.InitializeFromDbViewport(db, width, height, false))
        return;
    const double a = double(width) / double(height);
    double fw = view.FieldWidth();
    const double fh = view.FieldHeight();
    if (fh * a > fw)
        fw = fh * a;
    const double gh = fw > fh * a ? fw / a : fh;
    if (!(fw > 0) || !(gh > 0))
        return;
    view.SetEyeToOutput(eyeToPixels(width, height, fw, gh));
    renderer->SetView(view);
    OdDbBlockTableRecordPtr layout = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    renderer->Draw(layout.get());
    palette = view.Palette();
}

} // namespace

OdGiRasterImagePtr CZrDbExtensionImpl::CreateThumbnail(OdDbDatabase* db, int width, int height)
{
    if (!db || width <= 0 || height <= 0 || qint64(width) * height > kMaximumPixels)
        return OdGiRasterImagePtr();
    CZrSystemServices* services = GetZrSystemServices();
    if (!services)
        return OdGiRasterImagePtr();

    // The stand-in's documents keep no display device of their own, so a
    // drawing open in a document is painted the same way as one that is not.
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(kThumbnailBackground);
    std::vector<std::uint32_t> palette;
    paintLayout(db, picture, palette);

    OdGiRasterImagePtr image = OdGiRasterImage::cast(services->CreateRasterImage().get());
    if (image.isNull())
        return image;
    CZrExtendedRasterPEPtr extension = CZrExtendedRasterPE::cast(image.get());
    if (extension.isNull())
        throw OdError_NotThatKindOfClass(image->isA(), CZrExtendedRasterPE::desc());
    extension->Setup(image.get(), width, height, 8, palette);
    extension->LoadPicture(image.get(), picture);
    return image;
}
