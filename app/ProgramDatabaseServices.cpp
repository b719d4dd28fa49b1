/*
 * Calls about a drawing's commands are passed on with the database as the key, next to the
 * document manager, so no command state is held here. The drawings folders are read from the
 * current profile at each call, so a change of profile shows in the next answer.
 */
#include "app/ProgramDatabaseServices.h"

#include "documents/DocumentStateValues.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"

short ProgramDatabaseServices::CommandActiveOf(const OdRxObject* database)
{
    return GetCMDACTIVEValue(&m_documents, database);
}

CZrString ProgramDatabaseServices::CommandNamesOf(const OdRxObject* database)
{
    return CZrString(GetCMDNAMESValue(&m_documents, database));
}

CZrString ProgramDatabaseServices::LastCommandOf(const OdRxObject* database)
{
    return CZrString(GetPREVCMDValue(&m_documents, database));
}

void ProgramDatabaseServices::DialogClosed(const OdRxObject* database)
{
    ClearCommandRepeat(&m_documents, database);
}

QStringList ProgramDatabaseServices::DrawingsPaths()
{
    CZrProfileImpl* profile = m_profiles.GetCurrentProfileImpl();
    auto* files = profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
    // Without a current profile, or with system files of another class, the list is empty.
    return files ? files->GetDrawingsPaths() : QStringList();
}
