#pragma once

#include "database/DatabaseServices.h"

class CZrDocumentManager;
class CZrProfileManagerImpl;

// The drawing-database layer's services as the running program gives them:
// the state of a drawing's commands (CMDACTIVE, CMDNAMES, PREVCMD, the end of
// a dialog) comes from the document that owns the drawing, and an untitled
// drawing's folder from the current profile's drawings folders.
class ProgramDatabaseServices final : public SystemDatabaseServices
{
public:
    ProgramDatabaseServices(CZrDocumentManager& documents, CZrProfileManagerImpl& profiles)
        : m_documents(documents), m_profiles(profiles)
    {}

    short CommandActiveOf(const OdRxObject* database) override;
    CZrString CommandNamesOf(const OdRxObject* database) override;
    CZrString LastCommandOf(const OdRxObject* database) override;
    void DialogClosed(const OdRxObject* database) override;
    QStringList DrawingsPaths() override;

private:
    CZrDocumentManager& m_documents;
    CZrProfileManagerImpl& m_profiles;
};
