/*
 * Exercises the system services one concern at a time: rewording of warnings, file queries,
 * message texts and module loading. The fixture gives each test a fresh services object. The
 * module test also touches state shared by the whole process, namely the built-in module registry,
 * the assert handler and a call counter, so it resets the counter first and clears its handler and
 * registration as it goes.
 */
#include "services/CODASystemServices.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxModule.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "services/ServicesMainWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The wrapper lets a reference-counted object live as a plain member, without being deleted when
// its count falls.
class CODASystemServicesTest : public ::testing::Test
{
protected:
    OdStaticRxObject<CODASystemServices> services;
};

TEST_F(CODASystemServicesTest, WarningsAreRewordedForTheCommandWindow)
{
    // The match is case-sensitive: the AcDb prefix is dropped and AUDIT becomes CHECK, while
    // "acdb" and "Audit" pass unchanged. A line break is added each time, even to an empty text.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"AcDbLine failed AUDIT", u"Line failed CHECK\n"},
        {u"acdb and Audit stay", u"acdb and Audit stay\n"},
        {u"", u"\n"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CODASystemServices::RewordWarning(OdString(text)).toQString(), QString::fromUtf16(expected));
}

TEST_F(CODASystemServicesTest, TheTwoTrailingOperationsAnswerThree)
{
    EXPECT_EQ(services.reservedOperation1(), 3);
    EXPECT_EQ(services.reservedOperation2(), 3);
}

TEST_F(CODASystemServicesTest, FilesTimesAndSizes)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("a.dxf"));
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing flushes the five bytes; before that the size on disk could still be 0.
    file.close();

    EXPECT_EQ(services.getFileSize(OdString(path)), 5);
    // A missing file answers -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(services.getFileSize(OdString(missing)), -1);
    EXPECT_EQ(services.getFileMTime(OdString(missing)), -1);
    EXPECT_EQ(services.getFileCTime(OdString(missing)), -1);
    EXPECT_GT(services.getFileMTime(OdString(path)), 0);
    EXPECT_GT(services.getFileMTime(OdString(folder.path())), 0);

    // Converted to int so that the two flags can be combined into one mode with a bitwise or.
    const int read = int(Oda::kFileRead), write = int(Oda::kFileWrite);
    EXPECT_TRUE(services.accessFile(OdString(path), read | write));
    // A mode of 0 asks only whether the file exists, hence true here and false for the missing one
    // below.
    EXPECT_TRUE(services.accessFile(OdString(path), 0));
    EXPECT_FALSE(services.accessFile(OdString(missing), read));
    EXPECT_FALSE(services.accessFile(OdString(missing), 0));
    // Whether a new file could be written is answered without making one.
    EXPECT_TRUE(services.accessFile(OdString(missing), write));
    EXPECT_FALSE(QFile::exists(missing));

    // Caught by hand rather than with EXPECT_THROW because the error code matters too. The failure
    // line is reached only if nothing was thrown.
    try {
        services.createFile(OdString());
        ADD_FAILURE() << "an empty name must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eNoFileName);
    }
    try {
        services.createFile(OdString(missing));
        ADD_FAILURE() << "a missing file must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eCantOpenFile);
    }
    EXPECT_FALSE(services.createFile(OdString(path)).isNull());
}

TEST_F(CODASystemServicesTest, MessagesComeFromTheProgramsTable)
{
    EXPECT_EQ(services.formatMessage(48).toQString(), QStringLiteral("Can't open file"));
    // Besides looking up the text by its number, this form puts the argument into it.
    EXPECT_EQ(services.formatMsg(455, 12).toQString(), QStringLiteral("12 objects checked"));
}

// Lives outside the test because the module factory is a plain function and cannot carry state of
// its own.
int factoryCalls = 0;

OdRxModulePtr makeTestModule()
{
    ++factoryCalls;
    return OdRxObjectImpl<OdRxModule>::createObject();
}

// Keeps the current text as well as the history of texts set, so a test can see both what was
// shown and whether the original text was put back.
class StatusRecorder : public ServicesMainWindow
{
public:
    bool WriteCommandText(const QString&, CZrDocument*) override { return false; }
    void SetMainWindowDisabled(bool, bool) override {}
    void ShowPropertiesWindow(bool) override {}
    QObject* EventTarget() override { return nullptr; }
    QString StatusMessage() override { return current; }
    void SetStatusMessage(const QString& text) override
    {
        current = text;
        shown << text;
    }
    QString current = QStringLiteral("Ready");
    QStringList shown;
};

// Does nothing; its address serves as a mark to recognise later.
void keptHandler(const char*, const char*, int) {}

TEST_F(CODASystemServicesTest, ModulesLoadOnceUnderTheirDecoratedNameWithStatusText)
{
    odrxRegisterBuiltInModule(OdString(u"ServicesProbe"), &makeTestModule);
    StatusRecorder status;
    services.SetStatusTarget([&] { return &status; });
    odSetAssertFunc(&keptHandler);
    factoryCalls = 0;

    OdRxModule* first = services.loadModule(OdString(u"ServicesProbe.tx"));
    ASSERT_NE(first, nullptr);
    // The second load returns the same module without running the factory again and without status
    // texts: the two entries counted below are the loading text and the restored "Ready".
    EXPECT_EQ(services.loadModule(OdString(u"ServicesProbe.tx")), first);
    EXPECT_EQ(factoryCalls, 1);
    ASSERT_EQ(status.shown.size(), 2);
    EXPECT_TRUE(status.shown[0].startsWith(QStringLiteral("Loading ")));
    // The name given was ServicesProbe.tx; the decoration goes between the base name and the
    // extension.
    EXPECT_TRUE(status.shown[0].endsWith(QStringLiteral("ServicesProbe_3.05_9.tx...")));
    EXPECT_EQ(status.current, QStringLiteral("Ready"));
    // Setting a handler returns the previous one, so this both proves that loading left
    // keptHandler in place and removes it.
    EXPECT_EQ(odSetAssertFunc(nullptr), &keptHandler);

    // Unloading really drops the module, so the next load has to call the factory a second time.
    services.unloadModule(first);
    OdRxModule* again = services.loadModule(OdString(u"ServicesProbe.tx"));
    EXPECT_EQ(factoryCalls, 2);
    services.unloadModule(again);

    EXPECT_EQ(services.loadModule(OdString(u"NoSuchModule")), nullptr);
    // Cleared after the first failed attempt, so the check below covers the repeat alone: a name
    // that has already failed is refused without a status text.
    status.shown.clear();
    EXPECT_EQ(services.loadModule(OdString(u"NoSuchModule")), nullptr);
    EXPECT_TRUE(status.shown.isEmpty());
    // The registry outlives the fixture, so the entry has to be taken out by hand.
    odrxUnregisterBuiltInModule(OdString(u"ServicesProbe"));
}

} // namespace
