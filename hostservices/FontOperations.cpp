// Finding files and fonts for the platform: through the services' file
// search, the remembered substitutions, the installed font families and, as
// the last resort, the user's choice.
#include "hostservices/CZrHostAppServicesImpl.h"

#include <QFileInfo>

namespace {
// Answers the platform's requests for files, fonts and passwords through the callbacks in
// m_fontUi, which may be unset. A font request enters at getPreferableFont, which tries the
// remembered substitutions and the file search, then hands over to getSubstituteFont. That
// function works through the installed families, the alternate font variables and the user, and
// passes an alternate or a choice to RememberSubstitution.
constexpr int kFontHint = OdDbHostAppServicesFind::kFontFile;
constexpr int kFontMapHint = OdDbHostAppServicesFind::kFontMapFile;

bool isTrueTypeSuffix(const QString& suffix)
{
    return suffix.compare(u"ttf", Qt::CaseInsensitive) == 0 || suffix.compare(u"ttc", Qt::CaseInsensitive) == 0;
}

// Whether a found file is of the kind asked for: shape-compiled fonts for
// text, shape and big fonts, outline font files for TrueType.
bool isFontOfType(int fontType, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    switch (fontType) {
    case OdFontType::kFontTypeShx:
    case OdFontType::kFontTypeShape:
    case OdFontType::kFontTypeBig:
        return suffix.compare(u"shx", Qt::CaseInsensitive) == 0;
    case OdFontType::kFontTypeTrueType:
        return isTrueTypeSuffix(suffix) || suffix.compare(u"otf", Qt::CaseInsensitive) == 0;
    default:
        return true;
    }
}
} // namespace

QString CZrHostAppServicesImpl::FindOnSupportPath(const QString& name, bool report, int hint) const
{
    if (!m_fontUi.findFile || name.isEmpty())
        return QString();
    return m_fontUi.findFile(CZrString(name), report, nullptr, hint).toQString();
}

OdString CZrHostAppServicesImpl::findFile(const OdString& fileName, OdDbDatabase* db, FindFileHint hint)
{
    if (!m_fontUi.findFile)
        return OdDbHostAppServices::findFile(fileName, db, hint);
    // Passes true for report, as the font map search does; the font probes below pass false,
    // because a miss there only leads to the next candidate.
    return OdString(m_fontUi.findFile(CZrString(fileName.toQString()), true, db, hint).toQString());
}

OdString CZrHostAppServicesImpl::getFontMapFileName() const
{
    const OdString map = getFONTMAP();
    if (map.isEmpty())
        return OdString();
    return OdString(FindOnSupportPath(map.toQString(), true, kFontMapHint));
}

bool CZrHostAppServicesImpl::IsInstalledFontFamily(const QString& name)
{
    // An empty face name matches every family.
    if (name.isEmpty())
        return true;
    // The set is filled on the first call with a name and not refilled here. Without an
    // installedFamilies callback it stays empty, so no named family counts as installed.
    if (!m_installedFamilies) {
        m_installedFamilies.emplace();
        if (m_fontUi.installedFamilies)
            for (const QString& family : m_fontUi.installedFamilies())
                m_installedFamilies->insert(family.left(31).toUpper());
    }
    // Both sides are cut to 31 characters and upper-cased, so case is ignored and names that
    // differ only from the 32nd character on count as equal.
    return m_installedFamilies->contains(name.left(31).toUpper());
}

OdString CZrHostAppServicesImpl::getPreferableFont(const OdString& fontName, OdFontType::Type fontType)
{
    if (fontName.isEmpty())
        return getSubstituteFont(fontName, fontType);
    CZrString remembered;
    if (FindRememberedFont(CZrString(fontName.toQString()), remembered, false))
        return remembered.toOdString();
    // A TrueType name with no remembered substitution ends here with an empty answer: no file
    // search and no question to the user.
    if (fontType == OdFontType::kFontTypeTrueType)
        return OdString();
    const QFileInfo info(fontName.toQString());
    const QString suffix = info.suffix();
    // Drops the folder but keeps inner dots: "fonts/my.txt.shx" gives "my.txt.shx", and
    // "fonts/romans" gives "romans".
    const QString file = suffix.isEmpty() ? info.completeBaseName() : info.completeBaseName() + u'.' + suffix;
    QString found = FindOnSupportPath(file, false, kFontHint);
    if (found.isEmpty()) {
        found = OdDbHostAppServices::getPreferableFont(OdString(file), fontType).toQString();
        if (fontType == OdFontType::kFontTypeShx || fontType == OdFontType::kFontTypeBig) {
            // For these two types the platform's suggestion counts only if the search finds it and
            // it ends in shx; for others it is taken as it comes.
            found = FindOnSupportPath(found, false, kFontHint);
            if (!found.isEmpty() && !isFontOfType(fontType, found))
                found.clear();
        }
    } else if (fontType == OdFontType::kFontTypeShx && isTrueTypeSuffix(suffix)) {
        // "arial.ttf" asked for as a shape-compiled font is dropped even when found, and its
        // suffix then makes the answer empty instead of starting a substitution.
        found.clear();
    }
    if (found.isEmpty())
        return isTrueTypeSuffix(suffix) ? OdString() : getSubstituteFont(fontName, fontType);
    return OdString(QFileInfo(found).fileName());
}

OdString CZrHostAppServicesImpl::getSubstituteFont(const OdString& fontName, OdFontType::Type fontType)
{
    const QString name = fontName.toQString();
    CZrString remembered;
    if (FindRememberedFont(CZrString(name), remembered, false))
        return remembered.toOdString();
    // An empty name also stops here, since it counts as installed, so the user is never asked
    // about it.
    if (IsInstalledFontFamily(name))
        return OdString();
    if (fontType == OdFontType::kFontTypeShx &&
        (name.compare(u"gdt", Qt::CaseInsensitive) == 0 || name.compare(u"gdt.shx", Qt::CaseInsensitive) == 0))
        return OdString();
    OdString alternate;
    switch (fontType) {
    case OdFontType::kFontTypeShape:
        alternate = getSHAPEALT();
        break;
    case OdFontType::kFontTypeShx:
    case OdFontType::kFontTypeTrueType:
        alternate = getFONTALT();
        break;
    case OdFontType::kFontTypeBig:
        alternate = getBIGFONTALT();
        break;
    default:
        break;
    }
    if (!alternate.isEmpty()) {
        const QString path = FindOnSupportPath(alternate.toQString(), false, kFontHint);
        // FONTALT serves two types, so the suffix decides: "simplex.shx" passes for kFontTypeShx,
        // but a TrueType request goes on to the user. The variable's text is remembered, not the
        // path found.
        if (!path.isEmpty() && isFontOfType(fontType, path))
            return RememberSubstitution(CZrString(name), CZrString(alternate.toQString()));
    }
    // An unknown type leaves without a question and without a remembered entry.
    if (fontType == OdFontType::kFontTypeUnknown)
        return OdString();
    // The user is asked once per name: a cancelled choice is remembered empty.
    const CZrString chosen =
        m_fontUi.askFont ? m_fontUi.askFont(static_cast<int>(fontType), CZrString(name)) : CZrString();
    return RememberSubstitution(CZrString(name), chosen);
}

bool CZrHostAppServicesImpl::getPassword(const OdString& dwgName, bool isXref, OdString& password)
{
    return m_fontUi.getPassword && m_fontUi.getPassword(CZrString(dwgName.toQString()), isXref, password);
}
