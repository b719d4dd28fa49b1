#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/OdTtfDescriptor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A TrueType font family as the look-ups name it: its typeface and the base
// name of the file that holds it.
struct CZrTTFFamily
{
    QString typeface;
    QString fileName;
};

// One face of an installed TrueType font.
class CZrTTFStyle
{
public:
    CZrTTFStyle(const QString& path, int faceIndex, const QString& typeface, const QString& styleName, bool bold,
                bool italic);

    // Whether the face lives in that file: a full path names that file, a bare
    // name any file of that name (case ignored).
    bool isFromFile(const OdString& path) const;
    int faceIndex() const { return m_faceIndex; }
    const CZrTTFFamily& family() const { return m_family; }
    OdString fontPath() const { return OdString(m_path); }
    const QString& styleName() const { return m_styleName; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }

private:
    QString m_path;
    int m_faceIndex;
    CZrTTFFamily m_family;
    QString m_styleName;
    bool m_bold;
    bool m_italic;
};

// The TrueType faces the program can use: the system's (from fontconfig) and
// those in the program's own fonts folder, which come first. One database is
// installed for the program while its text engine runs.
class CZrTTFDatabase
{
public:
    // Null while none is installed. A database installed by its maker is
    // made here at the first call, on whichever thread asks first.
    static CZrTTFDatabase* instance();
    static void install(std::unique_ptr<CZrTTFDatabase> database);
    // Listing the system's faces takes a start's worth of font look-ups that
    // no drawing without TrueType text needs: the database is made once asked for.
    static void installMaker(std::function<std::unique_ptr<CZrTTFDatabase>()> maker);
    static void uninstall();

    // The program folder's fonts, then every TrueType face fontconfig knows.
    static std::unique_ptr<CZrTTFDatabase> fromSystem(const QString& fontsFolder);

    void addStyle(const CZrTTFStyle& style) { m_styles.push_back(style); }
    QStringList getFamilyNames() const;
    // The face the descriptor means, or null. Its typeface picks the family
    // (case ignored) and its bold and italic flags the face; its file name
    // must match too when `fileMustMatch` is set or no typeface is given.
    const CZrTTFStyle* findByDescriptor(const OdTtfDescriptor& descriptor, bool fileMustMatch) const;
    std::size_t size() const { return m_styles.size(); }

private:
    std::vector<CZrTTFStyle> m_styles;
};
