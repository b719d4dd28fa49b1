/*
 * Answers requests that arrive with platform objects by casting them to the kernel's own classes
 * and working on those. A database of another class makes the path and marked-object calls return
 * false, and a reactor of another class is passed over. Four extension objects are held here by
 * the globals at the end, while the platform is handed plain pointers to them.
 * InstallPlatformExtensions therefore has to run before the platform can reach this code, and
 * UninstallPlatformExtensions withdraws the pointers again.
 */
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrEditorReactor.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrLayoutManagerReactor.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

bool CZrDbExtensionImpl::GetDrawingFilePath(OdRxObject* database, OdString& path)
{
    CZrDatabase* db = dynamic_cast<CZrDatabase*>(database);
    // path keeps its old content on this exit, whereas a database without file data or a name
    // clears it before false is returned.
    if (!db)
        return false;
    const CZrFileData* file = db->GetFileData();
    path = file ? OdString(file->GetFileName().toQString()) : OdString();
    return !path.isEmpty();
}

bool CZrDbExtensionImpl::RemoveMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids)
{
    CZrDatabase* db = dynamic_cast<CZrDatabase*>(database);
    if (!db)
        return false;
    // Marked ids that are missing from the array are skipped. The result is false on both paths,
    // so the effect shows only in ids.
    for (const OdDbObjectId& marked : db->MarkedObjects()) {
        // Only the first occurrence goes; later duplicates stay.
        auto it = std::find(ids.begin(), ids.end(), marked);
        if (it != ids.end())
            ids.erase(it);
    }
    return false;
}

bool CZrDbExtensionImpl::CountMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids,
                                            std::span<int> counters)
{
    CZrDatabase* db = dynamic_cast<CZrDatabase*>(database);
    // A counter array shorter than the ids would be written past its end.
    if (!db || counters.empty() || counters.size() < ids.size())
        return false;
    // Counters run parallel to ids and are added to, not cleared first. With ids A, B, A and A
    // marked once, counters[0] rises by one and counters[2] stays as it was, because the search
    // stops at the first match.
    for (const OdDbObjectId& marked : db->MarkedObjects()) {
        auto it = std::find(ids.begin(), ids.end(), marked);
        if (it != ids.end())
            ++counters[static_cast<std::size_t>(it - ids.begin())];
    }
    return false;
}

// Only the kernel's layout reactors (the documents) are answered; any other
// reactor the platform holds is left alone.
void CZrDbExtensionImpl::FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name,
                                                 const OdDbObjectId& layoutId)
{
    if (auto* kernelReactor = dynamic_cast<CZrLayoutManagerReactor*>(reactor))
        kernelReactor->layoutToBeActivated(name, layoutId);
}

void CZrDbExtensionImpl::FireLayoutNotice(OdRxObject* reactor, const OdString& name, const OdDbObjectId& layoutId)
{
    // The notice is the reactor's operation just before the activation one.
    if (auto* kernelReactor = dynamic_cast<CZrLayoutManagerReactor*>(reactor))
        kernelReactor->layoutSwitched(name, layoutId);
}

void CZrDbExtensionImpl::ResetObjectCaches(OdRxObject*, const OdDbObject* object)
{
    // The stand-in keeps no graphics-system cache node on objects; only the
    // kernel's record is dropped.
    m_objects.ResetObj(object);
}

void CZrDbExtensionImpl::ResetObjectCache(OdRxObject*, const OdDbObject* object)
{
    m_objects.ResetObj(object);
}

void CZrDbExtensionImpl::PrintGroupName(OdRxObject*)
{
    // Without system services nothing is printed.
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteToCommandWindow(CZrString(QCoreApplication::translate("CZrDatabase", "GROUP")), nullptr);
}

bool CZrRootExtensionImpl::ConsumeEditorReactorFlag(const OdArray<OdRxObject*>& reactors)
{
    bool noted = false;
    // There is no early exit once the flag is found, since the remaining reactors must still have
    // their state cleared.
    for (OdRxObject* element : reactors) {
        CZrEditorReactor* reactor = CZrEditorReactor::cast(element).get();
        if (!reactor)
            continue;
        // Bit 1 has to be read before the next line wipes the whole state, including the bit 2
        // that MarkEditorReactors sets. A state of 3 thus yields true and becomes 0.
        noted = noted || (reactor->GetReactorState() & 1) != 0;
        reactor->SetReactorState(0);
    }
    return noted;
}

bool CZrRootExtensionImpl::MarkEditorReactors(const OdArray<OdRxObject*>& reactors)
{
    for (OdRxObject* element : reactors) {
        // The OR keeps a bit 1 that is still waiting for ConsumeEditorReactorFlag: state 1 becomes
        // 3, and marking again leaves 3.
        if (CZrEditorReactor* reactor = CZrEditorReactor::cast(element).get())
            reactor->SetReactorState(static_cast<uint8_t>(reactor->GetReactorState() | 2));
    }
    return true;
}

namespace {
// These own the extensions, so the pointers given to the platform are good only until the matching
// reset.
std::unique_ptr<CZrDbExtensionImpl> g_db;
std::unique_ptr<CZrGeExtensionImpl> g_ge;
std::unique_ptr<CZrDbRootExtensionImpl> g_dbRoot;
std::unique_ptr<CZrRootExtensionImpl> g_root;
} // namespace

void InstallPlatformExtensions()
{
    g_db = std::make_unique<CZrDbExtensionImpl>();
    SetZrDbExtension(g_db.get());
    g_ge = std::make_unique<CZrGeExtensionImpl>();
    SetZrGeExtension(g_ge.get());
    g_dbRoot = std::make_unique<CZrDbRootExtensionImpl>();
    SetZrDbRootExtension(g_dbRoot.get());
    g_root = std::make_unique<CZrRootExtensionImpl>();
    SetZrRootExtension(g_root.get());
}

void UninstallPlatformExtensions()
{
    // The platform never sees a pointer to a destroyed object.
    SetZrDbExtension(nullptr);
    g_db.reset();
    SetZrGeExtension(nullptr);
    g_ge.reset();
    SetZrDbRootExtension(nullptr);
    g_dbRoot.reset();
    SetZrRootExtension(nullptr);
    g_root.reset();
}
