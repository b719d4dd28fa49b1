// Texts whose style names a TrueType file are drawn with the face the
// platform's font hook finds for that file; shape fonts keep the painter's.
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrPainterRendererImpl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Answers every TrueType file with one face and remembers what it was asked.
class OneFaceFonts : public CZrDbRootExtension
{
public:
    int GetTtcFaceIndex(const OdString&, const OdTtfDescriptor&) override { return 0; }
    bool FindTrueTypeFont(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) override
    {
        asked.push_back(in.fileName().toQString());
        out = in;
        out.setTypeFace(OdString(u"Found Face"));
        path = OdString(u"/fonts/found.ttf");
        return true;
    }
    // Text itself is left to the painter's fonts here.
    bool drawText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                  int, bool, const OdGiTextStyle*, const OdGeVector3d*) override
    {
        return false;
    }
    bool drawText(OdGiCommonDraw*, const OdGePoint3d&, const OdChar*, int, const OdGiTextStyle*, std::uint32_t) override
    {
        return false;
    }
    CZrTextEngine* GetTextEngine() override { return nullptr; }
    QStringList asked;
};

class TextFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        SetZrDbRootExtension(&fonts);
    }
    void TearDown() override
    {
        SetZrDbRootExtension(nullptr);
        db.release();
        odUninitialize();
    }

    OdDbTextPtr TextInStyle(const char16_t* name, const char16_t* file)
    {
        OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite));
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(OdString(name));
        style->setFileName(OdString(file));
        const OdDbObjectId styleId = styles->add(style);
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextStyle(styleId);
        return text;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OneFaceFonts fonts;
};

TEST_F(TextFontTest, ATrueTypeStyleIsDrawnWithTheFaceTheHookFinds)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    QPainter painter(&image);
    CZrPainterRendererImpl renderer(&painter);
    const QString painterFamily = painter.font().family();

    EXPECT_EQ(renderer.TextFont(TextInStyle(u"Plain", u"DejaVuSans.TTF").get()).family(), QStringLiteral("Found Face"));
    EXPECT_EQ(fonts.asked, QStringList{QStringLiteral("DejaVuSans.TTF")});

    // A shape font is not the hook's question.
    EXPECT_EQ(renderer.TextFont(TextInStyle(u"Shape", u"txt").get()).family(), painterFamily);
    EXPECT_EQ(fonts.asked.size(), 1);

    // Without the hook the painter's font stays.
    SetZrDbRootExtension(nullptr);
    EXPECT_EQ(renderer.TextFont(TextInStyle(u"Other", u"other.ttf").get()).family(), painterFamily);
}

} // namespace
