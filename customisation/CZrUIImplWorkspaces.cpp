/*
 * Keeps the workspaces in a map by name and tracks the current one. LoadWorkspaces fills the map
 * from the XML files in the workspace folders, creating each workspace, loading it and only then
 * adding it under the name it turned out to have. It then picks a current workspace, making a
 * fresh one if none was loaded. The removal helpers take a menu or tool bar item out of all
 * workspaces.
 */
#include "customisation/CZrUIImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIIteratorImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "shared/EntriesWithSuffixes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString ClassicDefaultName()
{
    return QCoreApplication::translate("CZrUIImpl", "Classic Default");
}
} // namespace

CZrUIGroupImpl* CZrUIImpl::FindGroupById(const CZrString& id) const
{
    for (const auto& [name, group] : m_groups)
        if (group->GetId().compare(id) == 0)
            return group;
    return nullptr;
}

// The new workspace is not in the map yet; it stays with the caller until AddWorkspace accepts it.
CZrUIWorkspace* CZrUIImpl::CreateWorkspace(const CZrString& name, const CZrString& file)
{
    auto* workspace = new CZrUIWorkspaceImpl(this, name.toQString(), file.toQString());
    workspace->SetDockSource(m_environment.dockWindows);
    return workspace;
}

// Refuses null and a name already taken, and then the caller still has to dispose of the
// workspace. The name is the map key, so it must be final before this call.
bool CZrUIImpl::AddWorkspace(CZrUIWorkspace* workspace)
{
    if (!workspace || m_workspaces.count(workspace->GetName()))
        return false;
    m_workspaces[workspace->GetName()] = static_cast<CZrUIWorkspaceImpl*>(workspace);
    return true;
}

bool CZrUIImpl::RemoveWorkspace(CZrUIWorkspace* workspace)
{
    if (!workspace)
        return false;
    const auto it = m_workspaces.find(workspace->GetName());
    if (it == m_workspaces.end())
        return false;
    CZrUIWorkspaceImpl* removed = it->second;
    m_workspaces.erase(it);
    // The current pointer is cleared too, so GetCurrentWorkspace gives null until another is set.
    if (m_currentWorkspace == removed)
        m_currentWorkspace = nullptr;
    removed->DeleteFile();
    return true;
}

CZrUIWorkspace* CZrUIImpl::FindWorkspace(const CZrString& name) const
{
    const auto it = m_workspaces.find(name);
    return it == m_workspaces.end() ? nullptr : it->second;
}

// The caller receives a new iterator to delete. It reads the live map through a pointer, so it
// must not outlive this object.
CZrUIIterator<CZrUIWorkspace>* CZrUIImpl::CreateWorkspaceIterator() const
{
    struct Iterator : CZrUIIterator<CZrUIWorkspace>
    {
        explicit Iterator(const std::map<CZrString, CZrUIWorkspaceImpl*>* map) : inner(map) {}
        bool IsDone() const override { return inner.IsDone(); }
        void Next() override { inner.Next(); }
        void First() override { inner.First(); }
        CZrUIWorkspace* Current() const override { return inner.Current(); }
        CZrUIIteratorImpl<CZrUIWorkspaceImpl, std::map<CZrString, CZrUIWorkspaceImpl*>> inner;
    };
    return new Iterator(&m_workspaces);
}

CZrUIWorkspace* CZrUIImpl::GetCurrentWorkspace() const
{
    return m_currentWorkspace;
}

void CZrUIImpl::SetCurrentWorkspace(CZrUIWorkspace* workspace)
{
    m_currentWorkspace = static_cast<CZrUIWorkspaceImpl*>(workspace);
    // Null clears the current workspace but leaves the name recorded in the environment as it was.
    if (m_currentWorkspace && m_environment.setCurrentWorkspaceName)
        m_environment.setCurrentWorkspaceName(Q(m_currentWorkspace->GetName()));
}

void CZrUIImpl::LoadWorkspaces()
{
    const QStringList folders = m_environment.workspaceFolders ? m_environment.workspaceFolders() : QStringList();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        for (const QString& entry : EntriesWithSuffixes(dir, {QStringLiteral(".xml")})) {
            const QString path = QDir::toNativeSeparators(dir.path() + QLatin1Char('/') + entry);
            auto* workspace = static_cast<CZrUIWorkspaceImpl*>(CreateWorkspace(CZrString(), CZrString(path)));
            // A failed load alone does not drop the workspace; it is dropped when its file is gone
            // as well.
            if (!workspace->LoadAndResolve() && !QFileInfo::exists(path)) {
                // Set aside as unreadable: nothing is left to show or to save back.
                delete workspace;
                continue;
            }
            if (workspace->GetName().isEmpty())
                workspace->SetName(CZrString(ClassicDefaultName()));
            // On a repeated name the first one loaded stays: if two folders each hold a workspace
            // called Drafting, the earlier folder's is kept and the later one deleted.
            if (!AddWorkspace(workspace))
                delete workspace;
        }
    }
    QString current = m_environment.currentWorkspaceName ? m_environment.currentWorkspaceName() : QString();
    if (current.isEmpty())
        current = ClassicDefaultName();
    CZrUIWorkspace* workspace = FindWorkspace(CZrString(current));
    // The choice falls from the recorded name, or the default name if none is recorded, to the
    // first workspace in the map, and at last to a new one without a file.
    if (!workspace && !m_workspaces.empty())
        workspace = m_workspaces.begin()->second;
    if (!workspace) {
        workspace = CreateWorkspace(CZrString("Classic Default"), CZrString());
        AddWorkspace(workspace);
    }
    SetCurrentWorkspace(workspace);
}

void CZrUIImpl::RemoveMenuFromWorkspaces(CZrUIMenuItemImpl* item)
{
    for (const auto& [name, workspace] : m_workspaces)
        workspace->RemoveMenu(item);
}

void CZrUIImpl::RemoveToolbarFromWorkspaces(CZrUIToolbarItemImpl* item)
{
    for (const auto& [name, workspace] : m_workspaces)
        workspace->RemoveToolbar(item);
}
