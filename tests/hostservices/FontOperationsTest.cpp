// Font questions of the platform: the support path, the remembered
// substitutions, the installed families, the alternate fonts and the user,
// asked once per name.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/OdStaticRxObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class FontOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* file : {"romans.shx", "simplex.shx", "arial.ttf"}) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        host.SetFontUi({
            // As the services search: a font name without a suffix is a
            // compiled-shape file.
            [this](const CZrString& name, bool, OdRxObject*, int hint) {
                QString file = QFileInfo(name.toQString()).fileName();
                if (hint == OdDbHostAppServicesFind::kFontFile && QFileInfo(file).suffix().isEmpty())
                    file += QStringLiteral(".shx");
                const QString path = dir.filePath(file);
                return QFile::exists(path) ? CZrString(path) : CZrString();
            },
            {},
            [this] {
                ++familyReads;
                return QStringList{QStringLiteral("DejaVu Sans")};
            },
            [this](int, const CZrString& name) {
                asked << name.toQString();
                return CZrString();
            },
        });
    }

    QTemporaryDir dir;
    OdStaticRxObject<CZrHostAppServicesImpl> host;
    QStringList asked;
    int familyReads = 0;
};

TEST_F(FontOperationsTest, PreferableFontIsFoundOnTheSupportPathWithoutItsFolder)
{
    EXPECT_EQ(host.getPreferableFont(OdString(u"romans"), OdFontType::kFontTypeShx), OdString(u"romans.shx"));
    EXPECT_EQ(host.getPreferableFont(OdString(u"/elsewhere/romans.shx"), OdFontType::kFontTypeShx),
              OdString(u"romans.shx"));
    // A TrueType file never serves as a text font of the shape kind.
    EXPECT_EQ(host.getPreferableFont(OdString(u"x.ttf"), OdFontType::kFontTypeShx), OdString());
    EXPECT_EQ(host.getPreferableFont(OdString(u"arial.ttf"), OdFontType::kFontTypeShx), OdString());
    EXPECT_EQ(host.getPreferableFont(OdString(u"arial.ttf"), OdFontType::kFontTypeTrueType), OdString());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FontOperationsTest, SubstitutesComeFromTheAlternateOrTheUserOncePerName)
{
    // The geometric-tolerance font has no substitute and asks nobody.
    EXPECT_EQ(host.getSubstituteFont(OdString(u"gdt.shx"), OdFontType::kFontTypeShx), OdString());
    // An installed family needs none; the families are read once.
    EXPECT_EQ(host.getSubstituteFont(OdString(u"dejavu sans"), OdFontType::kFontTypeTrueType), OdString());
    // The alternate font is found, remembered and answers every spelling.
    EXPECT_EQ(host.getSubstituteFont(OdString(u"missing.shx"), OdFontType::kFontTypeShx), OdString(u"simplex.shx"));
    EXPECT_EQ(host.getPreferableFont(OdString(u"MISSING.SHX"), OdFontType::kFontTypeShx), OdString(u"simplex.shx"));
    // Without a usable alternate the user is asked, once per name.
    EXPECT_EQ(host.getSubstituteFont(OdString(u"odd.shx"), OdFontType::kFontTypeBig), OdString());
    EXPECT_EQ(host.getSubstituteFont(OdString(u"ODD.shx"), OdFontType::kFontTypeBig), OdString());
    EXPECT_EQ(asked, QStringList{QStringLiteral("odd.shx")});
    // An unknown kind never asks and remembers nothing.
    EXPECT_EQ(host.getSubstituteFont(OdString(u"other"), OdFontType::kFontTypeUnknown), OdString());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(familyReads, 1);
}

TEST_F(FontOperationsTest, NoFontMapNamedIsNoFontMap)
{
    EXPECT_EQ(host.getFontMapFileName(), OdString());
}
