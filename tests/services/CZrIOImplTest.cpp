/*
 * Tests how file format modules are loaded from a folder and called through entries looked up by
 * name. Most cases use small fake libraries that lack some entries and can count their calls; the
 * last one uses the program's own modules. Since a failed read gives a null database whatever the
 * cause, the tests tell the causes apart with IsLoaded, the call counter or a direct lookup of the
 * entry.
 */
#include "services/CZrIOImpl.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/FormatModuleEntries.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

namespace {

using Module = CZrIOImpl::Module;

// The macro has to be a string literal supplied by the build, as QStringLiteral accepts nothing
// else.
const QString kFakes = QStringLiteral(ORVEL_FAKE_FORMAT_DIR);

// Opening the same path again reaches the library already loaded in this process, so the counter
// is the one the calls through io have raised. Ask before UnloadModules. -1 means the library has
// no counter, which differs from a count of 0.
int CallsOf(const CZrIOImpl& io, Module module)
{
    QLibrary library(io.ModulePath(module));
    auto calls = reinterpret_cast<int (*)()>(library.resolve("FAKE_FORMAT_CALLS"));
    return calls ? calls() : -1;
}

TEST(FormatModulesTest, AnEntryIsCalledByNameAndTheVersionComesBack)
{
    CZrIOImpl io(kFakes);
    CZrFileData::VkrVersion version = CZrFileData::kVkrVersionDefault;
    // The fake returns no database but does set the version, so the 21 below shows that the call
    // arrived and that its output reached the caller.
    EXPECT_TRUE(io.ReadVkrFile(CZrString(u"/drawings/a.vkr"), version).isNull());
    EXPECT_EQ(int(version), 21);
    EXPECT_EQ(CallsOf(io, Module::Vkr), 1);
    io.UnloadModules();
}

TEST(FormatModulesTest, AMissingEntryFailsAndTheModuleStaysLoaded)
{
    CZrIOImpl io(kFakes);
    EXPECT_FALSE(io.WriteShpFile(OdDbDatabasePtr(), CZrString(u"/drawings/a.shp")));
    EXPECT_TRUE(io.IsLoaded(Module::Shp));
    EXPECT_TRUE(io.ReadShpFile(CZrString(u"/drawings/a.shp")).isNull());
    // Only the read was counted: the write failed at the lookup of its entry and never got into
    // the module.
    EXPECT_EQ(CallsOf(io, Module::Shp), 1);

    // The DWF stand-in has no entry at all.
    EXPECT_TRUE(io.ReadDwfFile(CZrString(u"/drawings/a.dwf")).isNull());
    EXPECT_FALSE(io.WriteDwfFile(OdDbDatabasePtr(), CZrString(u"/drawings/a.dwf")));
    EXPECT_TRUE(io.IsLoaded(Module::Dwf));

    io.UnloadModules();
    EXPECT_FALSE(io.IsLoaded(Module::Shp));
    EXPECT_FALSE(io.IsLoaded(Module::Dwf));
    // Unloading again, with nothing loaded, does nothing.
    io.UnloadModules();
}

TEST(FormatModulesTest, AnAbsentModuleIsTriedAgainAtTheNextOperation)
{
    QTemporaryDir folder;
    CZrIOImpl io(folder.path());
    // The folder is still empty, so this first attempt finds no library. The failure must not be
    // remembered, or the copy made below would go unnoticed.
    EXPECT_TRUE(io.ReadDwfFile(CZrString(u"/drawings/a.dwf")).isNull());
    EXPECT_FALSE(io.IsLoaded(Module::Dwf));

    ASSERT_TRUE(
        QFile::copy(kFakes + QStringLiteral("/libZRDWFIO.so"), folder.filePath(QStringLiteral("libZRDWFIO.so"))));
    // Still null, because this fake has no read entry; the change shows only in IsLoaded.
    EXPECT_TRUE(io.ReadDwfFile(CZrString(u"/drawings/a.dwf")).isNull());
    EXPECT_TRUE(io.IsLoaded(Module::Dwf));
    io.UnloadModules();
}

// A relative folder would make the library found depend on the working directory or the loader's
// search path. ModulePath therefore answers with an empty path, and the read fails without loading
// anything.
TEST(FormatModulesTest, ModulesLoadOnlyByAbsolutePath)
{
    CZrIOImpl io(QStringLiteral("fake_formats"));
    EXPECT_TRUE(io.ModulePath(Module::Vkr).isEmpty());
    CZrFileData::VkrVersion version = CZrFileData::kVkrVersionDefault;
    EXPECT_TRUE(io.ReadVkrFile(CZrString(u"a.vkr"), version).isNull());
    EXPECT_FALSE(io.IsLoaded(Module::Vkr));
}

TEST(FormatModulesTest, TheProgramsOwnModulesRefuseEveryFormat)
{
    CZrIOImpl io(QStringLiteral(ORVEL_PROGRAM_DIR));
    CZrFileData::VkrVersion version = CZrFileData::kVkrVersionDefault;
    EXPECT_TRUE(io.ReadVkrFile(CZrString(u"/d/a.vkr"), version).isNull());
    EXPECT_FALSE(io.WriteVkrFile(OdDbDatabasePtr(), CZrString(u"/d/a.vkr"), version));
    EXPECT_TRUE(io.ReadDwfFile(CZrString(u"/d/a.dwf")).isNull());
    EXPECT_FALSE(io.WriteDwfFile(OdDbDatabasePtr(), CZrString(u"/d/a.dwf")));
    EXPECT_TRUE(io.ReadShpFile(CZrString(u"/d/a.shp")).isNull());
    EXPECT_FALSE(io.WriteShpFile(OdDbDatabasePtr(), CZrString(u"/d/a.shp")));
    // Loaded, with their entries there: the refusal is the modules' own.
    const std::pair<Module, const char*> entries[] = {
        {Module::Vkr, kVkrReadEntryName},  {Module::Vkr, kVkrWriteEntryName}, {Module::Dwf, kDwfReadEntryName},
        {Module::Dwf, kDwfWriteEntryName}, {Module::Shp, kShpReadEntryName},  {Module::Shp, kShpWriteEntryName}};
    // Must run before UnloadModules. Finding all six entries in loaded modules rules out a missing
    // library or name as the reason for the failures above.
    for (const auto& [module, name] : entries) {
        EXPECT_TRUE(io.IsLoaded(module)) << name;
        QLibrary library(io.ModulePath(module));
        EXPECT_NE(library.resolve(name), nullptr) << name;
    }
    io.UnloadModules();
}

} // namespace
