#pragma once

#include "database/CZrDatabaseImpl.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <utility>

// A test's reactor on a drawing's changes, made with `args` and attached to
// the drawing for as long as the object lives, however the test ends.
template <class Reactor>
class DrawingReactorScope
{
public:
    template <class... Args>
    explicit DrawingReactorScope(CZrDatabaseImpl* database, Args&&... args)
        : m_reactor(std::forward<Args>(args)...), m_database(database)
    {
        m_database->AddReactor(&m_reactor);
    }
    ~DrawingReactorScope() { m_database->RemoveReactor(&m_reactor); }
    DrawingReactorScope(const DrawingReactorScope&) = delete;
    DrawingReactorScope& operator=(const DrawingReactorScope&) = delete;

private:
    OdStaticRxObject<Reactor> m_reactor;
    CZrDatabaseImpl* m_database;
};

// The same for a reactor on the editor's events.
template <class Reactor>
class EditorReactorScope
{
public:
    template <class... Args>
    explicit EditorReactorScope(const OdEditorImplPtr& editor, Args&&... args)
        : m_reactor(std::forward<Args>(args)...), m_editor(editor)
    {
        m_editor->addReactor(static_cast<OdRxObject*>(&m_reactor));
    }
    ~EditorReactorScope() { m_editor->removeReactor(static_cast<OdRxObject*>(&m_reactor)); }
    EditorReactorScope(const EditorReactorScope&) = delete;
    EditorReactorScope& operator=(const EditorReactorScope&) = delete;

private:
    OdStaticRxObject<Reactor> m_reactor;
    const OdEditorImplPtr& m_editor;
};
