// The drawing windows' links: each document's drawing, view, path and
// read-only state, the display preferences they follow, the variables the
// status bar and the function keys switch, and the menu macros they run.
#include "app/ProgramWindowServices.h"
#include "app/ProgramWindows.h"

#include "app/ProgramCompositionHelpers.h"
#include "automation/ole/CZrOleObject.h"
#include "automation/ole/CZrOleServer.h"
#include "database/HistoryEntries.h"
#include "documents/CZrDIESELParser.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CommandRunner.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/VariableValueAsInt.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDatabase.h"
#include "database/CZrDatabaseHistory.h"
#include "platform/kernel/CZrHistoryStack.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/render/CZrGridTracker.h"
#include "platform/render/CZrOverallWindow.h"
#include "services/CZrSystemServicesImpl.h"
#include "platform/render/CZrView.h"
#include "profiles/CZrPreferencesGroups.h"

namespace {

// Gives a null pointer both when there is no dictionary and when it holds no OdSysVarInfo under
// the name, so the callers need only one test.
OdSysVarInfoPtr DictionaryEntry(const char* name)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    return dictionary.isNull() ? OdSysVarInfoPtr()
                               : OdSysVarInfo::cast(dictionary->getAt(OdString(QString::fromLatin1(name))).get());
}

} // namespace

// The returned pointer holds no reference to the database, so it should be fetched again when
// needed and not kept across the closing of the document.
OdDbDatabase* ProgramWindowServices::DocumentDatabase(CZrDocument* document)
{
    if (!document || !IsDocumentOpen(document))
        return nullptr;
    return dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
}

CZrView* ProgramWindowServices::DocumentView(CZrDocument* document)
{
    // The open test comes before the cast, so a document that has left the manager's list is never
    // followed. RubberLinePoint and InputBasePoint keep the same order.
    CZrDocumentImpl* impl = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl ? impl->GetInputPointManager().GetActiveView() : nullptr;
}

CZrString ProgramWindowServices::DocumentPath(CZrDocument* document)
{
    return document ? document->GetFileName() : CZrString();
}

CZrString ProgramWindowServices::DocumentCaption(CZrDocument* document)
{
    // The window of an embedded drawing is named after the drawing and its
    // container, not after the file that stands for it.
    CZrOleServer* server = m_services.GetOleServer();
    // The caption is empty for a drawing the server finds no object for, for a document that is
    // not open, and when there is no server at all.
    CZrDatabase* database = server && IsDocumentOpen(document) ? DatabaseOf(document) : nullptr;
    const CZrOleObject* object = database ? server->FindObject(database) : nullptr;
    return object ? CZrString(object->GetDisplayName()) : CZrString();
}

// A drawing without file data counts as writable, and so does a document that is not open.
bool ProgramWindowServices::IsDocumentReadOnly(CZrDocument* document)
{
    CZrDatabase* database = IsDocumentOpen(document) ? DatabaseOf(document) : nullptr;
    CZrFileData* file = database ? database->GetFileData() : nullptr;
    return file && file->IsReadOnly();
}

// Answers the origin when the document is not open, which looks the same as a real point at 0,0,0.
// InputBasePoint reports the missing case through its return value instead.
OdGePoint3d ProgramWindowServices::RubberLinePoint(CZrDocument* document)
{
    CZrDocumentImpl* impl = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl ? impl->GetInputPointManager().GetRubberBandEndPoint() : OdGePoint3d();
}

bool ProgramWindowServices::InputBasePoint(CZrDocument* document, OdGePoint3d& point)
{
    CZrDocumentImpl* impl = IsDocumentOpen(document) ? AsDocumentImpl(document) : nullptr;
    return impl && impl->GetInputPointManager().GetBasePoint(point);
}

// The whole macro travels as one text item with RunExpression's first argument false, whereas
// RunItems and RunPostedCommand hand over a ready chain with true. A null document means the
// active one.
void ProgramWindowServices::RunMacro(CZrDocument* document, const CZrString& macro)
{
    const CZrExpressionParserData options;
    ::RunExpression(false, document ? document : ActiveDocument(), &options,
                    OdResBuf::newRb(OdResBuf::kDxfText, macro.toOdString()));
}

int ProgramWindowServices::MessageBox(const CZrString& text, const CZrString& caption, int flags)
{
    return m_services.MessageBox(text, caption, flags);
}

bool ProgramWindowServices::DisplayScrollBars()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return groups && groups->GetDisplay()->GetDisplayScrollBars();
}

int ProgramWindowServices::HistoryLines()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    // Without preferences the base class supplies the number, so the default is kept in one place.
    return groups ? groups->GetDisplay()->GetHistoryLines() : MainWindowServices::HistoryLines();
}

bool ProgramWindowServices::DisplayLayoutTabs()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    // With no preferences the tabs are shown, the opposite of DisplayScrollBars, which then
    // answers false.
    return !groups || groups->GetDisplay()->GetDisplayLayoutTabs();
}

void ProgramWindowServices::SetDisplayLayoutTabs(bool show)
{
    if (CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles))
        groups->GetDisplay()->SetDisplayLayoutTabs(show);
}

// Looks only at the top entry of the drawing's REFEDIT history. No history, an empty one, or a top
// entry of another type all mean that no external reference is being edited.
bool ProgramWindowServices::IsEditingExternalReference(CZrDocument* document)
{
    auto* database = dynamic_cast<CZrDatabase*>(DocumentDatabase(document));
    CZrDatabaseHistory* histories = database ? database->GetDatabaseHistory() : nullptr;
    CZrHistoryStack* edits = histories ? histories->GetHistory(CZrString(u"REFEDIT")) : nullptr;
    if (!edits || edits->IsEmpty())
        return false;
    // Top is reached only after the test for an empty stack, since it hands back a reference and
    // needs an entry to refer to.
    const auto* settings = dynamic_cast<const RefEditHistoryEntry*>(&edits->Top());
    return settings && settings->IsXref();
}

int ProgramWindowServices::OptionsToolbarMode()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return groups ? groups->GetDisplay()->GetOptionsToolbarMode() : 0;
}

int ProgramWindowServices::UseFullPath()
{
    CZrPreferencesGroups* groups = CurrentPreferencesOf(m_profiles);
    return groups ? groups->GetUser()->GetUseFullPath() : 0;
}

int ProgramWindowServices::VariableInt(const char* name)
{
    OdSysVarInfoPtr entry = DictionaryEntry(name);
    if (entry.isNull() || !entry->getter)
        return 0;
    // The getter is called even when no drawing is open, and its database is then null, so a
    // variable read this way must cope with that. An answer of 0 can also mean that the variable
    // is unknown.
    const OdResBufPtr value = entry->getter(DocumentDatabase(ActiveDocument()));
    return VariableValueAsInt(value.get(), 0);
}

// Reads the variable first to learn its type, then builds a value of that same type for the
// setter. An unknown variable, or one lacking a getter, a setter or a current value, is left alone
// without any report.
void ProgramWindowServices::SetVariableInt(const char* name, int value)
{
    OdSysVarInfoPtr entry = DictionaryEntry(name);
    if (entry.isNull() || !entry->getter || !entry->setter)
        return;
    OdDbDatabase* database = DocumentDatabase(ActiveDocument());
    const OdResBufPtr current = entry->getter(database);
    if (current.isNull())
        return;
    OdResBufPtr next;
    // The value is narrowed to the variable's type with no range check, so callers must pass one
    // that fits: 70000 would reach a 16-bit variable as 4464, and 300 an 8-bit one as 44. For type
    // 290 any non-zero value becomes true.
    switch (current->restype()) {
    case OdResBuf::kRtInt16:
        next = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(value));
        break;
    case OdResBuf::kRtInt32:
        next = OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(value));
        break;
    case 290:
        next = OdResBuf::newRb(290, value != 0);
        break;
    case 280:
        next = OdResBuf::newRb(280);
        next->setInt8(std::int8_t(value));
        break;
    default:
        // Variables of other types, such as strings, are not touched, because an integer cannot
        // stand for their value.
        return;
    }
    try {
        entry->setter(database, next.get());
    } catch (const OdError&) {
        // A value the variable refuses leaves it as it was.
    }
}

CZrString ProgramWindowServices::VariableString(const char* name)
{
    OdSysVarInfoPtr entry = DictionaryEntry(name);
    if (entry.isNull() || !entry->getter)
        return CZrString();
    const OdResBufPtr value = entry->getter(DocumentDatabase(ActiveDocument()));
    // Only a string variable gives text; a number is not converted, and the answer for it is
    // empty.
    return value.isNull() || value->restype() != OdResBuf::kRtString ? CZrString() : CZrString(value->getString());
}

CZrString ProgramWindowServices::EvaluateModeMacro()
{
    CZrDocument* active = ActiveDocument();
    if (!active || active->GetZrDatabase().isNull())
        return CZrString();
    CZrDIESELParser diesel(active, true);
    // VariableString reads MODEMACRO through the active document as well, so the macro is
    // evaluated against the same document that supplied it.
    return diesel.Evaluate(VariableString("MODEMACRO"));
}

CZrString ProgramWindowServices::FormatCoordinates(CZrDocument* document, const OdGePoint3d& point, bool relative)
{
    CZrDatabase* database = IsDocumentOpen(document) ? DatabaseOf(document) : nullptr;
    CZrUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    CZrString text;
    // Without an open document, a database or a formatter the text stays empty.
    if (formatter)
        formatter->PointToString(text, point, relative, -1, -1, CZrString(","));
    return text;
}

bool ProgramWindowServices::IsGridTooDense(CZrDocument* document)
{
    CZrView* view = DocumentView(document);
    OdDbDatabase* database = DocumentDatabase(document);
    // The tracker takes the view by reference, so both pointers are tested first; if either is
    // missing, the grid does not count as too dense.
    return view && database && CZrGridTracker::IsGridTooDense(*view, database);
}

void ProgramWindowServices::InvalidateView(CZrDocument* document)
{
    if (CZrOverallWindow* view = m_windows.ViewOf(document))
        view->update();
}

// Reached through the environment's quiescent link. The command window, the drawing's window and
// the status bar are each refreshed if present; without a main window nothing is, not even the
// drawing's view.
void ProgramWindowServices::DocumentBecameQuiescent(CZrDocument* document)
{
    CZrMainWindowImpl* main = m_windows.Main();
    if (!main)
        return;
    if (CZrCommandWindow* commands = main->GetCommandWindow())
        commands->DocumentBecameIdle(document);
    if (CZrDocumentWindow* window = main->GetDocumentWindow(document))
        window->UpdateFromDatabase();
    // Choosing a sheet's viewport to work in, or another layout, need not
    // change a variable; the status bar shows what is worked in now.
    if (CZrStatusBarImpl* bar = main->GetStatusBarImpl())
        bar->UpdateButtons(document);
    // Asked for last, after the drawing's window has brought itself up to date from the database.
    InvalidateView(document);
}
