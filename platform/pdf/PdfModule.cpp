#include "platform/pdf/PdfModule.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxModule.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbPdfPageRenderer.h"
#include "platform/pdf/PdfPageSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QPainter>

#include <map>
#include <memory>

namespace {

// The decorated name start-up asks the dynamic linker for.
constexpr const char16_t* kPdfModuleName = u"PdfModuleVI_3.05_9";
// A page larger than this many pixels is not rendered.
constexpr qint64 kPdfMaximumPixels = 16ll * 1024 * 1024;
constexpr double kPointsPerInch = 72.0;

class QtPdfPageRenderer : public OdDbPdfPageRenderer
{
public:
    bool pageSize(const OdDbPdfDefinition& definition, double& width, double& height) override
    {
        PdfPageSource* document = Document(definition);
        const int page = PageIndex(definition);
        if (!document || page >= document->PageCount())
            return false;
        const QSizeF points = document->PagePointSize(page);
        if (!(points.width() > 0) || !(points.height() > 0))
            return false;
        width = points.width() / kPointsPerInch;
        height = points.height() / kPointsPerInch;
        return true;
    }

    OdGiRasterImagePtr renderPage(const OdDbPdfDefinition& definition, int width, int height, std::uint32_t background,
                                  const OdPdfKeyPE::Parameters& parameters) override
    {
        if (width <= 0 || height <= 0 || qint64(width) * height > kPdfMaximumPixels)
            return OdGiRasterImagePtr();
        PdfPageSource* document = Document(definition);
        const int page = PageIndex(definition);
        if (!document || page >= document->PageCount())
            return OdGiRasterImagePtr();
        const QImage rendered = document->Render(page, QSize(width, height));
        if (rendered.isNull())
            return OdGiRasterImagePtr();
        // The page's paper is not drawn: it shows in the key colour, which the
        // key makes transparent, so only what is printed covers the drawing.
        QImage page24(width, height, QImage::Format_RGB888);
        page24.fill(QColor(254, 254, 254));
        {
            QPainter painter(&page24);
            painter.drawImage(QPoint(0, 0), rendered);
        }
        // Rows of blue, green, red padded to four bytes, bottom row first, in a
        // block that can hold the same pixels at four bytes each.
        const qsizetype row = (3 * qsizetype(width) + 3) & ~qsizetype(3);
        OdBinaryData pixels(std::size_t(std::max(row * height, 4 * qsizetype(width) * height)), 0);
        for (int y = 0; y < height; ++y) {
            const uchar* source = page24.constScanLine(height - 1 - y);
            std::uint8_t* target = pixels.data() + y * row;
            for (int x = 0; x < width; ++x) {
                target[3 * x] = source[3 * x + 2];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x];
            }
        }
        OdRxClass* keyClass = OdPdfKeyPE::desc();
        const OdRxObjectPtr extension = keyClass ? OdDbPdfDefinition::desc()->getX(keyClass) : OdRxObjectPtr();
        auto* key = dynamic_cast<OdPdfKeyPE*>(extension.get());
        if (!key)
            return OdGiRasterImagePtr(); // nothing turns pages into images
        OdGiRasterImagePtr image;
        if (key->ConvertPageBitmap(pixels, width, height, background, image, parameters) != 0)
            return OdGiRasterImagePtr();
        return image;
    }

private:
    // "1" is the first page; a name that is no page number means the first.
    static int PageIndex(const OdDbPdfDefinition& definition)
    {
        bool ok = false;
        const int number = definition.itemName().toQString().trimmed().toInt(&ok);
        return ok && number > 0 ? number - 1 : 0;
    }

    // The definition's file, read once; a relative name is taken from the
    // drawing's folder. Null when it cannot be read.
    PdfPageSource* Document(const OdDbPdfDefinition& definition)
    {
        QString path = definition.sourceFileName().toQString();
        if (path.isEmpty())
            return nullptr;
        if (QFileInfo(path).isRelative())
            if (OdDbDatabase* database = definition.database(); database && !database->getFilename().isEmpty())
                path = QFileInfo(database->getFilename().toQString()).absoluteDir().filePath(path);
        const QString key = QFileInfo(path).absoluteFilePath();
        auto found = m_documents.find(key);
        if (found == m_documents.end()) {
            const PdfPageSourceOpen open = Opener();
            found = m_documents.emplace(key, std::unique_ptr<PdfPageSource>(open ? open(key) : nullptr)).first;
        }
        return found->second.get();
    }

    // The page module's export, the module loaded from the program's own
    // folder (never a search path) the first time; null without it.
    PdfPageSourceOpen Opener()
    {
        if (!m_library) {
            const QString folder = QCoreApplication::applicationDirPath();
            m_library = std::make_unique<QLibrary>(QDir(folder).absoluteFilePath(QLatin1String(kPdfPageModuleFile)));
            if (!folder.isEmpty() && m_library->load())
                m_open = reinterpret_cast<PdfPageSourceOpen>(m_library->resolve(kPdfPageSourceOpenName));
        }
        return m_open;
    }

    // The module stays loaded while the program runs (QLibrary does not
    // unload it when it goes); the pages it made go first.
    std::unique_ptr<QLibrary> m_library;
    PdfPageSourceOpen m_open = nullptr;
    std::map<QString, std::unique_ptr<PdfPageSource>> m_documents;
};

class PdfUnderlayModule : public OdRxModule
{
public:
    void initApp() override
    {
        m_renderer = std::make_unique<QtPdfPageRenderer>();
        odSetPdfPageRenderer(m_renderer.get());
    }
    void uninitApp() override
    {
        if (odPdfPageRenderer() == m_renderer.get())
            odSetPdfPageRenderer(nullptr);
        m_renderer.reset();
    }

private:
    std::unique_ptr<QtPdfPageRenderer> m_renderer;
};

OdRxModulePtr CreatePdfUnderlayModule()
{
    return OdRxObjectImpl<PdfUnderlayModule, OdRxModule>::createObject();
}

} // namespace

void RegisterPdfModule()
{
    odrxRegisterBuiltInModule(OdString(kPdfModuleName), &CreatePdfUnderlayModule);
}

void UnregisterPdfModule()
{
    odrxUnregisterBuiltInModule(OdString(kPdfModuleName));
}
