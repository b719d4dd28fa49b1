// The live face of a command definition: the actions and controls that menus
// and tool bars show for it.
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "database/CZrDatabaseHistory.h"
#include "database/HistoryEntries.h"
#include "platform/commandsbase/CZrComponentControl.h"
#include "platform/commandsbase/CZrQtPropertyComboBoxes.h"
#include "platform/commandsbase/CZrUndoRedoControl.h"
#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrHistoryStack.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

#include <functional>

namespace {

// Compared in place: every button of a start asks this of its id a dozen times.
bool IdIs(const CZrString& id, const char* name)
{
    // Both views borrow the id's own UTF-16 buffer, so a comparison allocates nothing. The length
    // goes in explicitly and the whole text has to match: "id_u" equals "ID_U", but "ID_UNDO" does
    // not.
    const std::u16string_view text = id.view();
    return QStringView(text.data(), qsizetype(text.size())).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A non-empty REFEDITNAME is the sign of a running edit. While the system services or the host are
// absent the answer is no, so callers need no null checks of their own.
bool IsReferenceBeingEdited()
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host && !host->getREFEDITNAME().isEmpty();
}

// The base point of an edited reference can be moved only for a block of this
// drawing, never for an external reference.
bool CanEditBasePoint(OdDbDatabase& database)
{
    CZrDatabase* drawing = CZrDatabase::cast(&database).get();
    CZrDatabaseHistory* histories = drawing ? drawing->GetDatabaseHistory() : nullptr;
    CZrHistoryStack* stack = histories ? histories->GetHistory(CZrString("REFEDIT")) : nullptr;
    // A missing history and an empty one mean different things: without a REFEDIT stack the answer
    // is no, with an empty stack it is yes.
    if (!stack)
        return false;
    if (stack->IsEmpty())
        return true;
    // Just the top entry decides. An entry of another type gives a null cast and counts as
    // allowed, so the refusal needs a RefEditHistoryEntry that reports an external reference.
    const auto* settings = dynamic_cast<const RefEditHistoryEntry*>(&stack->Top());
    return !settings || !settings->IsXref();
}

} // namespace

QAction* CZrUIItemDefinitionImpl::NewPlainAction()
{
    auto* action = new QAction(QCoreApplication::instance());
    // The definition's address travels in the action's data as a 64-bit number. It is a bare
    // pointer that keeps nothing alive, so the definition has to outlive every use of that data.
    action->setData(QVariant::fromValue<quint64>(quint64(reinterpret_cast<quintptr>(this))));
    if (m_root)
        m_root->ConnectAction(action);
    action->setToolTip(m_name.toQString());
    action->setStatusTip(m_description.toQString());
    return action;
}

QAction* CZrUIItemDefinitionImpl::CreateAction()
{
    // The special controls need the main window. Without a root or a window, even the undo and
    // reference-editing ids end up as plain actions below.
    QWidget* mainWindow = m_root ? m_root->MainWindow() : nullptr;
    CZrDefinitionAction* control = nullptr;
    if (mainWindow) {
        if (IdIs(m_id, "ID_U"))
            control = new CZrUndoRedoControl(mainWindow, this, false);
        else if (IdIs(m_id, "ID_REDO"))
            control = new CZrUndoRedoControl(mainWindow, this, true);
        else {
            // The position in this table is cast to CZrComponentControl::Action, so the order has
            // to match that enumeration: "ID_REMOVEELEMENTS" sits at index 2 and becomes
            // Action(2). A new id also needs the loop's bound of 6 raised.
            static const char* const kComponentIds[] = {"ID_EDITCOMPONENT", "ID_ADDELEMENTS",   "ID_REMOVEELEMENTS",
                                                        "ID_EDITBASEPOINT", "ID_SAVECOMPONENT", "ID_CLOSECOMPONENT"};
            for (int action = 0; action < 6 && !control; ++action)
                if (IdIs(m_id, kComponentIds[action]))
                    control = new CZrComponentControl(mainWindow, this, CZrComponentControl::Action(action));
        }
    }
    // Special controls leave here without the icon, texts and connection that the plain road below
    // sets up.
    if (control) {
        control->SetDisabledOnCommand(true);
        return control;
    }
    QAction* action = NewPlainAction();
    // The last branch is not redundant: GetSmallIcon falls back on the large icon just if that is
    // already loaded, while GetLargeIcon loads it from its name.
    if (m_root && m_root->UsesLargeToolbarButtons())
        action->setIcon(GetLargeIcon());
    else if (const QIcon small = GetSmallIcon(); !small.isNull())
        action->setIcon(small);
    else if (const QIcon large = GetLargeIcon(); !large.isNull())
        action->setIcon(large);
    return action;
}

QWidget* CZrUIItemDefinitionImpl::CreateControl(QToolBar* toolbar)
{
    CZrQtComboBox* box = nullptr;
    if (IdIs(m_id, "control_OPTColor"))
        box = new CZrQtStandardColorComboBox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_Linetype")) {
        auto* linetypes = new CZrQtLineTypeComboBox(toolbar, nullptr, true);
        linetypes->SetShowByLayerAndByBlock(true);
        box = linetypes;
    } else if (IdIs(m_id, "control_LineWeight"))
        box = new CZrQtStandardLineWeightCombobox(toolbar, nullptr);
    else if (IdIs(m_id, "control_Layer"))
        box = new CZrQtDetailedLayerComboBox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_Plotstyle"))
        box = new CZrQtPlotStylePropertiesComboBox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_TextStyle"))
        box = new CZrQtTextStyleCombobox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_DimStyle"))
        box = new CZrQtDimStyleCombobox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_RlStyle"))
        box = new CZrQtRichLineStyleCombobox(toolbar, nullptr, true);
    else if (IdIs(m_id, "control_TableStyle"))
        box = new CZrQtTableStyleCombobox(toolbar, nullptr, true);
    // An id that matches none of the names gives null before any box is configured.
    if (!box)
        return nullptr;
    // Qt 6 keeps only the form that leaves room for an icon.
    box->SizeToMinimumContents(15);
    box->SetDisabledOnCommand(true);
    box->SetVARIESString(QString());
    // With no focus policy the box takes no keyboard focus by click or tab, so typing stays where
    // it was.
    box->setFocusPolicy(Qt::NoFocus);
    // The boxes that change objects follow the selection.
    const bool objectBox = IdIs(m_id, "control_OPTColor") || IdIs(m_id, "control_Linetype") ||
                           IdIs(m_id, "control_LineWeight") || IdIs(m_id, "control_Layer") ||
                           IdIs(m_id, "control_Plotstyle");
    // The text, dimension, rich line and table style boxes are returned without this link.
    if (objectBox && m_root)
        m_root->FollowActiveDrawing(box);
    return box;
}

QAction* CZrUIItemDefinitionImpl::CreateMenuAction()
{
    QAction* action = NewPlainAction();
    if (const QIcon small = GetSmallIcon(); !small.isNull())
        action->setIcon(small);
    else if (const QIcon large = GetLargeIcon(); !large.isNull())
        action->setIcon(large);

    // Each step may come up empty: no root, no active document or no database. A null database
    // then disables all the undo, redo and reference-editing ids below.
    CZrDocument* document = m_root ? m_root->Context().ActiveDocument() : nullptr;
    OdDbDatabase* database = document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
    const bool undoRedo = IdIs(m_id, "ID_U") || IdIs(m_id, "ID_REDO");
    if (undoRedo) {
        const bool idle = database && document->GetCommandContext() && document->GetCommandContext()->IsEmpty();
        // With an empty command context and something to undo but nothing to redo, "ID_U" is
        // enabled and "ID_REDO" is greyed. The state is worked out once, here, so an action kept
        // for a later showing could be out of date.
        action->setEnabled(idle && (IdIs(m_id, "ID_U") ? database->hasUndo() : database->hasRedo()));
    } else if (IdIs(m_id, "ID_EDITCOMPONENT"))
        action->setEnabled(database && !IsReferenceBeingEdited());
    else if (IdIs(m_id, "ID_SAVECOMPONENT") || IdIs(m_id, "ID_CLOSECOMPONENT") || IdIs(m_id, "ID_ADDELEMENTS") ||
             IdIs(m_id, "ID_REMOVEELEMENTS"))
        action->setEnabled(database && IsReferenceBeingEdited());
    else if (IdIs(m_id, "ID_EDITBASEPOINT"))
        action->setEnabled(database && IsReferenceBeingEdited() && CanEditBasePoint(*database));
    // Ids outside the chain above keep QAction's default and stay enabled, even without a drawing.
    return action;
}
