// End-to-end: a client of the real program creates the layer state manager and
// the security settings by class id and uses them on the current drawing.
#include "tests/support/AutomationClient.h"
#include "tests/support/FileContents.h"

#include <QFile>

namespace {

// Both class ids travel as text in the clsid field of a createInstance request, braces included,
// so a mistyped digit shows up as a failed creation in Create.
const char* const kCreatableLayerStateManagerId = "{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}";
const char* const kCreatableSecurityParamsId = "{41738841-30AB-43B3-8D00-15B221314EBD}";

// The object numbers that Create returns are the handles that Answers and the client's Get, Put
// and Call take. They mean something only to the session that made them.
class CreatableClassesEndToEnd : public AutomationSessionTest
{
protected:
    // A failed creation is recorded here but does not stop the test. A reply without an object
    // reads as 0, so callers check for 0 before they use the result.
    qint64 Create(const char* clsid)
    {
        const QJsonObject made = client.Request({{"op", "createInstance"}, {"clsid", clsid}});
        EXPECT_EQ(ChannelClient::Hr(made), 0) << clsid;
        return made["object"].toInteger();
    }
    // Gives the result code of the query, not the interface: 0 is S_OK, so the expectations
    // compare with 0.
    qint64 Answers(qint64 object, const char* iid)
    {
        return ChannelClient::Hr(client.Request({{"op", "queryInterface"}, {"object", object}, {"iid", iid}}));
    }
};

TEST_F(CreatableClassesEndToEnd, TheLayerStateManagerIsMadeAndImplementsNothing)
{
    const qint64 manager = Create(kCreatableLayerStateManagerId);
    ASSERT_NE(manager, 0);
    EXPECT_EQ(Answers(manager, "{00020400-0000-0000-C000-000000000046}"), 0) << "IDispatch";
    EXPECT_EQ(Answers(manager, "{6E0C2A71-3B8D-4F5E-9A1C-2D7B4E8F6A31}"), 0) << "its own interface";
    EXPECT_EQ(ChannelClient::Hr(client.Call(manager, "Save", {Text("A"), Int(65535)})), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(manager, "Restore", {Text("A")})), ChannelClient::kNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(manager, "SetDatabase", {Missing()})), ChannelClient::kNotImplemented);
    // The result is looked at even though the call fails: type 0 is VT_EMPTY, so a refused read
    // must not hand back a half-made value.
    const QJsonObject mask = client.Get(manager, "Mask", {Text("A")});
    EXPECT_EQ(ChannelClient::Hr(mask), ChannelClient::kNotImplemented);
    EXPECT_EQ(mask["result"].toObject()["vt"].toInt(), 0) << "nothing is written";
    // Save by its dispatch id.
    EXPECT_EQ(ChannelClient::Hr(client.Request({{"op", "invoke"},
                                                {"object", manager},
                                                {"dispid", 0x60020003},
                                                {"flags", 1},
                                                {"args", QJsonArray{Text("A"), Int(65535)}}})),
              ChannelClient::kNotImplemented);
    program.terminate();
}

TEST_F(CreatableClassesEndToEnd, SecuritySettingsLiveWithTheCurrentDrawingAndKeepThePasswordBack)
{
    // Two objects of one class are needed to tell a record kept in the drawing from one kept in
    // each object.
    const qint64 one = Create(kCreatableSecurityParamsId);
    const qint64 other = Create(kCreatableSecurityParamsId);
    ASSERT_NE(one, 0);
    ASSERT_NE(other, 0);
    // A fresh record.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(one, "Algorithm")).toInt(), 26625);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(one, "KeyLength")).toInt(), 40);
    // The fallback of -1 keeps a missing or non-numeric value apart from the expected 0, which a
    // plain toInt would return for both.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(one, "Action")).toInt(-1), 0);

    // One object writes, another reads: the values are the drawing's.
    EXPECT_EQ(ChannelClient::Hr(client.Put(one, "KeyLength", Int(128))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(other, "KeyLength")).toInt(), 128);
    EXPECT_EQ(ChannelClient::Hr(client.Put(one, "Action", Int(17))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(other, "Action")).toInt(), 17);
    // The roles are swapped here, so sharing is shown in both directions.
    EXPECT_EQ(ChannelClient::Hr(client.Put(other, "Comment", Text("signed"))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(one, "Comment")).toString(), "signed");

    // The password is stored but never handed back, nor logged.
    EXPECT_EQ(ChannelClient::Hr(client.Put(one, "Password", Text("s3cret-pw"))), 0);
    const QJsonObject password = client.Get(other, "Password");
    // An empty text alone proves little, since a value that is no text also reads as empty. The
    // success code shows that the read was answered.
    EXPECT_EQ(ChannelClient::Hr(password), 0);
    EXPECT_EQ(ChannelClient::ValueOf(password).toString(), "");
    EXPECT_FALSE(CommandLog().contains("s3cret-pw"));

    // Without a drawing there is no record to read or write.
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    // Must succeed, because the refusals below only mean something once no drawing is open.
    ASSERT_EQ(ChannelClient::Hr(client.Call(documents, "Close")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Get(one, "KeyLength")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Put(one, "KeyLength", Int(256))), ChannelClient::kFail);
    // Without a drawing the read fails, whereas with one it succeeds with an empty text, so a
    // client can tell the two apart.
    EXPECT_EQ(ChannelClient::Hr(client.Get(one, "Password")), ChannelClient::kFail);
    program.terminate();
}

TEST_F(CreatableClassesEndToEnd, SavingAsWithSecuritySettingsGivesTheDrawingTheSettingsAndSaves)
{
    const qint64 settings = Create(kCreatableSecurityParamsId);
    ASSERT_NE(settings, 0);
    // The settings are written while a second drawing is current; the first,
    // saved with them, takes them over.
    const qint64 second = ChannelClient::ObjectOf(client.Call(Member(app, "Documents"), "Add"));
    ASSERT_NE(second, 0);
    // This goes to the second drawing's record, as that drawing is current; the first one still
    // has its own settings.
    ASSERT_EQ(ChannelClient::Hr(client.Put(settings, "KeyLength", Int(128))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(settings, "Password", Text("s3cret-pw"))), 0);

    // Anything but an object is refused before a file is written.
    const QString refused = Path(QStringLiteral("work/refused.dxf"));
    // The third argument is where the settings object belongs; the number 5 stands there instead,
    // while path and format are the same kind as in the good call below.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(refused), Int(13), Int(5)})),
              ChannelClient::kInvalidArgument);
    EXPECT_FALSE(QFile::exists(refused));

    const QString saved = Path(QStringLiteral("work/protected.dxf"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(saved), Int(13), ObjectArgument(settings)})), 0);
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(ReadAll(saved).contains("s3cret-pw")) << "the password never reaches the file";
    // The settings object reads whichever drawing is current. Without this step the 128 below
    // would come from the second drawing, where it was written, and would say nothing about the
    // saved one.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "Activate")), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(settings, "KeyLength")).toInt(), 128);
    program.terminate();
}

} // namespace
