// The TrueType look-ups the platform asks for when it draws text, and the
// folder of the program's own fonts.
#include "database/CZrDbExtensionImpl.h"

#include "platform/kernel/CZrTTFDatabase.h"
#include "platform/kernel/CZrTextEngine.h"
#include "platform/kernel/CZrUtils.h"

#include <QDir>

namespace {
bool endsWithNoCase(const OdString& name, const char* suffix)
{
    return name.toQString().endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}
} // namespace

// Returns 0 whenever no face can be determined, so a caller cannot tell a failed look-up from the
// first face.
int CZrDbRootExtensionImpl::GetTtcFaceIndex(const OdString& fileName, const OdTtfDescriptor& descriptor)
{
    // Only a collection has faces to choose from.
    if (!endsWithNoCase(fileName, ".TTC"))
        return 0;
    const CZrTTFDatabase* fonts = CZrTTFDatabase::instance();
    if (!fonts)
        return 0;
    // A face index means something only within its own file, so a style found in another font file
    // is passed over.
    if (const CZrTTFStyle* style = fonts->findByDescriptor(descriptor, true); style && style->isFromFile(fileName))
        return style->faceIndex();
    // The second try puts the requested file name into a copy of the descriptor, which can lead to
    // a style the first search did not pick. The result must still come from that file.
    OdTtfDescriptor inFile = descriptor;
    inFile.setFileName(fileName);
    if (const CZrTTFStyle* style = fonts->findByDescriptor(inFile, true); style && style->isFromFile(fileName))
        return style->faceIndex();
    return 0;
}

// Both outputs are written only after a style has been found, so a false result leaves out and
// path as they were.
bool CZrDbRootExtensionImpl::FindTrueTypeFont(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path)
{
    const CZrTTFDatabase* fonts = CZrTTFDatabase::instance();
    if (!fonts)
        return false;
    const CZrTTFStyle* style = fonts->findByDescriptor(in, false);
    if (!style) {
        // A style that names only a file: its name may be the typeface.
        if (!in.typeface().isEmpty() || in.fileName().isEmpty())
            return false;
        OdTtfDescriptor byName = in;
        const QString file = in.fileName().toQString();
        QString typeface;
        // "arial" is taken whole and "arial.ttf" loses its last four characters, both giving
        // "arial". A name with any other dot, such as "romans.shx", leaves the typeface empty and
        // the look-up fails.
        if (!file.contains(QLatin1Char('.')))
            typeface = file;
        else if (endsWithNoCase(in.fileName(), ".TTF") || endsWithNoCase(in.fileName(), ".TTC"))
            typeface = file.left(file.size() - 4);
        if (typeface.isEmpty())
            return false;
        byName.setTypeFace(OdString(typeface));
        style = fonts->findByDescriptor(byName, false);
        if (!style)
            return false;
    }
    // The caller may pass one descriptor as both input and output. The fields of in that are not
    // overwritten below carry over to out.
    if (&out != &in)
        out = in;
    // File name and typeface come from the family that was found, so they may differ from what was
    // asked for.
    out.setFileName(OdString(style->family().fileName));
    out.setTypeFace(OdString(style->family().typeface));
    path = style->fontPath();
    return true;
}

bool CZrDbRootExtensionImpl::drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position,
                                      const OdGeVector3d& u, const OdGeVector3d& v, const OdChar* chars, int length,
                                      bool raw, const OdGiTextStyle* style, const OdGeVector3d* extrusion)
{
    return CZrTextEngine::Instance()->drawText(geometry, position, u, v, chars, length, raw, style, extrusion);
}

bool CZrDbRootExtensionImpl::textBox(const OdChar* chars, int length, bool raw, const OdGiTextStyle* style,
                                     double box[4], double* advance)
{
    // The engine takes the style by reference, so a null style must be answered with false before
    // it is dereferenced.
    return style && CZrTextEngine::Instance()->Box(chars, length, raw, *style, box, advance);
}

bool CZrDbRootExtensionImpl::drawText(OdGiCommonDraw* draw, const OdGePoint3d& position, const OdChar* chars,
                                      int length, const OdGiTextStyle* style, std::uint32_t flags)
{
    return CZrTextEngine::Instance()->drawText(draw, position, chars, length, style, flags);
}

CZrTextEngine* CZrDbRootExtensionImpl::GetTextEngine()
{
    return CZrTextEngine::Instance();
}

OdString FontsFolderOf(const QString& programFolder)
{
    // cleanPath resolves the step up and drops the trailing slash: "C:/App/Bin" gives
    // "C:/App/Fonts". Callers must add a separator before a file name.
    return OdString(QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral("../Fonts/")));
}

OdString CZrDbExtensionImpl::GetFontsFolder()
{
    return FontsFolderOf(CZrUtils::applicationDirPath().toQString());
}
