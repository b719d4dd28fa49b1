/*
 * Keeps a set of combo boxes in step with the active document by polling. A timer calls Look,
 * which compares the document, its selection's change count and a dirty flag with what it saw
 * last, and refreshes the boxes only on a difference. A database reactor sets the flag between
 * looks, and Watch moves that reactor to whichever database is active.
 */
#include "customisation/ToolbarPropertyBoxesFollower.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/commandsbase/CZrQtComboBox.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QAbstractItemView>

#include <algorithm>

namespace {

// A few times a second, as the properties palette looks.
constexpr int kLookMs = 150;

} // namespace

ToolbarPropertyBoxesFollower::ToolbarPropertyBoxesFollower(std::function<CZrDocument*()> activeDocument)
    : m_activeDocument(std::move(activeDocument))
{
    m_timer.setInterval(kLookMs);
    connect(&m_timer, &QTimer::timeout, this, &ToolbarPropertyBoxesFollower::Look);
}

ToolbarPropertyBoxesFollower::~ToolbarPropertyBoxesFollower()
{
    // The reactor is a member of this object, so it has to leave the database before it is
    // destroyed.
    Watch(nullptr);
}

void ToolbarPropertyBoxesFollower::Follow(CZrQtComboBox* box)
{
    m_boxes.emplace_back(box);
    // Makes the next look refresh, so that a box added later gets its ids though nothing else
    // changed.
    m_changed = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void ToolbarPropertyBoxesFollower::Watch(OdDbDatabase* database)
{
    if (database == m_watched)
        return;
    // goodbye clears m_watched when its database goes, so a pointer still set here can be used.
    if (m_watched)
        m_watched->removeReactor(&m_watch);
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_watch);
}

void ToolbarPropertyBoxesFollower::Heard(const OdDbObject* object)
{
    if (dynamic_cast<const OdDbEntity*>(object) || dynamic_cast<const OdDbSymbolTableRecord*>(object))
        m_changed = true;
}

void ToolbarPropertyBoxesFollower::Look()
{
    std::erase_if(m_boxes, [](const QPointer<CZrQtComboBox>& box) { return box.isNull(); });
    if (m_boxes.empty()) {
        m_timer.stop();
        Watch(nullptr);
        return;
    }
    auto* document = dynamic_cast<CZrDocumentImpl*>(m_activeDocument ? m_activeDocument() : nullptr);
    CZrSelectionSetImplPrivate* selection = document ? document->GetMainSelectionSet() : nullptr;
    const std::uint64_t changes = selection ? selection->GetChangeCount() : 0;
    Watch(document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr);
    if (document == m_document && changes == m_selectionChanges && !m_changed)
        return;
    // A list the user has open is not pulled from under the pointer.
    for (const QPointer<CZrQtComboBox>& box : m_boxes)
        if (box->IsListShown())
            return;
    // Recorded only past the open-list check, so that a change found while a list is open is still
    // pending at the next look.
    m_document = document;
    m_selectionChanges = changes;
    m_changed = false;
    const OdArray<OdDbObjectId> ids(selection ? selection->objectIdArray() : std::vector<OdDbObjectId>());
    for (const QPointer<CZrQtComboBox>& box : m_boxes) {
        // SetIdsOverride reads the drawing again, also with the same objects.
        box->Invalidate();
        box->SetIdsOverride(ids);
    }
}
