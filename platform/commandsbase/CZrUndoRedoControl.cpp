/*
 * Ties a button's availability to the undo or redo steps of its database; without a database the
 * button is unavailable.
 */
#include "platform/commandsbase/CZrUndoRedoControl.h"

#include "platform/drawing/db/OdDbDatabase.h"

CZrUndoRedoControl::CZrUndoRedoControl(QWidget* parent, CZrUIItemDefinition* definition, bool redo)
    : CZrDefinitionAction(parent, definition), m_redo(redo)
{
    // Runs after m_redo is set, because IsAvailable() reads it.
    Update();
}

bool CZrUndoRedoControl::IsAvailable() const
{
    const OdDbDatabase* database = GetDatabase();
    return database && (m_redo ? database->hasRedo() : database->hasUndo());
}
