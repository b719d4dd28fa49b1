#pragma once

#include "customisation/CZrUIImpl.h"

#include <functional>

class CZrDocumentManager;
class CZrMainWindowImpl;
class CZrProfileManagerImpl;
class CZrSystemServicesImpl;

// Wires the customisation root into the program: the services object hands it
// out, it reads the profile's customisation files when the user interface
// starts, runs definitions in the active drawing and saves the groups when the
// user interface ends.
class ProgramCustomisation
{
public:
    ProgramCustomisation(CZrSystemServicesImpl& services, CZrProfileManagerImpl& profiles,
                         CZrDocumentManager& documents, std::function<CZrMainWindowImpl*()> mainWindow);
    ~ProgramCustomisation();
    ProgramCustomisation(const ProgramCustomisation&) = delete;
    ProgramCustomisation& operator=(const ProgramCustomisation&) = delete;

    CZrUIImpl& Root() { return m_root; }
    void Initialize();
    void Uninitialize();

private:
    CZrSystemServicesImpl& m_services;
    CZrUIImpl m_root;
};
