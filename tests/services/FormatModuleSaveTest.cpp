// Saving in the formats of the format modules: the drawing goes to the
// module through the services, and a module that is missing or refuses is
// named as the one that did not write, the previous file untouched.
#include "database/CZrDatabaseImpl.h"
#include "services/CZrIOImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "tests/database/FakeDatabaseServices.h"
#include "tests/support/FileContents.h"
#include "tests/support/ProgramDrawings.h"

#include "platform/kernel/ZrKernel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FormatModuleSave, TheModulesTypesGoToTheirModulesAndTheirRefusalIsTheirs)
{
    QTemporaryDir dir;
    FakeDatabaseServices messages;
    ScopedDatabaseServices scope(&messages);
    CZrSystemServicesImpl services;
    CZrIOImpl io(QStringLiteral(ORVEL_FAKE_FORMAT_DIR));
    services.SetIO(&io);
    SetZrSystemServices(&services);
    OdStaticRxObject<ProgramDrawingHost> host;
    ProgramDrawings drawings(host);

    const struct
    {
        const char* file;
        CZrIOImpl::Module module;
        const char* name;
    } cases[] = {{"plan.shp", CZrIOImpl::Module::Shp, "SHP"},
                 {"plan.dwf", CZrIOImpl::Module::Dwf, "DWF"},
                 {"plan.vkr", CZrIOImpl::Module::Vkr, "vkr"}};
    for (const auto& c : cases) {
        const QString plan = dir.filePath(QString::fromLatin1(c.file));
        WriteAll(plan, "previous drawing");
        CZrDatabaseImpl* db = drawings.NewDatabase();
        db->GetFileData()->SetFileName(CZrString(plan));
        EXPECT_FALSE(db->Save(nullptr, false)) << c.file;
        EXPECT_TRUE(io.IsLoaded(c.module)) << c.file; // asked, through the services
        EXPECT_EQ(ReadAll(plan), "previous drawing");
        ASSERT_FALSE(messages.lines.isEmpty());
        EXPECT_TRUE(messages.lines.back().startsWith(
            QStringLiteral("The %1 format module did not write %2").arg(QLatin1String(c.name), plan)))
            << messages.lines.back().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    SetZrSystemServices(nullptr);
}

} // namespace
