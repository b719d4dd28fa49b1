/*
 * Builds the status bar's labels, progress bar and toggle buttons and keeps them in step with the
 * active document's variables and layouts. A click travels from a button's toggled signal to its
 * slot, which writes a variable or runs a command. The update methods go the other way and set
 * buttons with their signals blocked, so showing a state does not run the slot. Object names tie
 * the constructor, the updates and the context menus together. A menu entry carries its widget to
 * OnAction, which toggles the button, writes a variable or runs a settings macro.
 */
#include "mainwindow/CZrStatusBarImpl.h"

#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/kernel/CZrUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Free functions have no tr(), so the class name is given as the translation context. OnAction
// recognises menu entries by their translated text, so both sides must pass the same source
// string.
QString StatusTr(const char* text)
{
    return QCoreApplication::translate("CZrStatusBarImpl", text);
}

// The settings macro of each toggle's "Settings..." entry (ORTHO has none).
const char* SettingsMacro(const QString& name)
{
    if (name == QLatin1String("SNAP"))
        return "^P'_+DRAFTINGOPTIONS 0 ^P";
    if (name == QLatin1String("GRID"))
        return "^P'_+DRAFTINGOPTIONS 1 ^P";
    if (name == QLatin1String("POLAR"))
        return "^P'_+DRAFTINGOPTIONS 2 ^P";
    if (name == QLatin1String("ESNAP"))
        return "^P'_+DRAFTINGOPTIONS 3 ^P";
    if (name == QLatin1String("ETRACK"))
        return "^P'_+DRAFTINGOPTIONS 4 ^P";
    if (name == QLatin1String("LWT"))
        return "^P'_LINEWEIGHT ^P";
    return nullptr;
}

// OnENTSNAPButton sets this part of OSMODE to switch the snaps off without losing the chosen
// modes, and UpdateButtons tests it to decide whether ESNAP is lit.
int SuppressionBit()
{
    return CZrUtils::ConvertToOSMODE(15);
}

} // namespace

CZrStatusBarImpl::CZrStatusBarImpl(MainWindowServices* services, QWidget* parent)
    : QStatusBar(parent), m_services(services)
{
    setObjectName(QStringLiteral("statusBar"));
    m_left = new QLabel(this);
    m_left->setObjectName(QStringLiteral("left_label"));
    m_left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_left, 1);

    // The name becomes the object name, which is the key for Button(), SettingsMacro() and the
    // context menus. The text is only the translated caption and can change freely.
    const auto makeToggle = [this](QLayout* layout, const char* name, const QString& text) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    m_firstGroup = new QGroupBox(this);
    auto* first = new QHBoxLayout(m_firstGroup);
    first->setObjectName(QStringLiteral("hbox_1"));
    first->setContentsMargins(0, 0, 0, 0);
    makeToggle(first, "SNAP", StatusTr("Snap"));
    makeToggle(first, "GRID", StatusTr("Grid"));
    makeToggle(first, "ORTHO", StatusTr("Ortho"));
    addWidget(m_firstGroup, 0);

    m_secondGroup = new QGroupBox(this);
    auto* second = new QHBoxLayout(m_secondGroup);
    second->setObjectName(QStringLiteral("hbox_2"));
    second->setContentsMargins(0, 0, 0, 0);
    makeToggle(second, "POLAR", StatusTr("Polar"));
    makeToggle(second, "ESNAP", StatusTr("ESnap"));
    makeToggle(second, "ETRACK", StatusTr("ETrack"));
    makeToggle(second, "LWT", StatusTr("LWeight"));
    m_model = makeToggle(second, "MODEL", StatusTr("MODEL"));
    addWidget(m_secondGroup, 0);

    m_layoutButtons = new QWidget(this);
    auto* third = new QHBoxLayout(m_layoutButtons);
    third->setObjectName(QStringLiteral("hbox_3"));
    third->setContentsMargins(0, 0, 0, 0);
    // "Model" here and "MODEL" above are different buttons. Their names differ only in case, and
    // the look-up in Button() is case-sensitive.
    m_modelLayout = makeToggle(third, "Model", StatusTr("Model"));
    m_sheetLayout = makeToggle(third, "Sheet", StatusTr("Sheet"));
    m_sheetLayout->setPopupMode(QToolButton::MenuButtonPopup);
    // Both buttons share one slot, which tells them apart by sender().
    for (QToolButton* button : {m_modelLayout, m_sheetLayout}) {
        connect(button, &QToolButton::toggled, this, &CZrStatusBarImpl::OnMODELLAYOUTButton);
        connect(button, &QWidget::customContextMenuRequested, this, &CZrStatusBarImpl::DisplayContextMenu);
    }
    addWidget(m_layoutButtons, 0);
    // The Model and Sheet buttons stand in for the layout tabs, so they show only while the tabs
    // are off.
    m_layoutButtons->setVisible(m_services && !m_services->DisplayLayoutTabs());

    // A throwaway label measures a typical wide coordinate text, so the right label starts with
    // enough room. UpdateRefEditLabel widens it later if a longer text comes.
    QLabel widest(QStringLiteral("10000.0000, 10000.0000, 0.0000"));
    m_right = new QLabel(this);
    m_right->setObjectName(QStringLiteral("right_label"));
    m_right->setMinimumWidth(widest.sizeHint().width());
    m_right->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    addPermanentWidget(m_right, 1);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_progress->setFocusPolicy(Qt::NoFocus);
    addWidget(m_progress, 1);

    // Has to run after the last makeToggle call, since it reaches only buttons that exist by now.
    // Without the checkable flag toggled would not fire, and without the custom policy
    // customContextMenuRequested would not.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        button->setCheckable(true);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    m_right->setContextMenuPolicy(Qt::CustomContextMenu);

    // The names must match those given to makeToggle above, because each is looked up with
    // Button() and the result is used without a null check.
    const std::pair<const char*, void (CZrStatusBarImpl::*)(bool)> clicks[] = {
        {"SNAP", &CZrStatusBarImpl::OnSNAPButton},     {"GRID", &CZrStatusBarImpl::OnGRIDButton},
        {"ORTHO", &CZrStatusBarImpl::OnORTHOButton},   {"POLAR", &CZrStatusBarImpl::OnPOLARButton},
        {"ESNAP", &CZrStatusBarImpl::OnENTSNAPButton}, {"ETRACK", &CZrStatusBarImpl::OnENTTRACKButton},
        {"LWT", &CZrStatusBarImpl::OnLWTButton},       {"MODEL", &CZrStatusBarImpl::OnMODELButton}};
    for (const auto& [name, slot] : clicks) {
        QToolButton* button = Button(name);
        // The signal is toggled, not clicked, so the slot also runs when OnAction calls toggle()
        // from a menu. That is also why SetChecked has to block signals.
        connect(button, &QToolButton::toggled, this, slot);
        // MODEL has no context menu: BuildContextMenu returns null for it.
        if (button != m_model)
            connect(button, &QWidget::customContextMenuRequested, this, &CZrStatusBarImpl::DisplayContextMenu);
    }
    connect(m_right, &QWidget::customContextMenuRequested, this, &CZrStatusBarImpl::DisplayContextMenu);
    setFocusPolicy(Qt::NoFocus);
}

// Searches all descendants, since the buttons sit inside the group boxes and not directly on the
// bar. Returns null when no tool button has exactly this name.
QToolButton* CZrStatusBarImpl::Button(const char* name) const
{
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

// Shows a state without acting on it. Unblocked, setChecked would emit toggled, and the button's
// slot would write the variable again, echo a message or run a command. A name without a button is
// ignored.
void CZrStatusBarImpl::SetChecked(const char* name, bool on)
{
    if (QToolButton* button = Button(name)) {
        const QSignalBlocker blocker(button);
        button->setChecked(on);
    }
}

void CZrStatusBarImpl::UpdateSNAPButton(bool on)
{
    SetChecked("SNAP", on);
}
void CZrStatusBarImpl::UpdateGRIDButton(bool on)
{
    SetChecked("GRID", on);
}
void CZrStatusBarImpl::UpdateORTHOButton(bool on)
{
    SetChecked("ORTHO", on);
}
void CZrStatusBarImpl::UpdatePOLARButton(bool on)
{
    SetChecked("POLAR", on);
}
void CZrStatusBarImpl::UpdateESNAPButton(bool on)
{
    SetChecked("ESNAP", on);
}
void CZrStatusBarImpl::UpdateETRACKButton(bool on)
{
    SetChecked("ETRACK", on);
}
void CZrStatusBarImpl::UpdateDYNButton(bool on)
{
    SetChecked("DYN", on);
}
void CZrStatusBarImpl::UpdateLWTButton(bool on)
{
    SetChecked("LWT", on);
}

// The button stays checked in both states; only its text tells them apart.
void CZrStatusBarImpl::UpdateMODELButton(bool sheet)
{
    SetChecked("MODEL", true);
    m_model->setText(sheet ? StatusTr("SHEET") : StatusTr("MODEL"));
}

// The angle brackets are passed as HTML entities, so the command window gets markup and not bare
// brackets.
void CZrStatusBarImpl::Echo(const QString& text)
{
    if (m_services)
        m_services->WriteToCommandWindow(CZrString(QStringLiteral("&lt;") + text + QStringLiteral("&gt;")));
}

void CZrStatusBarImpl::RunMacro(const char* macro)
{
    if (m_services)
        m_services->RunMacro(m_services->ActiveDocument(), CZrString(macro));
}

// Takes the command name first and then the answers to its prompts, in the order they are asked.
void CZrStatusBarImpl::RunCommand(std::initializer_list<QString> strings)
{
    if (!m_services)
        return;
    m_services->RunItems(m_services->ActiveDocument(), CZrExpressionParserData(), CommandItems::AfterCancel(strings));
}

// The message is written even without an open document, but SNAPMODE is only set when there is
// one.
void CZrStatusBarImpl::OnSNAPButton(bool on)
{
    Echo(on ? StatusTr("Snap On") : StatusTr("Snap Off"));
    if (m_services && m_services->ActiveDocument())
        m_services->SetVariableInt("SNAPMODE", on ? 1 : 0);
}

void CZrStatusBarImpl::OnGRIDButton(bool on)
{
    Echo(on ? StatusTr("Grid On") : StatusTr("Grid Off"));
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    if (!active)
        return;
    // GRIDMODE follows the click even when the grid cannot be drawn now. It
    // is set first: the toggle follows every change of the variable, and a
    // grid too dense to draw leaves the toggle off all the same.
    m_services->SetVariableInt("GRIDMODE", on ? 1 : 0);
    if (on && m_services->IsGridTooDense(active)) {
        m_services->WriteToCommandWindow(CZrString(StatusTr("Grid too dense to display ")));
        SetChecked("GRID", false);
    }
    // The grid is drawn in the view: it shows or goes now, not at the view's
    // next change.
    m_services->InvalidateView(active);
}

void CZrStatusBarImpl::OnORTHOButton(bool on)
{
    Echo(on ? StatusTr("Ortho On") : StatusTr("Ortho Off"));
    if (m_services && m_services->ActiveDocument())
        m_services->SetVariableInt("ORTHOMODE", on ? 1 : 0);
}

// Polar tracking is the bit of value 8 in DYNASNAP, and the other bits must survive. With DYNASNAP
// at 63, switching off gives 55 and switching on again gives 63.
void CZrStatusBarImpl::OnPOLARButton(bool on)
{
    if (m_services) {
        const int value = m_services->VariableInt("DYNASNAP");
        m_services->SetVariableInt("DYNASNAP", on ? (value | 8) : (value & ~8));
    }
    Echo(on ? StatusTr("Polar On") : StatusTr("Polar Off"));
}

// Switching off adds the suppression bit to OSMODE and keeps the chosen modes; switching on
// removes the bit, which brings the same modes back. There is nothing to bring back when OSMODE is
// 0 or holds the suppression bit alone.
void CZrStatusBarImpl::OnENTSNAPButton(bool on)
{
    if (!m_services)
        return;
    const int suppression = SuppressionBit();
    const int osmode = m_services->VariableInt("OSMODE");
    if (osmode == 0 || (osmode == suppression && on)) {
        // Nothing remembered to switch on: the settings open at their snap page.
        RunMacro("^P'_+DRAFTINGOPTIONS 3");
        // Undoes the click, because OSMODE was not changed. Signals are blocked, so this does not
        // enter the slot again.
        SetChecked("ESNAP", !on);
        return;
    }
    int result = osmode;
    // When OSMODE is the suppression bit alone and the click was off, the value is already right
    // and is written back unchanged.
    if (osmode != suppression)
        result = on ? (osmode & ~suppression) : (osmode | suppression);
    m_services->SetVariableInt("OSMODE", result);
    Echo(on ? StatusTr("ESnaps On") : StatusTr("ESnaps Off"));
}

// Works like OnPOLARButton on the bit of value 16: with DYNASNAP at 63, off gives 47 and on gives
// 63 again.
void CZrStatusBarImpl::OnENTTRACKButton(bool on)
{
    if (m_services) {
        const int value = m_services->VariableInt("DYNASNAP");
        m_services->SetVariableInt("DYNASNAP", on ? (value | 16) : (value & ~16));
    }
    Echo(on ? StatusTr("ETrack On") : StatusTr("ETrack Off"));
}

// The sign of DYNMODE carries on and off, and its size keeps the chosen mode. Off turns 2 into -2
// and on turns -2 back into 2; from 0 there is no mode to restore, so on picks 3.
void CZrStatusBarImpl::OnDYNButton(bool on)
{
    if (!m_services)
        return;
    const int value = m_services->VariableInt("DYNMODE");
    int result = value;
    if (on)
        result = value < 0 ? -value : (value == 0 ? 3 : value);
    else if (value > 0)
        result = -value;
    m_services->SetVariableInt("DYNMODE", result);
}

void CZrStatusBarImpl::OnLWTButton(bool on)
{
    if (m_services && m_services->ActiveDocument())
        m_services->SetVariableInt("LWDISPLAY", on ? 1 : 0);
}

// The checked argument is ignored; the drawing's state decides what a click does. In the model
// layout it sets TILEMODE to 0, which leads to a sheet. In a sheet it switches between working in
// model space and working on the sheet itself.
void CZrStatusBarImpl::OnMODELButton(bool)
{
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    OdDbDatabase* database = active ? m_services->DocumentDatabase(active) : nullptr;
    if (!database)
        return;
    // The current layout and the active block are separate questions: a sheet can be current while
    // model space is active through one of its viewports. The first test handles the layout, the
    // next one the space.
    OdDbLayoutPtr current = OdDbLayout::cast(database->currentLayoutId().openObject().get());
    const bool modelLayout = !current.isNull() && current->getBlockTableRecordId() == database->getModelSpaceId();
    if (modelLayout) {
        CommandItems items;
        items.Cancel().Cancel().String(CZrString("._TILEMODE")).Integer(0);
        m_services->RunItems(active, CZrExpressionParserData(), items.Chain());
    } else if (database->getActiveLayoutBTRId() == database->getModelSpaceId()) {
        RunCommand({QStringLiteral("._SHEETMODE")});
    } else {
        RunCommand({QStringLiteral("._MODELMODE")});
    }
    // The button shows the layout the drawing is in, not the click.
    SetChecked("MODEL", true);
}

// Acts on the ids left by the last UpdateLayoutButtons: m_modelLayoutId for Model, and for Sheet
// the id that BuildLayoutMenu put on the menu's own action. The checked argument is ignored, so a
// click on the button already down activates its layout too.
void CZrStatusBarImpl::OnMODELLAYOUTButton(bool)
{
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    if (!active)
        return;
    OdDbObjectId id;
    if (sender() == m_modelLayout)
        id = m_modelLayoutId;
    else if (sender() == m_sheetLayout && m_sheetLayout->menu())
        id = OdDbObjectId::fromInteger(m_sheetLayout->menu()->menuAction()->data().toULongLong());
    else
        return;
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject().get());
    if (layout.isNull())
        return;
    RunCommand({QStringLiteral("_.SHEET_CONTROL"), QStringLiteral("_ACTIVATE"), layout->getLayoutName().toQString()});
}

void CZrStatusBarImpl::OnSetCurrentLayout()
{
    // The sender is an entry made by BuildLayoutMenu, whose data is the layout's object id as an
    // integer.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    OdDbLayoutPtr layout = OdDbLayout::cast(OdDbObjectId::fromInteger(action->data().toULongLong()).openObject().get());
    const QString name = layout.isNull() ? QString() : layout->getLayoutName().toQString();
    if (name.isEmpty())
        return;
    m_sheetLayout->setToolTip(name);
    // The triggering action belongs to the layout menu. If the buttons are updated while the
    // command runs, a rebuild would delete that menu and the action with it during its own signal.
    // With the flag off, UpdateLayoutButtons only moves the check mark.
    m_rebuildLayoutMenu = false;
    RunCommand({QStringLiteral("_.SHEET_CONTROL"), QStringLiteral("_ACTIVATE"), name});
    m_rebuildLayoutMenu = true;
}

// Reloads every toggle from the variables. Calls for a document other than the active one are
// ignored, since the bar shows only the active one.
void CZrStatusBarImpl::UpdateButtons(CZrDocument* document)
{
    if (!m_services || document != m_services->ActiveDocument())
        return;
    if (OdDbDatabase* database = m_services->DocumentDatabase(document)) {
        UpdateMODELButton(database->getActiveLayoutBTRId() != database->getModelSpaceId());
        const bool ortho = m_services->VariableInt("ORTHOMODE") == 1;
        UpdateORTHOButton(ortho);
        // Ortho and polar are not shown together: ORTHOMODE at 1 puts POLAR out even while its bit
        // in DYNASNAP is still set.
        if (ortho)
            UpdatePOLARButton(false);
        else
            UpdatePOLARButton((m_services->VariableInt("DYNASNAP") & 8) != 0);
        const int osmode = m_services->VariableInt("OSMODE");
        // Lit only when some snap mode is chosen and not suppressed, the same reading of OSMODE
        // that OnENTSNAPButton uses.
        UpdateESNAPButton(osmode != 0 && !(osmode & SuppressionBit()));
        UpdateETRACKButton((m_services->VariableInt("DYNASNAP") & 16) != 0);
        UpdateGRIDButton(m_services->VariableInt("GRIDMODE") == 1);
        UpdateSNAPButton(m_services->VariableInt("SNAPMODE") == 1);
        UpdateLWTButton(m_services->VariableInt("LWDISPLAY") == 1);
    }
    UpdateLayoutButtons();
    UpdateModeMacro();
}

// Either MODEL or the Model and Sheet pair is shown, never both: MODEL goes with the layout tabs
// and the pair replaces them. Without services the tabs count as shown.
void CZrStatusBarImpl::SetButtonsEnabled(bool on)
{
    if (!on) {
        m_firstGroup->hide();
        m_secondGroup->hide();
    }
    const bool tabs = !m_services || m_services->DisplayLayoutTabs();
    for (const char* name : {"SNAP", "GRID", "ORTHO", "POLAR", "ESNAP", "ETRACK", "LWT"})
        Button(name)->setVisible(on);
    m_model->setVisible(on && tabs);
    m_right->setVisible(on);
    m_layoutButtons->setVisible(on && !tabs);
    m_left->clear();
    if (on) {
        m_firstGroup->show();
        m_secondGroup->show();
    }
}

// Visibility must be set before the update, because UpdateLayoutButtons returns at once while its
// buttons are hidden.
void CZrStatusBarImpl::ShowLayoutButtons(bool show)
{
    m_model->setVisible(!show);
    m_layoutButtons->setVisible(show);
    if (show)
        UpdateLayoutButtons();
}

// Stores what the left label shows when nothing more specific is there. A MODEMACRO that evaluates
// to nothing is shown as its raw text. With no document open the stored message is left as it was.
void CZrStatusBarImpl::UpdateModeMacro()
{
    if (!m_services)
        return;
    const CZrString modeMacro = m_services->VariableString("MODEMACRO");
    if (!m_services->OpenDocuments().empty()) {
        if (modeMacro.isEmpty()) {
            m_storedMessage = modeMacro;
        } else {
            const CZrString evaluated = m_services->EvaluateModeMacro();
            m_storedMessage = evaluated.isEmpty() ? modeMacro : evaluated;
        }
    }
    UpdateRefEditLabel(m_storedMessage, true);
}

// Does nothing while the buttons are hidden, so the ids and the menu can be out of date until they
// are shown and updated again.
void CZrStatusBarImpl::UpdateLayoutButtons()
{
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    OdDbDatabase* database = active ? m_services->DocumentDatabase(active) : nullptr;
    if (!m_modelLayout->isVisible() || !m_sheetLayout->isVisible() || !database)
        return;
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject().get());
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(database->getPaperSpaceId().openObject().get());
    const OdDbObjectId modelLayout = model.isNull() ? OdDbObjectId() : model->getLayoutId();
    const bool modelActive = database->currentLayoutId() == modelLayout;
    {
        // Otherwise changing the check marks would run OnMODELLAYOUTButton, which would send a
        // command to activate a layout.
        const QSignalBlocker a(m_modelLayout);
        const QSignalBlocker b(m_sheetLayout);
        m_modelLayout->setChecked(modelActive);
        m_sheetLayout->setChecked(!modelActive);
    }
    // Taken once, one pixel less in height than the first valid layout, and then applied on every
    // update. Shrinking the current geometry each time would make the button smaller with every
    // call.
    if (!m_sheetGeometry.isValid())
        m_sheetGeometry = m_sheetLayout->geometry().adjusted(0, 0, 0, -1);
    m_sheetLayout->setGeometry(m_sheetGeometry);
    if (modelActive) {
        m_sheetLayout->setText(StatusTr("Sheet"));
        // While the model layout is current, the tooltip names the sheet that a click on the
        // button would open.
        OdDbLayoutPtr layout =
            OdDbLayout::cast((paper.isNull() ? OdDbObjectId() : paper->getLayoutId()).openObject().get());
        m_sheetLayout->setToolTip(layout.isNull() ? QString() : layout->getLayoutName().toQString());
    }
    m_modelLayout->setToolTip(StatusTr("Model"));
    m_modelLayoutId = modelLayout;
    if (m_rebuildLayoutMenu) {
        QMenu* old = m_sheetLayout->menu();
        m_sheetLayout->setMenu(BuildLayoutMenu(m_sheetLayout));
        // setMenu does not take ownership, and the old menu is a child of the button, so without
        // this the menus would pile up until the button goes.
        delete old;
    } else if (m_sheetLayout->menu()) {
        CheckActiveLayout(m_sheetLayout->menu());
    }
}

// Lists the sheets as menu entries, each with its object id as data for OnSetCurrentLayout. The
// caller owns the result; with no database or layout dictionary it is an empty menu, not null.
QMenu* CZrStatusBarImpl::BuildLayoutMenu(QToolButton* button)
{
    auto* menu = new QMenu(button);
    OdDbDatabase* database = m_services ? m_services->DocumentDatabase(m_services->ActiveDocument()) : nullptr;
    if (!database)
        return menu;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject().get());
    if (layouts.isNull())
        return menu;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(true); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
        // The model layout has its own button, so it is left out of the sheet menu.
        if (layout.isNull() || layout->getBlockTableRecordId() == database->getModelSpaceId())
            continue;
        const QString name = layout->getLayoutName().toQString();
        QAction* action = menu->addAction(name);
        action->setToolTip(name);
        action->setData(QVariant::fromValue<qulonglong>(it->objectId().asInteger()));
        connect(action, &QAction::triggered, this, &CZrStatusBarImpl::OnSetCurrentLayout);
        if (it->objectId() == database->currentLayoutId()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The layout on the paper space block is the one the Sheet button opens. Its id is kept on
        // the menu's own action, where OnMODELLAYOUTButton reads it.
        if (layout->getBlockTableRecordId() == database->getPaperSpaceId())
            menu->menuAction()->setData(QVariant::fromValue<qulonglong>(it->objectId().asInteger()));
    }
    return menu;
}

// Moves the check mark in an existing menu without replacing its actions. Entries are matched by
// layout name; with no current layout the name is empty.
void CZrStatusBarImpl::CheckActiveLayout(QMenu* menu)
{
    OdDbDatabase* database = m_services ? m_services->DocumentDatabase(m_services->ActiveDocument()) : nullptr;
    OdDbLayoutPtr current =
        database ? OdDbLayout::cast(database->currentLayoutId().openObject().get()) : OdDbLayoutPtr();
    const QString name = current.isNull() ? QString() : current->getLayoutName().toQString();
    for (QAction* action : menu->actions()) {
        const bool active = action->text() == name;
        // An action has to be checkable before it can be checked. Entries become checkable only
        // once their layout has been current.
        if (active)
            action->setCheckable(true);
        action->setChecked(active);
    }
}

// Sets the right label as given, or the left one by priority: a non-empty text first, then the
// in-place editing notice, then the stored message. The notice needs an empty stored message and a
// non-empty REFEDITNAME, so a mode macro hides it. With no document open the text is shown even
// when empty.
void CZrStatusBarImpl::UpdateRefEditLabel(const CZrString& text, bool left)
{
    if (!left) {
        QLabel probe(text.toQString());
        // The label only grows, so it does not jump in width as the coordinates change.
        if (probe.sizeHint().width() > m_right->minimumWidth())
            m_right->setMinimumWidth(probe.sizeHint().width());
        m_right->setText(text.toQString());
        return;
    }
    const bool noDocument = !m_services || m_services->OpenDocuments().empty();
    if (noDocument || !text.isEmpty()) {
        m_left->setText(text.toQString());
        return;
    }
    CZrDocument* active = m_services->ActiveDocument();
    if (m_storedMessage.isEmpty() && m_services->DocumentDatabase(active) &&
        !m_services->VariableString("REFEDITNAME").isEmpty())
        m_left->setText(m_services->IsEditingExternalReference(active) ? StatusTr("Editing Reference In-Place")
                                                                       : StatusTr("Editing Block In-Place"));
    else
        m_left->setText(m_storedMessage.toQString());
}

CZrString CZrStatusBarImpl::LabelText(bool left)
{
    return CZrString(left ? m_left->text() : m_right->text());
}

// The relative form needs three things at once: COORDS at 2, a caller asking for it and a base
// point. If one is missing, the point itself is shown.
void CZrStatusBarImpl::SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* basePoint)
{
    CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
    if (!active || !m_services->DocumentDatabase(active))
        return;
    CZrString text;
    if (m_services->VariableInt("COORDS") == 2 && relative && basePoint)
        text = m_services->FormatCoordinates(
            active, OdGePoint3d(basePoint->x - point.x, basePoint->y - point.y, basePoint->z - point.z), true);
    else
        text = m_services->FormatCoordinates(active, point, false);
    UpdateRefEditLabel(text, false);
}

// The progress bar takes the place of the coordinates, and the text replaces the left label.
// EndProgress must follow to bring the coordinates back.
void CZrStatusBarImpl::BeginProgress(const CZrString& text)
{
    {
        const QSignalBlocker blocker(this);
        m_right->hide();
        m_progress->reset();
        m_progress->show();
    }
    m_left->setText(text.toQString());
}

// Both labels are left with a single space. The stored message returns with the next
// UpdateModeMacro, the coordinates with the next SetCoordinates.
void CZrStatusBarImpl::EndProgress()
{
    {
        const QSignalBlocker blocker(this);
        m_progress->hide();
        m_right->show();
        m_left->setText(QStringLiteral(" "));
    }
    m_right->setText(QStringLiteral(" "));
}

// The fraction is cut off, so 99.9 shows as 99. QProgressBar ignores values outside its range of 0
// to 100.
void CZrStatusBarImpl::SetProgress(double percent)
{
    m_progress->setValue(static_cast<int>(percent));
}

// Builds the menu for a toggle, a layout button or the coordinates label, and returns null for
// other widgets. Entries that would change nothing are disabled. The caller must see to deleting
// the menu.
QMenu* CZrStatusBarImpl::BuildContextMenu(QWidget* sender)
{
    QWidget* parent = window();
    auto* menu = new QMenu(parent);
    const auto add = [&](const QString& text, bool enabled) {
        QAction* action = menu->addAction(text);
        // OnAction gets only the action as its sender, so the widget the menu was opened on
        // travels with it.
        action->setData(QVariant::fromValue<QObject*>(sender));
        action->setToolTip(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, &CZrStatusBarImpl::OnAction);
        return action;
    };
    auto* button = qobject_cast<QToolButton*>(sender);
    // Uses button unchecked, so it may only be called from branches that have tested it.
    const auto commonTail = [&]() {
        add(StatusTr("Off"), button->isChecked());
        menu->addSeparator();
        add(StatusTr("Settings..."), button->objectName() != QLatin1String("ORTHO"));
    };
    if (button && button->objectName() == QLatin1String("SNAP")) {
        const int type = m_services ? m_services->VariableInt("SNAPTYPE") : 0;
        // An entry is disabled only if snap is on with that same type. With snap on and SNAPTYPE
        // 0, the grid entry is grey and the polar one free; with snap off, both are free.
        add(StatusTr("Grid Snap On"), !(button->isChecked() && type == 0));
        add(StatusTr("Polar Snap On"), !(button->isChecked() && type == 1));
        commonTail();
    } else if (button == m_modelLayout || button == m_sheetLayout) {
        add(StatusTr("Display Sheet and Model Tabs"), true);
    } else if (button && button != m_model) {
        add(StatusTr("On"), !button->isChecked());
        commonTail();
    } else if (sender == m_right && m_services) {
        const int coords = m_services->VariableInt("COORDS");
        CZrDocument* active = m_services->ActiveDocument();
        const bool running = active && m_services->IsCommandActive(active);
        OdGePoint3d base;
        const bool hasBase = active && m_services->InputBasePoint(active, base);
        // Relative coordinates need a base point, which exists only while a running command is
        // asking for input.
        add(StatusTr("Relative"), running && hasBase && coords != 2);
        // With no command running, COORDS 1 and 2 both show absolute coordinates, so the entry is
        // offered only from 0. During a command it is offered unless COORDS is already 1.
        add(StatusTr("Absolute"), running ? coords != 1 : coords == 0);
        add(StatusTr("Off"), coords != 0);
    } else {
        delete menu;
        return nullptr;
    }
    return menu;
}

void CZrStatusBarImpl::DisplayContextMenu(const QPoint&)
{
    auto* widget = qobject_cast<QWidget*>(sender());
    if (QMenu* menu = widget ? BuildContextMenu(widget) : nullptr) {
        // popup() returns at once, so the menu cannot be deleted here and must delete itself when
        // it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    }
}

// Tells the entries apart by the widget stored in the action and by the translated text. The
// general button case comes after the special ones because it toggles whatever the entry says.
void CZrStatusBarImpl::OnAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    QObject* target = action->data().value<QObject*>();
    const QString text = action->text();
    auto* button = qobject_cast<QToolButton*>(target);
    if (button && text == StatusTr("Settings...")) {
        if (const char* macro = SettingsMacro(button->objectName()))
            RunMacro(macro);
        return;
    }
    if (button && button->objectName() == QLatin1String("SNAP")) {
        // Snap is switched on before its type is chosen. The toggle runs OnSNAPButton, which
        // writes SNAPMODE. For Off, which is enabled only while snap is on, this step is skipped
        // and the last branch toggles it off.
        if (!button->isChecked())
            button->toggle();
        if (text == StatusTr("Grid Snap On"))
            m_services->SetVariableInt("SNAPTYPE", 0);
        else if (text == StatusTr("Polar Snap On"))
            m_services->SetVariableInt("SNAPTYPE", 1);
        else
            button->toggle();
        return;
    }
    if (button == m_modelLayout || button == m_sheetLayout) {
        if (m_services)
            m_services->SetDisplayLayoutTabs(true);
        return;
    }
    // On and Off can share one toggle because the menu enables only the one that differs from the
    // current state. The button's slot then writes the variable as after a click.
    if (button) {
        button->toggle();
        return;
    }
    if (target == m_right && m_services) {
        if (text == StatusTr("Relative"))
            m_services->SetVariableInt("COORDS", 2);
        else if (text == StatusTr("Absolute"))
            m_services->SetVariableInt("COORDS", 1);
        else if (text == StatusTr("Off"))
            m_services->SetVariableInt("COORDS", 0);
    }
}
