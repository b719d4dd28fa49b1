// End-to-end: a client of the real program writes a selection set's objects
// to a drawing of their own, and audits a drawing an add-on has broken.
#include "tests/support/DxfText.h"
#include "tests/support/AutomationClient.h"

#include <QFile>

namespace {

constexpr qint64 kBlockFalse = 1;

QString BlockEntry(const QString& type, const QStringList& groups)
{
    return QStringLiteral("0\n") + type + QLatin1Char('\n') + groups.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Layer "Walls" (F02) holding two lines (F10, F11); a circle (F12) on layer 0.
QString PartsDrawing()
{
    return QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n") +
           BlockEntry("LAYER", {"5", "F02", "2", "Walls", "70", "0", "62", "1", "6", "CONTINUOUS"}) +
           QStringLiteral("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") +
           BlockEntry("LINE",
                      {"5", "F10", "8", "Walls", "10", "0", "20", "0", "30", "0", "11", "10", "21", "0", "31", "0"}) +
           BlockEntry("LINE",
                      {"5", "F11", "8", "Walls", "10", "0", "20", "5", "30", "0", "11", "10", "21", "5", "31", "0"}) +
           BlockEntry("CIRCLE", {"5", "F12", "8", "0", "10", "20", "20", "0", "30", "0", "40", "2"}) +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

QString BlockFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')) : QString();
}

// The layer a DXF gives the entity with that handle, read group by group.
QString LayerOfEntity(const QString& dxf, const QString& handle)
{
    bool inEntity = false;
    for (const auto& [code, value] : DxfGroupsIn(dxf)) {
        if (code == 0)
            inEntity = false;
        else if (code == 5 && value == handle)
            inEntity = true;
        else if (code == 8 && inEntity)
            return value;
    }
    return QStringLiteral("<none>");
}

class WblockAndAuditEndToEnd : public AutomationSessionTest
{
protected:
    void SetUp() override { StartSession({"-nologo", Write("work/parts.dxf", PartsDrawing())}); }
    void TearDown() override
    {
        program.terminate();
        AutomationProgramTest::TearDown();
    }

    qint64 Entity(const QString& handle)
    {
        return ChannelClient::ObjectOf(client.Call(doc, "HandleToObject", {Text(handle)}));
    }
    // A new named selection set holding the entities with these handles.
    qint64 SetOf(const QString& name, const QStringList& handles)
    {
        const qint64 sets = ChannelClient::ObjectOf(client.Get(doc, "SelectionSets"));
        const qint64 set = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text(name)}));
        for (const QString& handle : handles)
            EXPECT_EQ(
                ChannelClient::Hr(client.Call(set, "AddItems", {QJsonObject{{"vt", 9}, {"object", Entity(handle)}}})),
                0);
        return set;
    }
    QString SavedNow(const QString& name)
    {
        const QString path = Path("work/" + name);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(path), Int(13)})), 0);
        return BlockFileText(path);
    }
};

TEST_F(WblockAndAuditEndToEnd, WblockWritesTheSetsObjectsWithWhatTheyName)
{
    const qint64 lines = SetOf("LINES", {"F10", "F11"});
    // Written as DXF for a name ending in dxf in any case; S_FALSE once the set is done.
    const QString target = Path("work/walls.Dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Wblock", {Text(target), QJsonObject{{"vt", 9}, {"object", lines}}})),
              kBlockFalse);
    const QString written = BlockFileText(target);
    EXPECT_EQ(written.count(QStringLiteral("\nLINE\n")), 2);
    EXPECT_FALSE(written.contains(QStringLiteral("\nCIRCLE\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("\nWalls\n"))) << "the layer the lines name comes along";

    // An empty set writes an empty drawing.
    const qint64 none = SetOf("NONE", {});
    const QString empty = Path("work/empty.dxf");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Wblock", {Text(empty), QJsonObject{{"vt", 9}, {"object", none}}})),
              kBlockFalse);
    EXPECT_TRUE(BlockFileText(empty).contains(QStringLiteral("\nEOF")));
    EXPECT_FALSE(BlockFileText(empty).contains(QStringLiteral("\nLINE\n")));

    // A format the platform cannot write leaves the file that was there.
    const QString kept = Write("work/kept.dwg", QStringLiteral("keep me"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Wblock", {Text(kept), QJsonObject{{"vt", 9}, {"object", lines}}})),
              ChannelClient::kFail);
    EXPECT_EQ(BlockFileText(kept), QStringLiteral("keep me"));
    EXPECT_EQ(ChannelClient::Hr(
                  client.Call(doc, "Wblock", {Text(Path("work/no.dxf")), QJsonObject{{"vt", 9}, {"object", 0}}})),
              ChannelClient::kInvalidArgument);
    EXPECT_FALSE(QFile::exists(Path("work/no.dxf")));
}

TEST_F(WblockAndAuditEndToEnd, AuditInfoFindsAndMendsALayerAnAddOnErased)
{
    // The add-on erases layer Walls under its two lines: a drawing only an audit mends.
    ASSERT_EQ(ChannelClient::Hr(
                  client.Call(doc, "SendCommand",
                              {Text(QStringLiteral("(addon-load \"%1\")\n(probe-entdel (probe-handent \"F02\"))\n")
                                        .arg(QStringLiteral(ADDON_PROBE_PATH)))})),
              0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "HandleToObject", {Text("F02")})), ChannelClient::kInvalidArgument)
        << "the layer is gone";

    // Without fixing, the audit only reports.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "AuditInfo", {Int(0)})), 0);
    EXPECT_NE(LayerOfEntity(SavedNow("reported.dxf"), "F10"), QStringLiteral("0"));

    // Fixing moves both lines to layer 0 and leaves the circle as it was.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "AuditInfo", {Int(-1)})), 0);
    const QString mended = SavedNow("mended.dxf");
    EXPECT_EQ(LayerOfEntity(mended, "F10"), QStringLiteral("0"));
    EXPECT_EQ(LayerOfEntity(mended, "F11"), QStringLiteral("0"));
    EXPECT_EQ(LayerOfEntity(mended, "F12"), QStringLiteral("0"));
    EXPECT_FALSE(mended.contains(QStringLiteral("\nWalls\n")));
}

} // namespace
