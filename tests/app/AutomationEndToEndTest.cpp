// End-to-end: the real program as an automation server. Registration switches
// are judged by the registry file they leave; a running program is driven through
// its same-user channel by dispid and by name, as another program of the user would.
#include "platform/drawing/OdResult.h"
#include "tests/support/AutomationClient.h"
#include "tests/support/PythonRun.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

// Both ids are passed as the iid of advise requests, this one on the application object and the
// next one on a document. The document id also appears under Interface in the registration test,
// so registration is expected to list that event interface too.
const char* const kApplicationEvents = "{93E291E9-BB72-429B-B4DE-DF76B88603EB}";
const char* const kDocumentEvents = "{63A90E32-CB8B-4A3B-ADFF-EF94A35278B2}";

// Each test starts the program itself: some register first, some not.
class AutomationEndToEnd : public AutomationSessionTest
{
protected:
    // With this empty override no start-up step of a base class runs before a test body, so a body
    // can write the registry with RunSwitches first and then choose the program's switches. A test
    // that needs a running program has to call Start or StartSession itself.
    void SetUp() override {}

    // The open `document` says whether it is read-only; a read-only one takes
    // a change but refuses to save it, and its file `drawing` still holds
    // `text`. The document is closed without saving.
    void ExpectReadOnlyAndKept(qint64 document, bool readOnly, const QString& drawing, const QString& text)
    {
        EXPECT_EQ(ChannelClient::ValueOf(client.Get(document, "ReadOnly")).toBool(), readOnly);
        // Setting LTSCALE gives the drawing a change to save, so the refused Save and the
        // unchanged file say something about the read-only state. A writable drawing skips this
        // block and is not saved, which leaves the file as it was for the caller's next case.
        if (readOnly) {
            ASSERT_EQ(ChannelClient::Hr(client.Call(document, "SetVariable", {Text("LTSCALE"), Real(3.0)})), 0);
            EXPECT_EQ(ChannelClient::Hr(client.Call(document, "Save")), ChannelClient::kFail);
            // The file is read back from disk and compared as a whole, so the caller has to pass
            // exactly the text it wrote there.
            QFile file(drawing);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()), text) << "the read-only drawing was written";
        }
        // The false flag drops the pending LTSCALE change. Closing here also brings the number of
        // open drawings back to what it was, which the caller's count check after its loop depends
        // on.
        EXPECT_EQ(ChannelClient::Hr(client.Call(document, "Close", {FlagArgument(false)})), 0);
    }

    // Every line of the registry file, as key -> "name=value" fields.
    QMap<QString, QStringList> Registry() const
    {
        QMap<QString, QStringList> keys;
        // The search goes through the subdirectories, so the tests do not depend on where below
        // config the program puts the file. With no such file the map comes back empty, and a
        // lookup then gives an empty list.
        QDirIterator it(Path("config"), {QStringLiteral("registry.ini")}, QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return keys;
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Fields are separated by tabs and the first one is the key. A default value has no
            // name, so its field starts with the equals sign, as in "=ORVELQT". A key without
            // values maps to an empty list, which is why some checks ask for contains() and not
            // for a value.
            QStringList fields = QString::fromUtf8(line).split(u'\t');
            // Splitting gives at least one field even for an empty line, so first() is valid, and
            // the empty piece after the last newline is dropped here. The insert takes its
            // arguments by reference, so the stored list is copied after takeFirst has removed the
            // key from it.
            if (!fields.first().isEmpty())
                keys.insert(fields.takeFirst(), fields);
        }
        return keys;
    }

    // Gives bare file names without their directories. Compared with a list of one name, the
    // result shows both that the file exists and that no second file was written anywhere below
    // config.
    QStringList ConfigFiles() const
    {
        QStringList files;
        QDirIterator it(Path("config"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QFileInfo(it.next()).fileName();
        return files;
    }
};

// The class id in this key is the one clients pass to getActiveObject. The key sits under
// HKEY_CLASSES_ROOT, so it must be there after a machine-wide registration and stay absent after a
// per-user one.
const QString kApplicationKey = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");

// Four runs of the program work on the same registry file, and each check builds on what the run
// before left: register, unregister, register per user, unregister per user. Changing their order
// changes what the later absence checks prove.
TEST_F(AutomationEndToEnd, RegistrationSwitchesWriteAndRemoveTheServersKeys)
{
    ASSERT_EQ(RunSwitches({"-RegServer"}), 0);
    QMap<QString, QStringList> keys = Registry();
    EXPECT_EQ(keys.value("HKEY_CLASSES_ROOT\\AppID\\1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2"), QStringList{"=ORVELQT"});
    EXPECT_EQ(keys.value("HKEY_CLASSES_ROOT\\AppID\\ORVELQT.EXE"),
              QStringList{"AppID=1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2"});
    EXPECT_EQ(keys.value("HKEY_CLASSES_ROOT\\ZEMB_AC_X.AcadApplication\\CurVer"),
              QStringList{"=ZEMB_AC_X.AcadApplication.1"});
    // The registered command is the program's resolved path, with symbolic links followed, inside
    // double quotes. The expected value is built the same way, because OrvelProgramPath() as it
    // stands may go through a link.
    const QString program = QFileInfo(OrvelProgramPath()).canonicalFilePath();
    EXPECT_EQ(keys.value(kApplicationKey + "\\LocalServer32"), QStringList{"=\"" + program + "\""});
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\CLSID\\{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}\\LocalServer32"));
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\ZEMB_AC_X.AcadSecurityParams.1\\CLSID"));
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\TypeLib\\{2270C89B-AC1F-4094-AB3D-46D71F9AF36B}\\3.5"));
    // Each interface of the type library names its description and its marshaller.
    const QString documentInterface =
        QStringLiteral("HKEY_CLASSES_ROOT\\Interface\\{9F9B6E3C-2C1A-4E4B-8A57-3D1F0C2B6A10}");
    EXPECT_EQ(keys.value(documentInterface), QStringList{"=IAcadDocument"});
    EXPECT_EQ(keys.value(documentInterface + "\\ProxyStubClsid32"),
              QStringList{"={00020424-0000-0000-C000-000000000046}"});
    // This key holds more than one value, so each is looked for with contains() and their order in
    // the line does not matter.
    EXPECT_TRUE(keys.value(documentInterface + "\\TypeLib").contains("={2270C89B-AC1F-4094-AB3D-46D71F9AF36B}"));
    EXPECT_TRUE(keys.value(documentInterface + "\\TypeLib").contains("Version=3.5"));
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\Interface\\{63A90E32-CB8B-4A3B-ADFF-EF94A35278B2}"));
    EXPECT_EQ(ConfigFiles(), QStringList{"registry.ini"}) << "a registration run writes no profile";

    // Both switches: only the first one counts.
    ASSERT_EQ(RunSwitches({"-UnregServer", "-RegServer"}), 0);
    // The map is a copy taken when the file was read, so it has to be read again after each run.
    // Otherwise the checks below would still see the keys of the first registration.
    keys = Registry();
    EXPECT_FALSE(keys.contains(kApplicationKey));
    EXPECT_FALSE(keys.contains("HKEY_CLASSES_ROOT\\ZEMB_AC_X.AcadApplication"));
    EXPECT_FALSE(keys.contains("HKEY_CLASSES_ROOT\\AppID\\ORVELQT.EXE"));
    EXPECT_FALSE(keys.contains(documentInterface));
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\AppID")) << "the parents stay";
    EXPECT_TRUE(keys.contains("HKEY_CLASSES_ROOT\\CLSID"));

    // The switches are accepted with a slash or a dash and in any of the letter cases tried here:
    // this one is in lower case, and the one that undoes it is in capitals. The machine-wide keys
    // were removed by the run before, so finding kApplicationKey below would mean that this run
    // wrote it.
    ASSERT_EQ(RunSwitches({"/regserverperuser"}), 0);
    keys = Registry();
    EXPECT_TRUE(keys.contains(
        "HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}\\LocalServer32"));
    EXPECT_FALSE(keys.contains(kApplicationKey)) << "a per-user switch writes only the user's classes";
    // Goes over every key in the file, including the parents left by the earlier runs, so a stray
    // machine key from any of them that is still there would show up.
    for (const QString& key : keys.keys())
        EXPECT_FALSE(key.startsWith("HKEY_LOCAL_MACHINE")) << key.toStdString();
    ASSERT_EQ(RunSwitches({"-UNREGSERVERPERUSER"}), 0);
    EXPECT_FALSE(Registry().contains("HKEY_CURRENT_USER\\Software\\Classes\\ZEMB_AC_X.AcadApplication"));
}

// One long session in which the later parts use what the earlier ones left. The event sinks stay
// advised to the end, so each part clears client.events before it counts, and Save is tried after
// SaveAs has given the drawing a file.
TEST_F(AutomationEndToEnd, AClientDrivesDocumentsVariablesAndEvents)
{
    // A fatal assertion inside a helper ends only that helper. The wrapper ends the test as well,
    // so nothing below runs with client, app or doc not set up.
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    // The number 999 stands for an object the client was not given. The program has to answer such
    // a request with an error result and keep the connection, which the next calls use.
    EXPECT_EQ(ChannelClient::Hr(client.Request({{"op", "invoke"}, {"object", 999}, {"dispid", 0}, {"flags", 1}})),
              ChannelClient::kInvalidHandle);

    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1);
    // By dispid as well as by name: Name is 0x60020002 on the Application.
    const QJsonObject name = client.Request({{"op", "invoke"}, {"object", app}, {"dispid", 0x60020002}, {"flags", 2}});
    EXPECT_EQ(ChannelClient::ValueOf(name).toString(), ChannelClient::ValueOf(client.Get(doc, "Name")).toString());

    // Variables: the present type decides, read-only ones are left alone.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Text("2.5")})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 2.5);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Text("abc")})),
              ChannelClient::kTypeMismatch);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("ERRNO"), Int(40000)})),
              ChannelClient::kOverflow);
    // The value written is the present one plus 7, so it is sure to differ from what DBMOD holds.
    // The write reports success all the same, and only reading the value back shows that it had no
    // effect.
    const QJsonValue dbmod = ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("DBMOD")}));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("DBMOD"), Int(dbmod.toInt() + 7)})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("DBMOD")})), dbmod);
    // A point variable takes two or three coordinates; any other count is refused
    // and the point stays as it was.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("INSBASE"), Doubles({1, 2, 3})})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LIMMAX"), Doubles({40, 30})})), 0);
    for (const char* name : {"INSBASE", "LIMMAX"}) {
        SCOPED_TRACE(name);
        const QJsonValue before = ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(name)}));
        // The refused lists have 0, 1, 4 and 5 coordinates, so they lie on both sides of the
        // accepted 2 and 3. The comparison with the earlier value covers the whole array, so a
        // point that kept its numbers but changed its length would fail too.
        for (const QJsonObject& refused :
             {Doubles({}), Doubles({7}), Doubles({7, 8, 9, 10}), Doubles({7, 8, 9, 10, 11})}) {
            SCOPED_TRACE(refused["v"].toArray().size());
            EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text(name), refused})), 0x80004005LL);
            EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text(name)})), before);
        }
    }
    // The current layout is written and read by its name.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CTAB"), Text("Layout1")})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("CTAB")})).toString(), "Layout1");
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("CTAB"), Text("Model")})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("CTAB")})).toString(), "Model");
    // ActiveSpace reads 1 here because CTAB was just set back to Model. The value 2 in the next
    // write is refused, not taken as a request to change the space.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ActiveSpace")).toInt(), 1) << "model space";
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ActiveSpace", Int(2))), 0x80070057LL);
    // With OSMODE at 3 the snap mode reads true. Switching it off through ObjectSnapMode adds
    // 16384 and keeps the chosen modes, so OSMODE becomes 3 + 16384 = 16387 and no mode is lost.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("OSMODE"), Int(3)})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(doc, "ObjectSnapMode")).toBool(), true);
    EXPECT_EQ(ChannelClient::Hr(client.Put(doc, "ObjectSnapMode", {{"vt", 11}, {"v", false}})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("OSMODE")})).toInt(), 3 | 16384)
        << "only the suspend bit moves";

    // Events: the application hears every command, a document only its own.
    const QJsonObject appCookie = client.Request({{"op", "advise"}, {"object", app}, {"iid", kApplicationEvents}});
    ASSERT_EQ(ChannelClient::Hr(appCookie), 0);
    const QJsonObject docCookie = client.Request({{"op", "advise"}, {"object", doc}, {"iid", kDocumentEvents}});
    ASSERT_EQ(ChannelClient::Hr(docCookie), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Request({{"op", "advise"}, {"object", documents}, {"iid", kDocumentEvents}})),
              0x80004002LL)
        << "the collection has no events";
    // Cookie 0 belongs to no sink and is refused. The events counted below show that the failed
    // request left the real sinks in place.
    EXPECT_EQ(ChannelClient::Hr(client.Request({{"op", "unadvise"}, {"object", app}, {"cookie", 0}})), 0x80040200LL);
    // Events gather in this list for the whole session, so it is emptied just before the command
    // whose events are counted. They are read as soon as the call returns, without a wait, so they
    // have to reach the client by then.
    client.events.clear();
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("SETVAR LTSCALE 3\n")})), 0);
    QList<int> heard;
    for (const QJsonObject& event : client.events) {
        heard << event["event"].toInt();
        EXPECT_EQ(event["args"].toArray().at(0).toObject()["v"].toString(), QStringLiteral("SETVAR"));
    }
    // The list mixes the events of both sinks in the order they came. Since the whole list is
    // compared, an event that is missing, doubled or out of place fails the test.
    EXPECT_EQ(heard, (QList<int>{0x11, 6, 0x12, 7}));
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 3.0);
    client.events.clear();
    client.Call(doc, "SendCommand", {Text("(setq a 1)\n")});
    QList<int> lisp;
    for (const QJsonObject& event : client.events)
        if (event["object"].toInteger() == app)
            lisp << event["event"].toInt();
    EXPECT_EQ(lisp, (QList<int>{0x0F, 0x10}));
    // A fatal check, because first() on an empty list is not allowed. The text is then matched
    // with contains(), so it may carry more than the expression itself.
    ASSERT_FALSE(client.events.isEmpty());
    EXPECT_TRUE(client.events.first()["args"].toArray().at(0).toObject()["v"].toString().contains("(setq a 1)"));

    // SaveAs fires BeginSave and EndSave with the name as passed; Save fires none.
    client.events.clear();
    const QString target = Path("work/saved.dxf");
    // With 13 as the type the program writes a DXF file that carries the version mark AC1015,
    // which is looked for in the saved bytes below. The type has to be a number: the text "dxf" is
    // refused as a mismatch, not looked up as a format name.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(target), Int(13)})), 0);
    QList<int> documentEvents;
    for (const QJsonObject& event : client.events)
        if (event["object"].toInteger() == doc) {
            documentEvents << event["event"].toInt();
            EXPECT_EQ(event["args"].toArray().at(0).toObject()["v"].toString(), target);
        }
    EXPECT_EQ(documentEvents, (QList<int>{1, 2}));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("AC1015"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(Path("work/x.dxf")), Text("dxf")})),
              ChannelClient::kTypeMismatch);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(Path("work/x.dwg")), Int(12)})), ChannelClient::kFail)
        << "a drawing format this platform cannot write is refused";
    client.events.clear();
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Save")), 0);
    // Only events of the document are ruled out here. The application's sink is still advised, so
    // events from that object may be in the list and pass.
    for (const QJsonObject& event : client.events)
        EXPECT_NE(event["object"].toInteger(), doc) << "Save fires no document event";

    // A second drawing, found by position; names are not positions. An enumeration
    // begun before it was opened does not show it; a new one does.
    EXPECT_EQ(client.Elements(documents), QList<qint64>{doc});
    // This enumerator is made while one drawing is open and is kept across the Add below, so it
    // can be compared with one made afterwards.
    const qint64 earlier = ChannelClient::ObjectOf(client.Get(documents, "_NewEnum"));
    ASSERT_NE(earlier, 0);
    const QJsonObject added = client.Call(documents, "Add", {Missing()});
    ASSERT_EQ(ChannelClient::Hr(added), 0);
    const qint64 second = ChannelClient::ObjectOf(added);
    // Two drawings are open now, but the enumerator keeps to the one it was made with: asked for 5
    // elements it gives 1, with the result 1 that tells the client there are no more.
    const QJsonObject stepped = client.Next(earlier, 5);
    EXPECT_EQ(ChannelClient::Hr(stepped), 1) << "S_FALSE: fewer than asked";
    EXPECT_EQ(stepped["values"].toArray().size(), 1);
    EXPECT_EQ(ChannelClient::Hr(client.Next(earlier, 0)), 0x80070057);
    EXPECT_EQ(ChannelClient::Hr(client.Next(doc, 1)), 0x80004002) << "a document is no enumerator";
    // Both lists are sorted, so the order in which the collection gives its drawings is not part
    // of the check. Their equality also means that a drawing comes back under the object number
    // the client already holds.
    QList<qint64> both = client.Elements(documents);
    std::sort(both.begin(), both.end());
    QList<qint64> expected{doc, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(both, expected);
    // Positions count from zero, and a text that reads as a number is taken as one, so "1" finds
    // the second drawing. The text "plan.dxf" is no number, so it is a type mismatch and not a
    // search by name.
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(documents, "Item", {Text("1")})), second);
    EXPECT_EQ(ChannelClient::Hr(client.Call(documents, "Item", {Text("plan.dxf")})), ChannelClient::kTypeMismatch);
    client.events.clear();
    client.Call(second, "SendCommand", {Text("SETVAR LTSCALE 4\n")});
    for (const QJsonObject& event : client.events)
        EXPECT_NE(event["object"].toInteger(), doc) << "the first drawing's sink hears nothing of the second";

    // A closed drawing's object stays, detached.
    EXPECT_EQ(ChannelClient::Hr(client.Call(second, "Close", QJsonArray{QJsonObject{{"vt", 11}, {"v", false}}})), 0);
    // The object number is still known after the close, so these calls fail with kFail and not
    // with the kInvalidHandle that an unknown number such as 999 gets. A client can tell a closed
    // drawing from a wrong handle.
    EXPECT_EQ(ChannelClient::Hr(client.Get(second, "FullName")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(second, "SendCommand", {Text("LINE\n")})), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(second, "GetVariable", {Text("LTSCALE")})), ChannelClient::kFail);

    // No drawing at all.
    EXPECT_EQ(ChannelClient::Hr(client.Call(documents, "Close")), 0);
    // With nothing open the call itself succeeds and the object in the answer is 0. A client
    // therefore has to look at the object and not at the result code, which the Python scripts
    // below do when they wait for a drawing.
    const QJsonObject none = client.Get(app, "ActiveDocument");
    EXPECT_EQ(ChannelClient::Hr(none), 0);
    EXPECT_EQ(ChannelClient::ObjectOf(none), 0);
    // Without a drawing ZoomExtents gives the result 1, which is not an error. The window test
    // below expects 0 from the same call while a drawing is open.
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomExtents")), 1);
    const QJsonObject arx = client.Call(app, "ListArx");
    // The type of the result is checked apart from its content, so even an empty list has to come
    // back as an array of the right type.
    EXPECT_EQ(arx["result"].toObject()["vt"].toInt(), 0x2008);
    EXPECT_TRUE(ChannelClient::ValueOf(arx).toArray().isEmpty());
    const QJsonObject drx = client.Call(app, "ListDrx");
    ASSERT_EQ(ChannelClient::Hr(drx), 0);
    EXPECT_EQ(drx["result"].toObject()["vt"].toInt(), 0x2008);
    for (const QJsonValue& module : ChannelClient::ValueOf(drx).toArray())
        EXPECT_TRUE(module.toString().endsWith(".tx", Qt::CaseInsensitive)) << module.toString().toStdString();

    // Quit closes the main window as the user does, which ends the program through a drawing's "_EXIT".
    ASSERT_EQ(ChannelClient::Hr(client.Call(documents, "Add", {Missing()})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// The program starts with no registration run before it. The active object is still found by its
// class id, but turning a member name into a dispid fails. This is why the tests that call Start
// themselves and then use names run a registration switch first.
TEST_F(AutomationEndToEnd, WithoutTheRegisteredTypeLibraryNamesAreNotResolved)
{
    Start({"-nologo"});
    ChannelClient client;
    ASSERT_TRUE(client.Connect(PublicChannel()));
    const qint64 app =
        client.Request({{"op", "getActiveObject"}, {"clsid", "{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"}})["object"]
            .toInteger();
    ASSERT_NE(app, 0);
    EXPECT_EQ(
        ChannelClient::Hr(client.Request({{"op", "getIDsOfNames"}, {"object", app}, {"names", QJsonArray{"Name"}}})),
        0x8002801DLL);
    // Quit cannot be called by name here, since names do not resolve, so the process is asked to
    // terminate.
    program.terminate();
}

TEST_F(AutomationEndToEnd, AServerStartedForClientsEndsAfterItsLastObjectAndAUserStartDoesNot)
{
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    // Both starts below get the same short times, so the difference in how the two processes end
    // comes from the switches they were started with.
    const QMap<QString, QString> fast{{"ORVEL_AUTOMATION_TIMEOUT_MS", "50"}, {"ORVEL_AUTOMATION_PAUSE_MS", "0"}};

    // A user start: letting go of the active object never ends the program.
    Start({"-nologo"}, fast);
    {
        ChannelClient client;
        ASSERT_TRUE(client.Connect(PublicChannel()));
        const QJsonObject active = client.Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}});
        ASSERT_EQ(ChannelClient::Hr(client.Request({{"op", "release"}, {"object", active["object"]}})), 0);
        client.Close();
    }
    // The wait of 1000 ms is twenty times the 50 ms set above, so a program that ended itself
    // after the last release would have had ample time to do so.
    EXPECT_FALSE(program.waitForFinished(1000)) << "the user's program keeps running";
    {
        // The second client also shows that the program still serves after the first has released
        // its object and gone. It then quits the program, so that the next start runs alone.
        ChannelClient client;
        ASSERT_TRUE(client.Connect(PublicChannel()));
        const qint64 app = client.ActiveApplication();
        client.Call(app, "Quit");
    }
    ASSERT_EQ(Finish(), 0);

    // Started for clients: a new object within the quiet period keeps it, the last one going ends it.
    Start({"-embedding"}, fast);
    // The channel name is made of the user id and the process id, so it can be built only after
    // Start. For user 1000 and process 4321 it would end in 1000_4321.
    const QString channel =
        QDir(Path("runtime"))
            .filePath(QStringLiteral("CAD_Application_CZrAutomation%1_%2").arg(getuid()).arg(program.processId()));
    ChannelClient client;
    ASSERT_TRUE(client.Connect(channel));
    EXPECT_FALSE(QFile::exists(PublicChannel())) << "no active object in a process started for clients";
    EXPECT_EQ(ChannelClient::Hr(client.Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}})),
              0x800401E3LL);
    const QJsonObject first = client.Request({{"op", "createInstance"}, {"progid", "ZEMB_AC_X.AcadApplication"}});
    ASSERT_EQ(ChannelClient::Hr(first), 0);
    // This release leaves the program without any object and begins the quiet period. The next
    // request has to follow at once: a slow step put in between could let the program end before
    // the second object is made.
    client.Request({{"op", "release"}, {"object", first["object"]}});
    const QJsonObject second = client.Request({{"op", "createInstance"}, {"progid", "ZEMB_AC_X.AcadApplication"}});
    ASSERT_EQ(ChannelClient::Hr(second), 0) << "created within the quiet period";
    // The answer came from the running program, which still serves.
    EXPECT_EQ(ChannelClient::Hr(client.Request(
                  {{"op", "getIDsOfNames"}, {"object", second["object"]}, {"names", QJsonArray{"ActiveDocument"}}})),
              0);
    // The client keeps its connection open while the program is expected to end, so it is the last
    // object that keeps such a server running and not a connected client.
    client.Request({{"op", "release"}, {"object", second["object"]}});
    EXPECT_EQ(Finish(30000), 0);
}

TEST_F(AutomationEndToEnd, ACallArrivesWhileACommandWaitsForItsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    // The dispid is looked up beforehand because client.Call waits for the answer, and the first
    // command cannot return until the second one has answered it. Send returns a number at once,
    // and Await later collects the reply that belongs to it.
    const QJsonObject ids =
        client.Request({{"op", "getIDsOfNames"}, {"object", doc}, {"names", QJsonArray{"SendCommand"}}});
    const QJsonValue sendCommand = ids["dispids"].toArray().at(0);
    // SETVAR asks for the value inside the first call; the second call, on the same
    // connection, answers it, and both calls return.
    const int asking = client.Send({{"op", "invoke"},
                                    {"object", doc},
                                    {"dispid", sendCommand},
                                    {"flags", 1},
                                    {"args", QJsonArray{Text("SETVAR LTSCALE\n")}}});
    // Without this wait the "5" could be sent before SETVAR has asked, and the test would no
    // longer show a call arriving during a waiting command.
    ASSERT_TRUE(WaitForPrompt(PublicChannel(), QStringLiteral("LTSCALE"))) << "SETVAR never asked";
    const int answering = client.Send(
        {{"op", "invoke"}, {"object", doc}, {"dispid", sendCommand}, {"flags", 1}, {"args", QJsonArray{Text("5\n")}}});
    EXPECT_EQ(ChannelClient::Hr(client.Await(answering)), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Await(asking)), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 5.0);
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

// A drawing a client opens read-only says so and is never written; one opened
// without the flag (or with it false) is an ordinary drawing.
TEST_F(AutomationEndToEnd, ADrawingOpenedReadOnlyIsNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const QString text = QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const QString drawing = Write(QStringLiteral("work/kept.dxf"), text);
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    // The flag is tried as a boolean, as the number 1, which counts as true, and left out, which
    // counts as false. The writable cases come last and do not save, so the file holds the same
    // text in each pass.
    const std::pair<QJsonObject, bool> cases[] = {
        {FlagArgument(true), true}, {Int(1), true}, {FlagArgument(false), false}, {Missing(), false}};
    for (const auto& [flag, readOnly] : cases) {
        SCOPED_TRACE(QJsonDocument(flag).toJson(QJsonDocument::Compact).toStdString());
        const QJsonObject opened = client.Call(documents, "Open", {Text(drawing), flag});
        ASSERT_EQ(ChannelClient::Hr(opened), 0);
        const qint64 kept = ChannelClient::ObjectOf(opened);
        ExpectReadOnlyAndKept(kept, readOnly, drawing, text);
    }
    // A text that is no truth value is refused before anything is opened: the count is still 1,
    // the drawing the session began with.
    EXPECT_EQ(ChannelClient::Hr(client.Call(documents, "Open", {Text(drawing), Text("maybe")})),
              ChannelClient::kTypeMismatch);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1) << "nothing was opened";
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// An add-on opens a drawing read-only as a client does: the drawing says so and
// is never written; opened without the flag it is an ordinary drawing.
TEST_F(AutomationEndToEnd, ADrawingAnAddOnOpensReadOnlyIsNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const QString text = QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const QString drawing = Write(QStringLiteral("work/kept.dxf"), text);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand",
                                            {Text(QStringLiteral("(addon-load \"%1\")\n").arg(ADDON_PROBE_PATH))})),
              0);
    // The add-on is loaded once, before this loop, and then used for both flags. The numbers 1 and
    // 0 go into the typed LISP call as its last argument.
    for (const auto& [flag, readOnly] : {std::pair{1, true}, std::pair{0, false}}) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(
            ChannelClient::Hr(client.Call(
                doc, "SendCommand", {Text(QStringLiteral("(probe-doc 310 \"%1\" %2)\n").arg(drawing).arg(flag))})),
            0);
        // SendCommand does not hand back the drawing the add-on opened, so it is taken from
        // ActiveDocument. If that is still the session's own drawing the open did nothing, and the
        // test stops before the helper would close the wrong one.
        const qint64 opened = ChannelClient::ObjectOf(client.Get(app, "ActiveDocument"));
        ASSERT_NE(opened, doc) << "nothing was opened";
        ExpectReadOnlyAndKept(opened, readOnly, drawing, text);
    }
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// An add-on that closes the drawing or gives it another one, called while a
// prompt waits in it, would pull the drawing from under the prompt's caller
// (which then waits for ever, or picks in a drawing that is gone): the call
// fails and changes nothing, and the prompt takes its answer as before. At
// the idle prompt the same calls work.
TEST_F(AutomationEndToEnd, AnAddOnLeavesTheDrawingOfAWaitingPromptInPlace)
{
    // The drawing holds a single line from 0,0 to 10,0. The point 5,0 typed later lies in the
    // middle of it, so the waiting pick has exactly one object to find.
    const QString drawing = Write(QStringLiteral("work/line.dxf"),
                                  QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
                                                 "11\n10.0\n21\n0.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n"));
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo", drawing}));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand",
                                            {Text(QStringLiteral("(addon-load \"%1\")\n").arg(ADDON_PROBE_PATH))})),
              0);
    // Each call returns a result code to LISP. The order counts further down: the first entry
    // closes the drawing, so it has to be the last one used there.
    const QString calls[] = {QStringLiteral("(probe-doc 316 0)"),
                             QStringLiteral("(probe-doc 312 \"%1\" 0)").arg(drawing),
                             QStringLiteral("(probe-doc 308 \"other.dxf\" \"\")")};
    for (const QString& call : calls) {
        SCOPED_TRACE(call.toStdString());
        // The channel takes the next call only once the pick is asked for.
        const int picking =
            client.SendInvoke(utility, "GetEntity", 1, QJsonArray{Missing(), Missing(), Text("Pick: ")});
        // The result of SendCommand says that the line ran, not what the add-on answered. The code
        // is therefore stored in USERI1, as in (setvar "USERI1" (probe-doc 316 0)), and read back
        // from there.
        const QString typed = QStringLiteral("(setvar \"USERI1\" %1)\n").arg(call);
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(typed)})), 0);
        // A fatal check: if the drawing were gone, there would be no prompt left to answer and
        // Await below could wait in vain.
        ASSERT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1) << "closed under the prompt";
        EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("USERI1")})).toInt(),
                  OdRoadResult::kError);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("5,0\n")})), 0);
        const QJsonObject picked = client.Await(picking);
        ASSERT_EQ(ChannelClient::Hr(picked), 0);
        EXPECT_TRUE(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(picked), "ObjectName"))
                        .toString()
                        .endsWith(QStringLiteral("Line")))
            << "the line was picked";
    }
    // Now that no prompt waits, the calls go through. The one that gives the drawing another file
    // comes first, because after the close doc takes no further commands.
    for (const QString& call : {calls[2], calls[0]})
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(call + QStringLiteral("\n"))})), 0);
    // The count is polled, so the close may finish some time after the call that asked for it has
    // returned.
    EXPECT_TRUE(WaitUntil([&] { return ChannelClient::ValueOf(client.Get(documents, "Count")).toInt() == 0; }));
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A LISP loop in another drawing lets an add-on's call in while it still uses
// its drawing: the add-on's close of that (active) drawing fails and leaves it
// open; once the loop is cancelled the close works.
TEST_F(AutomationEndToEnd, AnAddOnLeavesAnotherDrawingWhoseLispRunsOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand",
                                            {Text(QStringLiteral("(addon-load \"%1\")\n").arg(ADDON_PROBE_PATH))})),
              0);
    // The new drawing becomes the active one, so the add-on's close acts on it even though the
    // call is typed in the first drawing. The first drawing stays open and holds USERI1, which can
    // be read after the close.
    const qint64 looping = ChannelClient::ObjectOf(client.Call(documents, "Add"));
    ASSERT_NE(looping, 0);
    const auto sending = [&](const char* text) {
        return client.SendInvoke(looping, "SendCommand", 1, QJsonArray{Text(QString::fromLatin1(text))});
    };
    // The channel takes the next call only once the loop runs.
    const int loop = sending("(while t (setq a 1))\n");
    // The same line is sent twice, once during the loop and once after it. USERI1 has to change
    // from kError to kNormal and the count from 2 to 1, so only the running loop can account for
    // the refusal.
    const QString closing = QStringLiteral("(setvar \"USERI1\" (probe-doc 316 0))\n");
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(closing)})), 0);
    ASSERT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 2) << "closed under the loop";
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("USERI1")})).toInt(), OdRoadResult::kError);
    // The cancel goes to the drawing that runs the loop. Both replies are collected before the
    // close is tried again, because the loop's own call has to have returned by then.
    const int cancelling = sending("^C");
    EXPECT_EQ(ChannelClient::Hr(client.Await(cancelling)), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Await(loop)), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(closing)})), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("USERI1")})).toInt(), OdRoadResult::kNormal);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A drawing whose prompt still waits for its answer is not closed under the
// waiting call, alone or with all the others: the close fails and changes
// nothing, the prompt takes its answer as before, and afterwards the drawing closes.
TEST_F(AutomationEndToEnd, ADrawingWaitingForAnAnswerIsNotClosedUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    ASSERT_NE(utility, 0);
    // One waiting call and how to end it: object, member and args start it, and answer is what is
    // typed to satisfy its prompt. A null answered means that the call returns nothing worth
    // comparing, so just its result code is checked.
    struct Asking
    {
        const char* what;
        qint64 object;
        const char* member;
        QJsonArray args;
        const char* answer;
        QJsonValue answered;
    };
    const Asking askings[] = {
        {"a command's prompt", doc, "SendCommand", {Text("_SETVAR\nLTSCALE\n")}, "4\n", QJsonValue()},
        {"a client's prompt", utility, "GetString", {Int(0), Text("Name: ")}, "plan\n", QJsonValue("plan")},
    };
    // Two askings and two closers make four passes over the same drawing. That works because each
    // close is expected to fail, so the drawing is still there for the next pass.
    const std::pair<const char*, qint64> closers[] = {{"the drawing", doc}, {"every drawing", documents}};
    for (const Asking& asking : askings)
        for (const auto& [closing, closer] : closers) {
            SCOPED_TRACE(std::string(asking.what) + ", closing " + closing);
            // The channel takes the next call only once this one waits at its prompt.
            const int pending = client.SendInvoke(asking.object, asking.member, 1, asking.args);
            const QJsonObject closed =
                closer == doc ? client.Call(doc, "Close", {FlagArgument(false)}) : client.Call(documents, "Close");
            // This check is fatal because the rest of the pass types an answer into the drawing
            // and waits for the pending reply, which makes no sense once the drawing has closed.
            ASSERT_EQ(ChannelClient::Hr(closed), ChannelClient::kFail);
            EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1);
            EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(asking.answer)})), 0);
            const QJsonObject reply = client.Await(pending);
            EXPECT_EQ(ChannelClient::Hr(reply), 0);
            if (!asking.answered.isNull()) {
                EXPECT_EQ(ChannelClient::ValueOf(reply), asking.answered);
            }
        }
    // The 4 was typed as the answer to SETVAR, so reading 4.0 here shows that the refused closes
    // did not cost the prompt its answer.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 4.0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Close", {FlagArgument(false)})), 0) << "nothing waits now";
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(documents, "Add", {Missing()})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A LISP loop typed at the prompt, or run by a command LISP defined, lets calls
// in while it still uses its drawing: a client's close of that drawing, alone or
// with all the others, fails and changes nothing; once the loop is cancelled the
// drawing closes.
TEST_F(AutomationEndToEnd, ADrawingRunningALispLoopIsNotClosedUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    // Defining c:spin makes SPIN a command that can be typed like any other. This lets the same
    // endless loop run in two ways, as a bare expression and inside a command.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("(defun c:spin () (while t (setq a 1)))\n")})),
              0);
    const QJsonObject ids =
        client.Request({{"op", "getIDsOfNames"}, {"object", doc}, {"names", QJsonArray{"SendCommand"}}});
    const QJsonValue sendCommand = ids["dispids"].toArray().at(0);
    // Sends the text and returns the request number without waiting, since a loop's call does not
    // return until it is cancelled. The dispid is looked up once above, so no name lookup is
    // needed while a loop runs.
    const auto sending = [&](const char* text) {
        return client.Send({{"op", "invoke"},
                            {"object", doc},
                            {"dispid", sendCommand},
                            {"flags", 1},
                            {"args", QJsonArray{Text(QString::fromLatin1(text))}}});
    };
    const std::pair<const char*, qint64> closers[] = {{"the drawing", doc}, {"every drawing", documents}};
    for (const char* loop : {"(while t (setq a 1))\n", "SPIN\n"})
        for (const auto& [closing, closer] : closers) {
            SCOPED_TRACE(std::string(loop) + ", closing " + closing);
            // The channel takes the next call only once the loop runs.
            const int looping = sending(loop);
            const QJsonObject closed =
                closer == doc ? client.Call(doc, "Close", {FlagArgument(false)}) : client.Call(documents, "Close");
            EXPECT_EQ(ChannelClient::Hr(closed), ChannelClient::kFail);
            EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 1);
            const int cancelling = sending("^C");
            // Both replies have to be in before the next pass starts, or a new loop would be sent
            // while the old one still runs in the drawing.
            EXPECT_EQ(ChannelClient::Hr(client.Await(cancelling)), 0);
            EXPECT_EQ(ChannelClient::Hr(client.Await(looping)), 0);
        }
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "Close", {FlagArgument(false)})), 0) << "nothing runs now";
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(documents, "Count")).toInt(), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A LISP loop a client started runs until a cancel comes, from the same
// client here ("^C", as the macro language writes it): both calls then return
// and the program takes calls as before.
TEST_F(AutomationEndToEnd, AClientsCancelStopsALispLoopAnotherCallStarted)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const QJsonObject ids =
        client.Request({{"op", "getIDsOfNames"}, {"object", doc}, {"names", QJsonArray{"SendCommand"}}});
    const QJsonValue sendCommand = ids["dispids"].toArray().at(0);
    const int looping = client.Send({{"op", "invoke"},
                                     {"object", doc},
                                     {"dispid", sendCommand},
                                     {"flags", 1},
                                     {"args", QJsonArray{Text("(while t (setq a 1))\n")}}});
    // The cancel is sent right after the loop on the same connection, without waiting for a
    // prompt. It has to be taken while the first call is still open, as that call would otherwise
    // not return.
    const int cancelling = client.Send(
        {{"op", "invoke"}, {"object", doc}, {"dispid", sendCommand}, {"flags", 1}, {"args", QJsonArray{Text("^C")}}});
    EXPECT_EQ(ChannelClient::Hr(client.Await(cancelling)), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Await(looping)), 0);
    // LTSCALE was not touched in this test, so the value 1.0 is the one the drawing began with.
    // The call is there to show that the program answers again after the cancel.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 1.0);
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

// A peer that begins a frame and never completes it does not hold its
// connection: the program drops it, and other peers go on being served.
TEST_F(AutomationEndToEnd, AFrameThatNeverCompletesIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    QLocalSocket stalled;
    stalled.connectToServer(PublicChannel());
    ASSERT_TRUE(stalled.waitForConnected(kPatientMs));
    // A frame is a length of four bytes, lowest byte first, followed by that many bytes of JSON.
    // Here 100 bytes are announced and 6 are sent, so the program is left waiting for 94 more.
    const quint32 announced = qToLittleEndian(quint32(100));
    stalled.write(reinterpret_cast<const char*>(&announced), 4);
    stalled.write("{\"op\":");
    stalled.flush();
    QElapsedTimer clock;
    clock.start();
    // Waits in steps of one second for at most two minutes and stops as soon as the program has
    // dropped the connection. The fixture's own client stays connected meanwhile, and its Quit
    // afterwards shows that it is still served.
    while (stalled.state() == QLocalSocket::ConnectedState && clock.elapsed() < 120000)
        stalled.waitForDisconnected(1000);
    EXPECT_NE(stalled.state(), QLocalSocket::ConnectedState) << "the half frame still holds its connection";
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

TEST_F(AutomationEndToEnd, WindowMembersActOnTheMainWindowAndTheDrawingsWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    EXPECT_NE(ChannelClient::ValueOf(client.Get(app, "HWND")).toInteger(), 0);
    EXPECT_NE(ChannelClient::ValueOf(client.Get(doc, "HWND")).toInteger(), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(app, "Visible")).toBool(), true);
    // Only -1 shows: 1 counts as false and hides the window, which then reads minimised.
    EXPECT_EQ(ChannelClient::Hr(client.Put(app, "Visible", Int(1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(app, "Visible")).toBool(), false);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(app, "WindowState")).toInt(), 2);
    EXPECT_EQ(ChannelClient::Hr(client.Put(app, "Visible", Int(-1))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(app, "Visible")).toBool(), true);
    EXPECT_EQ(ChannelClient::Hr(client.Put(app, "Width", Int(700))), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(app, "Width")).toInt(), 700);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "ZoomExtents")), 0) << "a drawing is open";
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

TEST_F(AutomationEndToEnd, ThePythonClientDrivesTheProgramAsTheReadmeShows)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    Start({"-nologo"});
    // This client connects only to find out that the public channel is up, and closes again. The
    // Python client started below can then connect without having to wait for the program.
    ChannelClient waiter;
    ASSERT_TRUE(waiter.Connect(PublicChannel()));
    waiter.Close();
    const QString target = Path("work/plan.dxf");
    // Both placeholders are filled by one arg() call, so a percent sign in the scripts path is not
    // taken for the second placeholder. Each path is put between single quotes to make it a Python
    // string.
    const QString script =
        QStringLiteral("import sys; sys.path.insert(0, %1)\n"
                       "from orvel_automation import Client\n"
                       "with Client.connect() as orvel:\n"
                       "    app = orvel.active_object()\n"
                       "    import time\n"
                       "    doc = app.get('ActiveDocument')\n"
                       "    while doc is None:\n"
                       "        time.sleep(0.1)\n"
                       "        doc = app.get('ActiveDocument')\n"
                       "    doc.call('SetVariable', 'LTSCALE', 2.5)\n"
                       "    for bad in (float('nan'), [0.0, float('inf'), 0.0]):\n"
                       "        try:\n"
                       "            doc.call('SetVariable', 'INSBASE' if isinstance(bad, list) else 'LTSCALE', bad)\n"
                       "        except ValueError:\n"
                       "            print('refused')\n"
                       "    doc.call('SendCommand', 'SETVAR LTSCALE 3\\n')\n"
                       "    print(float(doc.call('GetVariable', 'LTSCALE')))\n"
                       "    print([d.get('Name') == doc.get('Name') for d in app.get('Documents')])\n"
                       "    layer = doc.get('ActiveLayer')\n"
                       "    doc.put('ActiveLayer', doc.call('HandleToObject', layer.get('Handle')))\n"
                       "    print(doc.get('ActiveLayer').get('Name'))\n"
                       "    doc.get('Plot').call('SetLayoutsToPlot', ['Model', 'Layout1'])\n"
                       "    print('names')\n"
                       "    doc.call('SaveAs', %2, 13)\n"
                       "    app.call('Quit')\n")
            .arg(QStringLiteral("'" ORVEL_SOURCE_DIR "/scripts'"), QStringLiteral("'") + target + QStringLiteral("'"));
    QProcess client;
    client.setProcessEnvironment(ProgramEnvironment(true));
    client.start(python, {QStringLiteral("-c"), script});
    // The script has 60 seconds, which also bounds its loop that waits for a first drawing. It
    // ends by calling Quit, so the program is expected to finish by itself afterwards.
    ASSERT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The lines follow the script: "refused" for the NaN and again for the point with an infinity,
    // then LTSCALE as 3.0, one open drawing that matches the active one, the active layer "0", and
    // "names" once the list of layouts has been accepted.
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(),
              QStringLiteral("refused\nrefused\n3.0\n[True]\n0\nnames"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(Finish(), 0);
}

// A drawing another program made, read through the README's client: its
// hatch is told as a hatch on its layer (not as the groups it is held as),
// and a real variable comes back as a real even when it is whole. A layer
// name longer than a drawing file keeps (255) is refused, as a new name
// and as a rename.
TEST_F(AutomationEndToEnd, ThePythonClientSeesADrawingFromAnotherProgramAsItIs)
{
    const QString drawing = Path("work/other.dxf");
    // The helper script prints nothing, so success gives an empty string and not a null one. That
    // is why isNull() decides and not isEmpty(), which would skip the test each time.
    if (PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                         "d = ezdxf.new('R2010')\n"
                                         "d.layers.add('H')\n"
                                         "h = d.modelspace().add_hatch(color=2, dxfattribs={'layer': 'H'})\n"
                                         "h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)\n"
                                         "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'H'})\n"
                                         "d.saveas(sys.argv[1])\n"),
                          {drawing})
            .isNull())
        GTEST_SKIP() << "python3 with ezdxf makes the drawing";
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    Start({"-nologo", drawing});
    ChannelClient waiter;
    ASSERT_TRUE(waiter.Connect(PublicChannel()));
    waiter.Close();
    // The script prints one line for each thing it checks, so a missing or extra entity in model
    // space shifts the output and fails the comparison below. A refusal may be any exception here,
    // and the script goes on after it.
    const QString script = QStringLiteral("import sys, time; sys.path.insert(0, '" ORVEL_SOURCE_DIR "/scripts')\n"
                                          "from orvel_automation import Client\n"
                                          "with Client.connect() as orvel:\n"
                                          "    app = orvel.active_object()\n"
                                          "    doc = app.get('ActiveDocument')\n"
                                          "    while doc is None:\n"
                                          "        time.sleep(0.1)\n"
                                          "        doc = app.get('ActiveDocument')\n"
                                          "    for entity in doc.get('ModelSpace'):\n"
                                          "        print(entity.get('ObjectName'), entity.get('Layer'))\n"
                                          "    print(repr(doc.call('GetVariable', 'LTSCALE')))\n"
                                          "    layers = doc.get('Layers')\n"
                                          "    for name in ('L' * 256, 'L' * 255):\n"
                                          "        try:\n"
                                          "            print(len(layers.call('Add', name).get('Name')))\n"
                                          "        except Exception:\n"
                                          "            print('refused')\n"
                                          "    try:\n"
                                          "        layers.call('Item', 'H').put('Name', 'M' * 300)\n"
                                          "    except Exception:\n"
                                          "        print('refused')\n"
                                          "    app.call('Quit')\n");
    QProcess client;
    client.setProcessEnvironment(ProgramEnvironment(true));
    client.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    ASSERT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    // The hatch and the line both report layer H. LTSCALE is printed with repr, so a whole number
    // returned as an integer would show as 1 and not 1.0. The name of 256 letters is refused, the
    // one of 255 is kept at full length, and the rename to 300 is refused.
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(),
              QStringLiteral("OdDbHatch H\nOdDbLine H\n1.0\nrefused\n255\nrefused"));
    EXPECT_EQ(Finish(), 0);
}

} // namespace
