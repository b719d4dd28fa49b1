/*
 * Checks file streams, memory streams, the module linker and the assert hook. File tests compare
 * the target on disk before and after close, and memory tests probe the limits of seeking, reading
 * and writing. Linker tests load modules both from a registered factory and from a real shared
 * object, using call counters or the module's own answer to see that initApp and uninitApp ran.
 * The linker and the assert handler are shared by the whole program, so the tests undo what they
 * change there.
 */
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdFileBuf.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdRxSystemServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace stream_module_test {

// A file that cannot be opened gives a marker text and not an empty array, so a comparison can
// tell a missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the characters without the terminating zero, so six letters make exactly six bytes.
void writeText(OdStreamBuf* stream, const char* text)
{
    stream->putBytes(text, static_cast<std::uint32_t>(std::strlen(text)));
}

TEST(FileStreamTest, AWrittenFileReplacesTheOldOneOnlyWhenClosed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("drawing.dxf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    {
        // Even with kCreateAlways, opening must leave the existing file as it is. The service
        // object is a temporary that ends with this statement, while the stream goes on without
        // it.
        OdStreamBufPtr abandoned = OdStaticRxObject<OdRxSystemServices>().createFile(
            OdString(path), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
        writeText(abandoned.get(), "half a drawing");
        // dropped without close: an error path
    }
    EXPECT_EQ(readAll(path), QByteArray("old contents"));

    OdWrFileBufPtr file = OdRxObjectImpl<OdWrFileBuf>::createObject();
    file->open(OdString(path));
    writeText(file.get(), "new contents");
    // Everything has been written by now, yet the target still shows the old text, because close
    // is the step that puts the new file in place.
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    file->close();
    EXPECT_EQ(readAll(path), QByteArray("new contents"));
}

TEST(FileStreamTest, OpenFailuresCarryTheirCodes)
{
    QTemporaryDir folder;
    OdStaticRxObject<OdRxSystemServices> services;
    struct Case
    {
        QString name;
        Oda::FileAccessMode access;
        Oda::FileCreationDisposition disposition;
        OdResult code;
    };
    // An empty name has a code of its own. A missing file is refused for writing too, since
    // kOpenExisting does not create one, and a folder cannot be opened as a file.
    const Case cases[] = {
        {QString(), Oda::kFileRead, Oda::kOpenExisting, eNoFileName},
        {folder.filePath("missing.dxf"), Oda::kFileRead, Oda::kOpenExisting, eCantOpenFile},
        {folder.filePath("missing.dxf"), Oda::kFileWrite, Oda::kOpenExisting, eCantOpenFile},
        {folder.path(), Oda::kFileRead, Oda::kOpenExisting, eCantOpenFile},
    };
    for (const Case& c : cases) {
        try {
            services.createFile(OdString(c.name), c.access, Oda::kShareDenyNo, c.disposition);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name.toStdString();
        } catch (const OdError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name.toStdString();
        }
    }
    // These two queries report a missing file with -1 and do not throw, unlike createFile.
    EXPECT_EQ(services.getFileSize(OdString(folder.filePath("missing.dxf"))), -1);
    EXPECT_EQ(services.getFileMTime(OdString(folder.filePath("missing.dxf"))), -1);
}

TEST(MemoryStreamTest, SeeksStayInsideAndReadsPastTheEndThrow)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    writeText(stream.get(), "abcdef");
    // Six bytes allow positions 0 to 6, where 6 is the end at which the next write would go.
    // Position 7 is the first one refused.
    EXPECT_THROW(stream->seek(7, OdDb::kSeekFromStart), OdError);
    EXPECT_EQ(stream->tell(), 6u); // unchanged by the refused seek
    // Two back from the end is 6 - 2 = 4, which leaves "ef" to read. After that the position is 6
    // again, and one more byte cannot be read.
    EXPECT_EQ(stream->seek(-2, OdDb::kSeekFromEnd), 4u);
    char two[2];
    stream->getBytes(two, 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_THROW(stream->getByte(), OdError);

    OdMemoryStreamPtr copy = OdMemoryStream::createNew();
    // The range runs from the first position up to but without the second, so 1 to 3 copies the
    // two bytes "bc".
    stream->copyDataTo(copy.get(), 1, 3);
    stream->copyDataTo(copy.get(), 2, 2); // empty range copies nothing
    EXPECT_EQ(copy->length(), 2u);

    char block[4] = {};
    // The stream works on the caller's array, which has to outlive it. Four characters fill it
    // completely.
    OdFlatMemStreamPtr flat = OdFlatMemStream::createNew(block, sizeof block);
    writeText(flat.get(), "1234");
    EXPECT_THROW(writeText(flat.get(), "5"), OdError); // the caller's block cannot grow
}

// Both counters are raised by CountingModule and set back at the start of the test that reads
// them.
int g_initCalls = 0;
int g_uninitCalls = 0;

class CountingModule : public OdRxModule
{
public:
    void initApp() override { ++g_initCalls; }
    void uninitApp() override { ++g_uninitCalls; }
};

OdRxModulePtr makeCountingModule()
{
    return OdRxObjectImpl<CountingModule>::createObject();
}

TEST(DynamicLinkerTest, BuiltInModulesLoadOnceAndAreFoundByFileName)
{
    g_initCalls = g_uninitCalls = 0;
    // The factory is registered under the decorated name, while the lookups below also use the
    // plain one. Both are reduced to the base ZRTestModule.
    odrxRegisterBuiltInModule(OdString(u"ZRTestModule_3.05_9"), &makeCountingModule);
    OdRxDynamicLinker* linker = odrxDynamicLinker();

    EXPECT_TRUE(linker->getModule(OdString(u"ZRTestModule")).isNull()); // asking does not load
    EXPECT_EQ(g_initCalls, 0);

    // No file is needed at this path: its base name leads to the registered factory.
    OdRxModulePtr module = linker->loadModule(OdString(u"/opt/orvel/ZRTestModule_3.05_9.tx"), true);
    ASSERT_FALSE(module.isNull());
    EXPECT_EQ(g_initCalls, 1);
    // The second load answers the module that is already there, and initApp does not run again.
    EXPECT_EQ(linker->loadModule(OdString(u"ZRTestModule"), true).get(), module.get());
    EXPECT_EQ(g_initCalls, 1);
    for (const OdChar* name : {u"ZRTestModule", u"ZRTestModule.tx", u"ZRTestModule_3.05_9.tx"})
        EXPECT_EQ(linker->getModule(OdString(name)).get(), module.get()) << OdString(name).toUtf8();
    EXPECT_EQ(module->moduleName(), OdString(u"/opt/orvel/ZRTestModule_3.05_9.tx"));
    // A module given another name is found by that name's base alone.
    module->setModuleName(OdString(u"/opt/orvel/ZRRenamedModule_3.05_9.tx"));
    EXPECT_EQ(linker->getModule(OdString(u"ZRRenamedModule")).get(), module.get());
    EXPECT_TRUE(linker->getModule(OdString(u"ZRTestModule")).isNull());
    // The name is put back because the unload below looks for ZRTestModule.
    module->setModuleName(OdString(u"/opt/orvel/ZRTestModule_3.05_9.tx"));

    // Unloading runs uninitApp although module still holds a reference. A second unload finds
    // nothing and answers false.
    EXPECT_TRUE(linker->unloadModule(OdString(u"ZRTestModule")));
    EXPECT_EQ(g_uninitCalls, 1);
    EXPECT_TRUE(linker->getModule(OdString(u"ZRTestModule")).isNull());
    EXPECT_FALSE(linker->unloadModule(OdString(u"ZRTestModule")));
    // Takes the factory back out, so later tests cannot load the module by its name.
    odrxUnregisterBuiltInModule(OdString(u"ZRTestModule"));
}

TEST(DynamicLinkerTest, RelativeOrMissingFilesAreNeverSearchedFor)
{
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    // The linker is shared with the other tests, so the count is compared with its value at the
    // start and not with zero.
    const std::uint32_t before = linker->numModules();
    // Without a program folder a relative name has nowhere safe to resolve.
    EXPECT_TRUE(linker->loadModule(OdString(u"libQt6Core.so.6"), true).isNull());
    EXPECT_TRUE(linker->loadModule(OdString(u"/nonexistent/ZRNothing_3.05_9.tx"), true).isNull());
    EXPECT_EQ(linker->numModules(), before);
    // Valid indexes end at the count minus one, so the count itself is the first one refused.
    EXPECT_THROW(linker->getModule(before), OdError_InvalidIndex);
}

TEST(DynamicLinkerTest, ASharedObjectLoadsByAbsolutePathThroughItsEntryPoint)
{
    const OdString path(ORVEL_SAMPLE_MODULE_PATH);
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    OdRxModulePtr module = linker->loadModule(path, false);
    ASSERT_FALSE(module.isNull());
    EXPECT_EQ(module->appName(), OdString(u"SampleModule initialised")); // initApp ran in the module
    EXPECT_EQ(linker->getModule(OdString(u"ZRSampleModule")).get(), module.get());
    // Gives up the test's own reference first, so this unload happens with no holder left here;
    // the second half covers the opposite case.
    module.release();
    EXPECT_TRUE(linker->unloadModule(OdString(u"ZRSampleModule.tx")));
    EXPECT_TRUE(linker->getModule(path).isNull());

    // Unloaded while a caller still holds the module: its code stays mapped.
    OdRxModulePtr held = linker->loadModule(path, false);
    ASSERT_FALSE(held.isNull());
    EXPECT_TRUE(linker->unloadModule(path));
    EXPECT_EQ(held->appName(), OdString(u"SampleModule")); // uninitApp ran; the call still works
    held.release();

    // A decorated name without extension ends in a point; the point is dropped
    // and the file without extension does not exist.
    EXPECT_TRUE(linker->loadModule(path.left(path.getLength() - 2), true).isNull());
}

TEST(SystemServicesTest, AssertHandlerIsSwappedAndRestored)
{
    // A lambda without captures is needed to pass as a plain function pointer, and it can reach
    // this vector only because the vector is static. For the same reason the vector has to be
    // cleared at each run.
    static std::vector<std::string> seen;
    seen.clear();
    const OdAssertFuncPtr previous =
        odSetAssertFunc([](const char* expression, const char*, int) { seen.emplace_back(expression); });
    ODA_ASSERT(1 + 1 == 3);
    // Setting a handler answers the one it replaces, here the lambda from above.
    EXPECT_EQ(odSetAssertFunc(nullptr) != nullptr, true);
    ODA_ASSERT(false); // no handler: nothing happens
    odSetAssertFunc(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 + 1 == 3"}));
}

} // namespace stream_module_test
