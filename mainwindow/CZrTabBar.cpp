/*
 * Shows a drawing's layouts as tabs and turns clicks, menu choices and double-clicks into
 * commands. Data flows one way: RebuildFromDatabase copies names and ids out of the drawing into
 * the tabs, while a user's choice goes out through Run as a command and reaches the tabs again at
 * the next rebuild. Tab data holds the layout id, so slots look a layout up by id and read its
 * real name at the time of use, since a tab's text may differ from it. Signals are blocked while
 * tabs are built, or filling the bar would itself count as a tab change. m_previousLayout
 * remembers the layout being left, for the way back.
 */
#include "mainwindow/CZrTabBar.h"

#include "mainwindow/CZrDlgLayoutMoveCopy.h"
#include "mainwindow/CZrDlgLayoutRename.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrLayoutRenameControl.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/SheetNames.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>

#include <map>
#include <vector>

namespace {

// The strings are looked up in the "CZrTabBar" context explicitly, because a free function has no
// tr() of its own class.
QString TabTr(const char* text)
{
    return QCoreApplication::translate("CZrTabBar", text);
}

} // namespace

CZrTabBar::CZrTabBar(MainWindowServices* services, CZrDocument* document, QWidget* parent)
    : QTabBar(parent), m_services(services), m_document(document)
{
    setObjectName(QStringLiteral("SheetTabs"));
    // Closing the bar deletes it, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose, true);
    setUsesScrollButtons(true);
    setShape(QTabBar::TriangularSouth);
    setFocusPolicy(Qt::NoFocus);
    setVisible(!services || services->DisplayLayoutTabs());
    connect(this, &QTabBar::currentChanged, this, &CZrTabBar::OnTabChanged);
    // The first tab added to a QTabBar becomes current and emits currentChanged, which is already
    // connected; the blocker keeps OnTabChanged from running during construction. This tab carries
    // no layout id until RebuildFromDatabase fills the bar.
    const QSignalBlocker blocker(this);
    addTab(TabTr("Model"));
}

OdDbDatabase* CZrTabBar::Database() const
{
    return m_services ? m_services->DocumentDatabase(m_document) : nullptr;
}

// QTabBar declares this protected; the override keeps the base size and makes it callable from
// outside.
QSize CZrTabBar::tabSizeHint(int index) const
{
    return QTabBar::tabSizeHint(index);
}

// The id travels in the tab data as a 64-bit integer, written by RebuildFromDatabase. A tab
// without data reads as 0.
OdDbObjectId CZrTabBar::LayoutIdAt(int index) const
{
    if (index < 0 || index >= count())
        return OdDbObjectId();
    return OdDbObjectId::fromInteger(tabData(index).toULongLong());
}

QString CZrTabBar::LayoutName(OdDbObjectId id) const
{
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject().get());
    return layout.isNull() ? QString() : layout->getLayoutName().toQString();
}

// Reads the names from the drawing and not from the tabs, whose texts may be translated or padded
// with spaces to keep them apart.
QStringList CZrTabBar::LayoutNames() const
{
    QStringList names;
    for (const auto& [key, id] : SheetNames::LayoutsInTabOrder(Database()))
        names << LayoutName(id);
    return names;
}

void CZrTabBar::RebuildFromDatabase()
{
    // Removing, adding and selecting tabs would emit currentChanged, and OnTabChanged would answer
    // by sending an activate command for a change that came from the drawing itself.
    const QSignalBlocker blocker(this);
    OdDbDatabase* database = Database();
    int current = 0;
    QStringList used;
    std::vector<qulonglong> ids;
    for (const auto& [key, id] : SheetNames::LayoutsInTabOrder(database)) {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject().get());
        const QString name = layout->getLayoutName().toQString();
        QString text = SheetNames::TabText(name);
        if (layout->getBlockTableRecordId() == database->getModelSpaceId() && name == QLatin1String("Model"))
            text = TabTr("Model");
        // Equal texts are told apart by trailing spaces: three layouts that all give "Plan" become
        // "Plan", "Plan " and "Plan  ". The id in the tab data, not the text, identifies the
        // layout.
        while (used.contains(text))
            text += QLatin1Char(' ');
        // The text is appended after this test, so used.size() is still the index this tab will
        // get. With two texts collected, a match here makes tab 2 current; with no match at all
        // the first tab is chosen.
        if (id == database->currentLayoutId())
            current = int(used.size());
        used << text;
        ids.push_back(id.asInteger());
    }
    // Nearly every command leaves the sheets as they were: the tabs are then
    // kept, since taking them down and up again lays out and paints the bar
    // after every command.
    bool same = count() == used.size();
    // Ids are compared as well as texts, because a sheet can be replaced by another of the same
    // name and the tab would then point at the old one.
    for (int i = 0; same && i < count(); ++i)
        same = tabText(i) == used[i] && tabData(i).toULongLong() == ids[std::size_t(i)];
    if (!same) {
        while (count() > 0)
            removeTab(0);
        for (qsizetype i = 0; i < used.size(); ++i)
            setTabData(addTab(used[i]), QVariant::fromValue<qulonglong>(ids[std::size_t(i)]));
    }
    if (count() > 0 && currentIndex() != current)
        setCurrentIndex(current);

    // The geometry below is worked out from the document window, so a bar with any other parent
    // keeps the place its parent gave it.
    auto* window = qobject_cast<CZrDocumentWindow*>(parentWidget());
    if (!window)
        return;
    const int h = count() > 0 ? tabRect(count() - 1).height() : 0;
    int w = 0;
    for (int i = 0; i < count(); ++i)
        w += tabSizeHint(i).width();
    // The bar is as wide as its tabs but leaves room for the horizontal scroll bar when scroll
    // bars are shown. With tabs of 900 in total, a view of 1000 and a scroll bar of 300, the width
    // is 700; with scroll bars off it is 900. A view narrower than the scroll bar gives a negative
    // value, which setGeometry receives as 0.
    const int V = window->GetViewWidget() ? window->GetViewWidget()->width() : window->width();
    const int S = window->GetHorizontalScrollBar()->width();
    if (!m_services || m_services->DisplayScrollBars())
        w = std::min(w, V - S);
    w = std::min(w, V);
    setGeometry(0, window->height() - h, std::max(w, 0), h);
}

// Commands go to this bar's own document, which need not be the active one. Without services
// nothing is run.
void CZrTabBar::Run(std::initializer_list<QString> strings)
{
    if (!m_services)
        return;
    m_services->RunItems(m_document, CZrExpressionParserData(), CommandItems::AfterCancel(strings));
}

void CZrTabBar::Activate(const QString& name)
{
    Run({QStringLiteral("_.SHEET_CONTROL"), QStringLiteral("_ACTIVATE"), name});
}

// Goes from the active block to the layout that owns it; null when there is no drawing or the
// block does not open.
OdDbObjectId CZrTabBar::ActiveLayoutBlockLayout() const
{
    OdDbDatabase* database = Database();
    if (!database)
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject().get());
    return block.isNull() ? OdDbObjectId() : block->getLayoutId();
}

void CZrTabBar::OnTabChanged(int)
{
    OdDbDatabase* database = Database();
    const OdDbObjectId layout = LayoutIdAt(currentIndex());
    if (!database || layout.isNull())
        return;
    // Must come before Activate: the drawing still names the layout being left at this point.
    // Model space is not recorded, so going from a sheet to Model and on to another sheet keeps
    // the first sheet as the previous one.
    if (database->getActiveLayoutBTRId() != database->getModelSpaceId())
        m_previousLayout = ActiveLayoutBlockLayout();
    Activate(LayoutName(layout));
}

QMenu* CZrTabBar::BuildContextMenu(const QPoint& position)
{
    m_clickedTab = 0;
    const int index = tabAt(position);
    if (count() == 0 || index < 0)
        return nullptr;
    m_clickedTab = index;
    // The slots act on the layout under the click, found by its id: a rebuild
    // between the click and the choice cannot make them act on another sheet.
    const OdDbObjectId clicked = LayoutIdAt(index);
    QWidget* parent = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("MainWindow"))
            parent = top;
    auto* menu = new QMenu(parent);
    // The menu is shown with popup(), which returns at once, so no caller can delete it
    // afterwards; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* text, bool enabled, std::function<void()> slot) {
        auto* action = new QAction(TabTr(text), this);
        action->setToolTip(action->text());
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [slot]() { slot(); });
        // The actions belong to the bar, not to the menu, and would pile up with each right click
        // unless they went with the menu.
        connect(menu, &QObject::destroyed, action, &QObject::deleteLater);
        menu->addAction(action);
    };
    add("New", true, [this]() { OnNewLayout(false); });
    add("From Template...", true, [this]() { OnNewLayout(true); });
    // Index 0 is the Model tab, which can't be deleted, renamed, moved or copied.
    add("Delete", index != 0, [this, clicked]() { OnDelete(clicked); });
    add("Rename", index != 0, [this, clicked]() { OnRename(clicked); });
    add("Move or Copy...", index != 0, [this, clicked]() { OnMoveCopy(clicked); });
    menu->addSeparator();
    OdDbDatabase* database = Database();
    OdDbLayoutPtr previous = OdDbLayout::cast(m_previousLayout.openObject().get());
    // The stored sheet may have been deleted since, or the stored layout may be that of model
    // space; the entry is disabled in both cases.
    const bool previousUsable =
        !previous.isNull() && database && previous->getBlockTableRecordId() != database->getModelSpaceId();
    add("Activate Previous Sheet", previousUsable, [this]() { OnActivatePrevious(); });
    if (currentIndex() != 0)
        add("Activate Model Tab", true, [this]() { OnActivateModel(); });
    menu->addSeparator();
    // Page layout and print run on the active document without naming a sheet, so they are offered
    // just for the tab that is already current.
    const bool current = index == currentIndex();
    add("Page Layout Manager...", current, [this]() {
        if (m_services)
            m_services->RunMacro(m_services->ActiveDocument(), CZrString("^P_.PAGELAYOUT"));
    });
    add("Print...", current, [this]() {
        if (m_services)
            m_services->RunMacro(m_services->ActiveDocument(), CZrString("^P_.PRINT"));
    });
    menu->addSeparator();
    add("Hide Sheet and Model Tabs", true, [this]() {
        if (m_services)
            m_services->SetDisplayLayoutTabs(false);
    });
    return menu;
}

void CZrTabBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = BuildContextMenu(event->pos()))
        menu->popup(event->globalPos());
}

void CZrTabBar::OnNewLayout(bool fromTemplate)
{
    Run({QStringLiteral("_.SHEET_CONTROL"), fromTemplate ? QStringLiteral("_TEMPLATE") : QStringLiteral("_NEW"),
         SheetNames::NewSheetName(LayoutNames())});
}

void CZrTabBar::OnDelete(OdDbObjectId layout)
{
    // The layout may be gone by the time the entry is chosen; an empty name ends the slot before
    // the user is asked anything.
    const QString name = LayoutName(layout);
    if (name.isEmpty())
        return;
    CZrMessageBox box(window());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(TabTr("This action will permanently delete sheet: %1. Do you want to continue?").arg(name));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    const int answer = box.exec();
    // The button recorded by the box takes precedence; the return value of exec() counts when none
    // was recorded.
    const QMessageBox::StandardButton button =
        box.answeredButton() != QMessageBox::NoButton ? box.answeredButton() : QMessageBox::StandardButton(answer);
    if (button == QMessageBox::Cancel)
        return;
    Run({QStringLiteral("_.SHEET_CONTROL"), QStringLiteral("_DELETE"), name});
}

void CZrTabBar::OnRename(OdDbObjectId layout)
{
    const QString name = LayoutName(layout);
    if (name.isEmpty())
        return;
    CZrDlgLayoutRename dialog(m_services, CZrString(name), window());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    dialog.SetName(CZrString(name));
    // The dialog checks the name and runs the rename itself; it ends with
    // accept or reject only.
    dialog.exec();
}

void CZrTabBar::OnMoveCopy(OdDbObjectId layout)
{
    const QString name = LayoutName(layout);
    if (name.isEmpty())
        return;
    CZrDlgLayoutMoveCopy dialog(m_services, CZrString(name), window());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    // The result of exec() is not used, as no command is run here after the dialog closes.
    dialog.exec();
}

void CZrTabBar::OnActivatePrevious()
{
    // The name is taken before m_previousLayout is overwritten with the layout being left. The two
    // thereby swap, and choosing the entry again from a sheet leads back to it.
    const QString name = LayoutName(m_previousLayout);
    if (name.isEmpty())
        return;
    m_previousLayout = ActiveLayoutBlockLayout();
    Activate(name);
}

void CZrTabBar::OnActivateModel()
{
    OdDbDatabase* database = Database();
    if (!database)
        return;
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject().get());
    if (model.isNull())
        return;
    // The model layout's name comes from the drawing, because the text on its tab is translated
    // and the command needs the real one.
    const QString name = LayoutName(model->getLayoutId());
    m_previousLayout = ActiveLayoutBlockLayout();
    Activate(name);
}

void CZrTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // tabAt gives -1 beside the tabs, which StartInPlaceRename turns away together with the Model
    // tab at 0.
    StartInPlaceRename(tabAt(event->position().toPoint()));
}

void CZrTabBar::StartInPlaceRename(int index)
{
    if (count() == 0 || index <= 0 || index >= count())
        return;
    QRect r = tabRect(index);
    // The inset keeps the editor clear of the slanted ends of the triangular tabs. A tab 24 high
    // and 100 wide gives 24 / 3 + 2 = 10 at both ends, hence an editor 80 wide.
    const int inset = r.height() / 3 + 2;
    r.setLeft(r.left() + inset);
    r.setRight(r.right() - inset);
    r.setBottom(r.bottom() - 1);
    auto* editor = new CZrLayoutRenameControl(CZrString(tabText(index)), index, this);
    editor->resize(r.size());
    editor->move(r.topLeft());
    editor->setFrame(false);
    editor->setText(tabText(index));
    editor->selectAll();
    editor->show();
    editor->setFocus();
}
