#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <vector>

class DraftingSession;

// One step of a command that repeats (a TRIM pick, a FILLET), recorded so
// that the command's Undo keyword takes back that step alone: the entities it
// changed as they were before, those it added and those it erased.
class EditStep
{
public:
    // Call before changing `entity` (open): keeps a copy of how it is.
    void changing(const OdDbEntity* entity);
    void added(const OdDbObjectId& id) { m_added.push_back(id); }
    void erased(const OdDbObjectId& id) { m_erased.push_back(id); }
    bool empty() const { return m_changed.empty() && m_added.empty() && m_erased.empty(); }
    // Puts the drawing back as it was before the step.
    void takeBack() const;

private:
    std::vector<std::pair<OdDbObjectId, OdDbEntityPtr>> m_changed;
    std::vector<OdDbObjectId> m_added;
    std::vector<OdDbObjectId> m_erased;
};

// Adds `entity` to the block that owns `beside` (the space the edited entity
// lies in) and answers its id.
OdDbObjectId AddBeside(const OdDbEntity* beside, OdDbEntity* entity);
