/*
 * Shows the properties of the selected objects, or of the active viewport when nothing is
 * selected, and writes edits back to the drawing. Changes of selection, class or drawing just
 * invalidate the palette; the next paint posts one update event, and Update then collects m_ids,
 * fills the class selector and has BuildRows make or refill the editors. Edits arrive through
 * LineEditChanged, ComboBoxChanged or the class-bound boxes. Editors hold pointers into
 * m_propertyList, so they must be refilled whenever that list is replaced.
 */
#include "mainwindow/CZrPropertiesWindow.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrPropertiesWindowLineEdit.h"
#include "mainwindow/DrawnPixmap.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/commandsbase/CZrDlgDimStyleUserArrow.h"
#include "platform/commandsbase/CZrQtObjectComboBoxes.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrPropertyBase.h"
#include "platform/kernel/CZrPropertyType.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/widgets/CZrMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numbers>

namespace {

// How often the palette looks whether the pick-first selection changed.
constexpr int kSelectionWatchMs = 150;

// Rows whose content depends on a chosen vertex or spline point, including the lists that choose
// it. BuildRows leaves them out when several objects are shown, since one index could not fit them
// all.
const char* const kIndexedGuids[] = {
    CZrPropertyType::kVertexGUID,
    CZrPropertyType::kVertexXGUID,
    CZrPropertyType::kVertexYGUID,
    CZrPropertyType::kVertexZGUID,
    CZrPropertyType::kVertexStartWidthGUID,
    CZrPropertyType::kVertexEndWidthGUID,
    CZrPropertyType::kSplineControlPointGUID,
    CZrPropertyType::kSplineControlPointXGUID,
    CZrPropertyType::kSplineControlPointYGUID,
    CZrPropertyType::kSplineControlPointZGUID,
    CZrPropertyType::kSplineFitPointGUID,
    CZrPropertyType::kSplineFitPointXGUID,
    CZrPropertyType::kSplineFitPointYGUID,
    CZrPropertyType::kSplineFitPointZGUID,
};

bool SameGuid(const CZrString& guid, const char* other)
{
    return guid.toQString().compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

bool IsIndexedGuid(const CZrString& guid)
{
    return std::any_of(std::begin(kIndexedGuids), std::end(kIndexedGuids),
                       [&](const char* g) { return SameGuid(guid, g); });
}

// The list row an indexed row takes its index from, null for other rows.
const char* IndexSourceGuid(const QString& name)
{
    using namespace CZrPropertyType;
    // The caller passes an editor's object name, which is the property's GUID or, where that is
    // empty, its display name; a display name matches nothing here. A vertex Y row, for example,
    // leads to the vertex list, whose current index tells which vertex to write.
    const CZrString guid(name);
    for (const char* g : {kVertexXGUID, kVertexYGUID, kVertexZGUID, kVertexStartWidthGUID, kVertexEndWidthGUID})
        if (SameGuid(guid, g))
            return kVertexGUID;
    for (const char* g : {kSplineControlPointXGUID, kSplineControlPointYGUID, kSplineControlPointZGUID})
        if (SameGuid(guid, g))
            return kSplineControlPointGUID;
    for (const char* g : {kSplineFitPointXGUID, kSplineFitPointYGUID, kSplineFitPointZGUID})
        if (SameGuid(guid, g))
            return kSplineFitPointGUID;
    return nullptr;
}

const CZrProperty* PropertyFromData(const QVariant& data)
{
    // Item data carries the pointer as an integer, and missing data gives null. The pointer is
    // good just as long as the m_propertyList it came from.
    return reinterpret_cast<const CZrProperty*>(data.value<quintptr>());
}

void DrawButtonImage(QPainter& painter, int kind)
{
    switch (kind) {
    case 0: // quick select: a funnel
        painter.setBrush(QColor(90, 140, 210));
        painter.drawPolygon(
            QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(9, 9), QPointF(9, 14), QPointF(7, 14), QPointF(7, 9)}));
        break;
    case 1: // select: an arrow over a box
        painter.drawRect(QRectF(1.5, 1.5, 9, 9));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(15, 10), QPointF(11, 11), QPointF(10, 15)}));
        break;
    default: // pick-add: one box, or two boxes
        painter.setBrush(QColor(90, 140, 210));
        painter.drawRect(QRectF(2.5, 2.5, 8, 8));
        if (kind == 3)
            painter.drawRect(QRectF(6.5, 6.5, 8, 8));
        break;
    }
}

// The buttons' images, drawn here so the palette needs no image files.
QIcon DrawnButtonIcon(int kind)
{
    return QIcon(DrawnPixmap(QSize(16, 16), QPen(QColor(40, 40, 40), 1.2),
                             [kind](QPainter& painter) { DrawButtonImage(painter, kind); }));
}

} // namespace

// Builds the parts that stay for the palette's life: selector and buttons in the top grid row, and
// the scroll area across four columns below. The property rows come later from BuildRows, once the
// palette is first painted.
CZrPropertiesWindow::CZrPropertiesWindow(MainWindowServices* services, QWidget* parent)
    : QWidget(parent), CZrUIControl(nullptr, true), m_services(services)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CZrPropertiesWindow"));
    resize(416, 561);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(6);
    m_gridLayout->setContentsMargins(11, 11, 11, 11);

    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("comboBox"));
    m_selector->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_gridLayout->addWidget(m_selector, 0, 0);

    m_smartSelectButton = new QToolButton(this);
    m_smartSelectButton->setObjectName(QStringLiteral("tbSmartSelect"));
    m_smartSelectButton->setIcon(DrawnButtonIcon(0));
    m_gridLayout->addWidget(m_smartSelectButton, 0, 3);

    m_rowsArea = new QScrollArea(this);
    m_rowsArea->setObjectName(QStringLiteral("frame_properties"));
    m_rowsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_rowsArea->setBaseSize(0, 0);
    m_rowsArea->setFocusPolicy(Qt::ClickFocus);
    // The rows follow the palette's width; long values are elided instead.
    m_rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridLayout->addWidget(m_rowsArea, 1, 0, 1, 4);

    m_selectButton = new QToolButton(this);
    m_selectButton->setObjectName(QStringLiteral("tbSelect"));
    m_selectButton->setIcon(DrawnButtonIcon(1));
    m_gridLayout->addWidget(m_selectButton, 0, 2);

    m_pickAddButton = new QToolButton(this);
    m_pickAddButton->setObjectName(QStringLiteral("tbPICKADD"));
    m_pickAddButton->setIcon(DrawnButtonIcon(2));
    m_gridLayout->addWidget(m_pickAddButton, 0, 1);

    setWindowTitle(tr("Properties window"));
    m_smartSelectButton->setToolTip(tr("Smart Select"));
    m_selectButton->setToolTip(tr("Select Entities"));
    m_pickAddButton->setToolTip(tr("Toggle PickAdd Variable"));

    m_selector->setFocusPolicy(Qt::ClickFocus);
    connect(m_selector, &QComboBox::currentIndexChanged, this, &CZrPropertiesWindow::ClassNameChanged);
    connect(m_smartSelectButton, &QToolButton::clicked, this, &CZrPropertiesWindow::onSmartSelectClicked);
    connect(m_pickAddButton, &QToolButton::clicked, this, &CZrPropertiesWindow::OnPICKADDPressed);
    connect(m_selectButton, &QToolButton::clicked, this, &CZrPropertiesWindow::OnSelectPressed);

    // Read-only rows look like disabled fields but keep black text.
    CZrPropertiesWindowLineEdit sample;
    // The colours come from a real row editor, so a style that treats this class specially is
    // respected.
    m_editablePalette = sample.palette();
    m_editablePalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    const QBrush disabledBase = m_editablePalette.brush(QPalette::Disabled, QPalette::Base);
    m_readOnlyPalette = m_editablePalette;
    // Where the style gives disabled fields the same background as active ones, the window colour
    // is used instead, so that read-only rows can still be told apart.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m_readOnlyPalette.setBrush(group, QPalette::Base,
                                   disabledBase.color() == m_editablePalette.color(QPalette::Active, QPalette::Base)
                                       ? QBrush(m_editablePalette.color(QPalette::Window))
                                       : disabledBase);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CZrPropertiesWindow::OnContextMenuRequested);

    // The pick-first selection changes without a command (a click at the
    // prompt selects), so the palette looks at it while it runs.
    m_selectionWatch = new QTimer(this);
    m_selectionWatch->setInterval(kSelectionWatchMs);
    connect(m_selectionWatch, &QTimer::timeout, this, &CZrPropertiesWindow::WatchSelection);
    m_selectionWatch->start();
}

CZrPropertiesWindow::~CZrPropertiesWindow()
{
    // The reactor is a member of this object, so the database must let go of it before it is
    // destroyed.
    WatchDatabase(nullptr);
}

void CZrPropertiesWindow::WatchDatabase(OdDbDatabase* database)
{
    // Keeps the reactor on one database at most. Null just detaches, and a repeated call with the
    // same database does not register it twice.
    if (database == m_watchedDatabase)
        return;
    if (m_watchedDatabase)
        m_watchedDatabase->removeReactor(&m_databaseWatch);
    m_watchedDatabase = database;
    if (m_watchedDatabase)
        m_watchedDatabase->addReactor(&m_databaseWatch);
}

void CZrPropertiesWindow::ObjectModified(const OdDbDatabase* database, const OdDbObject* object)
{
    // An invalid palette is going to read everything again anyway, so further changes need no
    // handling.
    if (!IsValid() || !object)
        return;
    const OdDbObjectId id = object->objectId();
    // The binary search relies on m_selectionMembers being sorted, which Update sees to. This
    // branch is for the active viewport while it is not itself selected.
    if (!std::binary_search(m_selectionMembers.begin(), m_selectionMembers.end(), id) &&
        id == database->activeViewportId()) {
        // Panning or zooming the shown viewport changes only its geometry rows.
        if (!m_selectionMembers.empty())
            return;
        if (!m_ids.empty() && m_ids.front() == id) {
            RefreshGeometryRows(id);
            return;
        }
    }
    // Other changes invalidate the palette even if the object has no row here. A command that
    // changes many objects still costs one rebuild, because the work waits for the next paint.
    Invalidate();
    update();
}

CZrDocument* CZrPropertiesWindow::ActiveDocument() const
{
    return m_services ? m_services->ActiveDocument() : nullptr;
}

OdDbDatabase* CZrPropertiesWindow::ActiveDatabase() const
{
    CZrDocument* document = ActiveDocument();
    return document ? m_services->DocumentDatabase(document) : nullptr;
}

// Looked up on each call, since the active drawing and with it the unit settings can change. The
// default formatter stands in when no drawing offers one, so callers always have something to
// format with.
const CZrUnitsFormatter& CZrPropertiesWindow::Formatter() const
{
    auto* database = dynamic_cast<CZrDatabase*>(ActiveDatabase());
    CZrUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    return formatter ? *formatter : m_defaultFormatter;
}

bool CZrPropertiesWindow::IsAvailable() const
{
    return ActiveDocument() != nullptr;
}

void CZrPropertiesWindow::WatchSelection()
{
    CZrDocument* document = ActiveDocument();
    const std::uint64_t count = document ? m_services->PickFirstChangeCount(document) : 0;
    // Both are compared, because two documents can have the same change count. While nothing has
    // changed, a tick of the timer ends here without reading the selection.
    if (document == m_watchedDocument && count == m_watchedChangeCount)
        return;
    m_watchedDocument = document;
    m_watchedChangeCount = count;
    Invalidate();
    update();
}

void CZrPropertiesWindow::Refresh()
{
    // Update runs right away instead of after the next paint, but it still declines while the
    // palette is hidden or disabled or a modal dialog is open.
    Invalidate();
    Update();
}

void CZrPropertiesWindow::SetEnabled(bool enabled)
{
    m_rowsArea->setEnabled(enabled);
    m_selector->setEnabled(enabled);
    m_pickAddButton->setEnabled(enabled);
    m_selectButton->setEnabled(enabled);
}

void CZrPropertiesWindow::UpdateInternal()
{
    // Without a document, or during a command if the palette is set to be disabled then, the rows
    // are locked. The row area's own enabled flag serves as the record of the last state.
    const bool enabled = ActiveDocument() && !(IsDisabledOnCommand() && IsCommandRunning());
    if (enabled == m_rowsArea->isEnabled())
        return;
    SetEnabled(enabled);
    // Enabled again, an invalid palette rebuilds on its next paint.
    update();
}

void CZrPropertiesWindow::Update()
{
    UpdateInternal();
    // The enabled state above is brought up to date even when the rows are valid. Returning here
    // or at the checks below leaves an invalid palette invalid, so a later paint tries again.
    if (QApplication::activeModalWidget() || IsValid())
        return;
    if (!isVisible())
        return;
    CZrDocument* document = ActiveDocument();
    OdDbDatabase* database = ActiveDatabase();
    if (!m_rowsArea->isEnabled() || !document || !database)
        return;

    WatchDatabase(database);
    // Read before the selector is cleared below, since the index and the class pointer behind it
    // refer to the old entries.
    int remembered = m_selector->currentIndex();
    const std::vector<OdDbObjectId> selection = m_services->PickFirstIds(document);
    // Sorting a large selection costs more than seeing it is the last one.
    if (selection != m_selectionAsGiven) {
        m_selectionAsGiven = selection;
        m_selectionMembers = selection;
        std::sort(m_selectionMembers.begin(), m_selectionMembers.end());
    }
    const int count = static_cast<int>(selection.size());
    m_ids.clear();
    m_wholeSelection = true;

    // The classes found, in the order first met, with how many objects each
    // has; the class of every member is noted once, so choosing one class
    // needs no second opening.
    struct ClassFound
    {
        const OdRxClass* cls;
        std::size_t count;
        OdDbObjectId first;
    };
    std::vector<ClassFound> classes;
    std::vector<const OdRxClass*> memberClasses;
    const OdRxClass* cls = nullptr;
    if (count > 0) {
        memberClasses.reserve(selection.size());
        for (const OdDbObjectId& id : selection) {
            OdDbObjectPtr object = id.openObject();
            // An object that cannot be opened is noted with a null class, which keeps
            // memberClasses in step with selection, index for index.
            const OdRxClass* objectClass = object.isNull() ? nullptr : object->isA();
            memberClasses.push_back(objectClass);
            auto found =
                std::find_if(classes.begin(), classes.end(), [&](const ClassFound& c) { return c.cls == objectClass; });
            if (found == classes.end())
                classes.push_back({objectClass, 1, id});
            else
                ++found->count;
        }
        // Objects of one class get that class's rows. A mixed selection is listed by the entity
        // base class, so the rows suit all of them.
        cls = classes.size() == 1 ? classes.front().cls : OdDbEntity::desc();
        // Entry 0 stands for the whole selection: it is either the "All" entry or the single class
        // present. From 1 on, the data is the class to filter by. With three lines and two circles
        // selected and the circles' entry chosen, m_ids receives the two circles.
        const auto* chosen =
            remembered < 1 ? nullptr
                           : reinterpret_cast<const OdRxClass*>(m_selector->itemData(remembered).value<quintptr>());
        if (chosen) {
            for (std::size_t i = 0; i < selection.size(); ++i)
                if (memberClasses[i] == chosen)
                    m_ids.push_back(selection[i]);
        }
        if (!m_ids.empty()) {
            cls = chosen;
            m_wholeSelection = false;
        } else {
            // No class was chosen, or the one chosen is no longer selected:
            // the rows show the whole selection, and the selector says so.
            // Rows left from objects no longer selected would change them, and
            // would turn into the selection's rows at the next update anyway.
            if (chosen)
                remembered = 0;
            m_ids.assign(selection.begin(), selection.end());
        }
    } else {
        // With nothing selected the active viewport takes the place of the selection, and its rows
        // become the palette's content.
        const OdDbObjectId viewport = database->activeViewportId();
        OdDbObjectPtr object = viewport.openObject();
        if (object.isNull())
            return;
        cls = object->isA();
        m_ids.push_back(viewport);
    }

    {
        // Clearing and filling would otherwise reach ClassNameChanged, which invalidates the
        // palette and would start the next update from within this one.
        const QSignalBlocker blocker(m_selector);
        m_selector->clear();
        if (count > 0) {
            if (classes.size() >= 2)
                m_selector->addItem(tr("All (%1)").arg(count, 0, 10, QLatin1Char(' ')),
                                    QVariant::fromValue<quintptr>(0));
            for (const ClassFound& c : classes) {
                // Objects with no class get no entry of their own, though the total in "All"
                // includes them.
                if (!c.cls)
                    continue;
                OdDbObjectPtr first = c.first.openObject();
                const CZrPropertyBase* base = CZrPropertyBase::cast(first.get());
                const QString name = base ? base->GetClassDisplayName(first.get()).toQString() : QString();
                m_selector->addItem(tr("%1 (%2)").arg(name).arg(c.count),
                                    QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(c.cls)));
            }
        } else {
            m_selector->addItem(tr("No Selection"), QVariant::fromValue<quintptr>(0));
        }
        // The old choice may lie beyond the new entries; the selector then keeps the entry Qt
        // selected while it was filled.
        if (remembered >= 0 && remembered < m_selector->count())
            m_selector->setCurrentIndex(remembered);
    }

    if (!m_ids.empty())
        BuildRows(cls);
    // Set last, so a run that had to give up earlier is not mistaken for a finished one.
    SetValid(true);
    UpdatePICKADDButton();
}

// Picks the editor by the property's GUID first, then by the type it declares, and last by the
// type of the value at hand. BuildRows also calls this with an empty value, so a property that
// declares no type may be judged differently there than once its value is read.
CZrPropertiesWindow::EditorKind CZrPropertiesWindow::EditorKindFor(const CZrProperty* property,
                                                                   const CZrVariant& value) const
{
    const CZrPropertyDescription& description = property->GetDescription();
    using namespace CZrPropertyType;
    const std::pair<const char*, EditorKind> byGuid[] = {
        {kLayerGUID, EditorKind::Layer},
        {kLinetypeGUID, EditorKind::Linetype},
        {kPlotStyleGUID, EditorKind::PlotStyle},
        {kLineweightGUID, EditorKind::Lineweight},
        {kColorGUID, EditorKind::Color},
        {kHyperlinkGUID, EditorKind::Text},
        {kBackgroundColorGUID, EditorKind::BackgroundColor},
    };
    for (const auto& [guid, kind] : byGuid)
        if (SameGuid(description.guid, guid))
            return kind;
    const int type = description.type != 0 ? description.type : value.GetType();
    switch (type) {
    case CZrVariant::kNone:
    case CZrVariant::kReal:
    case CZrVariant::kString:
    case CZrVariant::kInteger:
        return EditorKind::Text;
    case CZrVariant::kColor:
        return EditorKind::Color;
    case CZrVariant::kList:
        return EditorKind::List;
    default:
        return EditorKind::None;
    }
}

// The editor is made without a parent and belongs to the caller until a layout takes it. Null is a
// valid result: the row then shows its name and no field.
QWidget* CZrPropertiesWindow::CreateEditor(EditorKind kind, const CZrPropertyDescription& description)
{
    CZrQtComboBox* box = nullptr;
    switch (kind) {
    case EditorKind::Layer:
        box = new CZrQtLayerComboBox(nullptr, nullptr, true);
        break;
    case EditorKind::Linetype:
        box = new CZrQtLineTypeComboBox(nullptr, nullptr, true);
        break;
    case EditorKind::PlotStyle:
        box = new CZrQtPlotStylePropertiesComboBox(nullptr, nullptr, true);
        break;
    case EditorKind::Lineweight:
        box = new CZrQtStandardLineWeightCombobox(nullptr, nullptr);
        break;
    case EditorKind::Color:
        box = new CZrQtPropertyColorComboBox(description, palette(), nullptr, true);
        break;
    case EditorKind::BackgroundColor:
        box = new CZrQtPropertyBackgroundColorComboBox(description, palette(), nullptr, true);
        break;
    default:
        break;
    }
    if (box) {
        // These boxes write to the objects on their own, so the palette must be told afterwards to
        // redraw the view and read its rows again.
        box->SetObjectsWrittenHandler([this] { ObjectsWrittenByBox(); });
        return box;
    }
    switch (kind) {
    case EditorKind::Text: {
        auto* edit = new CZrPropertiesWindowLineEdit;
        connect(edit, &QLineEdit::editingFinished, this, &CZrPropertiesWindow::LineEditChanged);
        connect(edit, &QLineEdit::textChanged, edit, &CZrPropertiesWindowLineEdit::setToolTip);
        edit->setPalette(m_editablePalette);
        return edit;
    }
    case EditorKind::List: {
        auto* combo = new QComboBox;
        // Keeps a long entry from forcing the palette wider.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(combo, &QComboBox::currentIndexChanged, this, &CZrPropertiesWindow::ComboBoxChanged);
        return combo;
    }
    default:
        return nullptr;
    }
}

// Plans the rows first and touches widgets after. It reads the properties of the first object,
// finds out which differ among the others, sorts them into categories and describes the result in
// a signature. If the signature matches the last one the editors are refilled, otherwise the page
// is built anew. m_ids must not be empty.
void CZrPropertiesWindow::BuildRows(const OdRxClass* cls)
{
    setUpdatesEnabled(false);
    const QSignalBlocker blocker(this);
    int focusIndex = -1;
    // Remembers the row that has the keyboard by the number stored on its editor, so a rebuild can
    // give the focus back to the row at that place.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->property("index").isValid())
        focusIndex = focus->property("index").toInt();

    OdDbObjectPtr first = m_ids.front().openObject();
    const CZrPropertyBase* base = CZrPropertyBase::cast(first.get());
    // Replacing the list invalidates the property pointers the present editors hold. Both ways out
    // of this method therefore go through FillEditor, which hands out the new ones.
    m_propertyList.reset(base ? base->BuildList(first.get(), cls) : nullptr);
    // Mode 0 shows icons, 1 names and 2 both; a stored value outside the range is pulled to the
    // nearer end.
    const int mode = std::clamp(m_services ? m_services->PropertiesDisplayMode() : 2, 0, 2);

    const std::vector<CZrPropertyList::Category> categories =
        m_propertyList ? m_propertyList->GetCategories() : std::vector<CZrPropertyList::Category>();

    // Whether the objects disagree, learnt opening each object once for all
    // properties rather than once per property.
    std::map<const CZrProperty*, bool> varies;
    if (m_propertyList) {
        // Holds the properties on which all objects seen so far agree. With radii 5, 5 and 7 the
        // radius survives the second object and leaves at the third, marked as varying. Once
        // nothing is left, no more objects are opened.
        std::vector<std::pair<const CZrProperty*, CZrVariant>> open;
        for (int p = 0; p < m_propertyList->GetCount(); ++p) {
            const CZrProperty* property = m_propertyList->GetAt(p);
            varies[property] = false;
            // The class-bound boxes compare the objects themselves.
            const EditorKind kind = EditorKindFor(property, CZrVariant());
            if (kind != EditorKind::None && kind != EditorKind::Text && kind != EditorKind::List)
                continue;
            open.emplace_back(property, property->GetComparable(first.get()));
        }
        for (unsigned int i = 1; i < m_ids.size() && !open.empty(); ++i) {
            OdDbObjectPtr other = m_ids[i].openObject();
            std::erase_if(open, [&](const auto& entry) {
                if (entry.first->GetComparable(other.get()) == entry.second)
                    return false;
                varies[entry.first] = true;
                return true;
            });
        }
    }

    // The rows each category shows, in order: editable rows first, each kind
    // in name order. A row whose value cannot be read keeps its place empty.
    std::vector<std::vector<PlannedRow>> plan(categories.size());
    // Mode, category names and each row's name, GUID, editor kind and readability make up the
    // signature. Values are left out on purpose, so a mere change of value keeps the editors.
    QStringList signature{QString::number(mode)};
    for (std::size_t c = 0; c < categories.size(); ++c) {
        signature << QStringLiteral("#") + categories[c].name.toQString();
        std::map<QString, const CZrProperty*> editable, readOnly;
        int taken = 0;
        for (int p = 0; p < m_propertyList->GetCount() && taken < categories[c].count; ++p) {
            const CZrProperty* property = m_propertyList->GetAt(p);
            if (property->GetCategoryName() != categories[c].name)
                continue;
            // The maps sort by display name. A later property with the same name, category and
            // access replaces the earlier one.
            ++taken;
            (property->IsReadOnly(first.get()) ? readOnly : editable)[property->GetDisplayName().toQString()] =
                property;
        }
        for (const auto* map : {&editable, &readOnly}) {
            for (const auto& entry : *map) {
                if (int(plan[c].size()) >= categories[c].count)
                    break;
                PlannedRow row;
                row.property = entry.second;
                // Reading a value can throw. The row is then planned with readable false: it gets
                // no widgets but still uses up a grid row.
                try {
                    row.value = row.property->GetValue(first.get(), CZrVariant());
                    row.kind = EditorKindFor(row.property, row.value);
                    row.readable = true;
                    // Leaves the row out altogether, unlike an unreadable one, which keeps its
                    // place.
                    if (m_ids.size() > 1 && IsIndexedGuid(row.property->GetDescription().guid))
                        continue;
                } catch (const OdError&) {
                }
                plan[c].push_back(row);
                signature << entry.first + QLatin1Char('|') + row.property->GetDescription().guid.toQString() +
                                 QLatin1Char('|') + QString::number(int(row.kind)) +
                                 (row.readable ? QStringLiteral("|r") : QStringLiteral("|x"));
            }
        }
    }

    // The same rows as last time (the same class and the same properties):
    // the editors stay and only their values are shown again.
    if (m_page && signature == m_rowSignature) {
        // m_rowEditors has one entry per readable row, null where the row has no field, so the
        // counter advances on readable rows just as the building loop below does.
        std::size_t e = 0;
        for (const auto& rows : plan)
            for (const PlannedRow& row : rows)
                if (row.readable) {
                    if (QWidget* editor = e < m_rowEditors.size() ? m_rowEditors[e].data() : nullptr)
                        FillEditor(editor, row.property, row.value, varies[row.property]);
                    ++e;
                }
        setUpdatesEnabled(true);
        return;
    }
    m_rowSignature = signature;
    m_rowEditors.clear();

    // The old page owns the old rows; it goes once the event that may come
    // from one of its editors has been handled.
    m_groups.clear();
    // takeWidget hands the page to the caller, and deleteLater spares an editor whose signal is
    // still being handled.
    if (QWidget* old = m_rowsArea->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Installing a new page scrolls the area to the top, so the position is kept here and set
    // again after setWidget.
    const int scrollPosition = m_rowsArea->verticalScrollBar()->value();

    m_page = new QWidget;
    auto* rowsLayout = new QVBoxLayout(m_page);
    rowsLayout->setObjectName(QStringLiteral("vboxLayoutScroll"));
    // A category gets its group even if no row is planned for it, because the loop below pairs
    // groups and categories by index.
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto* group = new QGroupBox(m_page);
        m_groups.push_back(group);
        auto* grid = new QGridLayout(group);
        grid->setSpacing(0);
        // The column that stretches is the one with the editors: the third when icon and name both
        // have one, else the second.
        grid->setColumnStretch(mode == 2 ? 2 : 1, 1);
        rowsLayout->insertWidget(static_cast<int>(i), group);
    }

    int rowsDone = 0;
    int widestLabel = 0;
    QWidget* focusEditor = nullptr;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        QGroupBox* group = m_groups[c];
        auto* grid = static_cast<QGridLayout*>(group->layout());
        // A category name is shown as it is: "&" marks no shortcut key here.
        group->setTitle(categories[c].name.toQString().replace(QLatin1Char('&'), QStringLiteral("&&")));
        group->setCheckable(false);

        int row = 0;
        for (const PlannedRow& planned : plan[c]) {
            const int gridRow = ++row;
            if (!planned.readable)
                continue;
            const CZrProperty* property = planned.property;
            const CZrString guid = property->GetDescription().guid;
            const QString name = property->GetDisplayName().toQString();
            auto* label = new QLabel(name + QLatin1Char(' '), group);
            label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            QWidget* editor = CreateEditor(planned.kind, property->GetDescription());
            if (editor) {
                // The number serves the focus search at the start of this method, and the object
                // name is what FindEditor looks for.
                editor->setProperty("index", rowsDone);
                editor->setObjectName(guid.isEmpty() ? name : guid.toQString());
            }
            auto* icon = new QLabel(group);
            icon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
            icon->setMinimumWidth(30);
            const QIcon image = property->GetIcon();
            if (!image.isNull()) {
                icon->setPixmap(image.pixmap(20, 20));
                if (mode != 2)
                    icon->setToolTip(name);
            }
            widestLabel = std::max(widestLabel, label->sizeHint().width());
            // In icon mode a row without an icon would have no mark at all, so it falls through to
            // the next branch and shows its name. Here the label is dropped, and the icon's
            // tooltip gives the name.
            if (mode == 0 && !image.isNull()) {
                icon->setSizePolicy(label->sizePolicy());
                grid->addWidget(icon, gridRow, 0);
                delete label;
                if (editor)
                    grid->addWidget(editor, gridRow, 1);
            } else if (mode == 0 || mode == 1) {
                grid->addWidget(label, gridRow, 0);
                delete icon;
                if (editor)
                    grid->addWidget(editor, gridRow, 1);
            } else {
                grid->addWidget(icon, gridRow, 0);
                grid->addWidget(label, gridRow, 1);
                if (editor)
                    grid->addWidget(editor, gridRow, 2);
            }
            // Added even when null, to keep the positions right for the refill path above.
            m_rowEditors.emplace_back(editor);
            if (editor) {
                FillEditor(editor, property, planned.value, varies[property]);
                editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                if (rowsDone == focusIndex)
                    focusEditor = editor;
            }
            ++rowsDone;
        }
    }
    // Groups are separate grids, so their editors line up only if the name column has the same
    // minimum width in all of them: column 0 for names alone, column 1 beside icons.
    if (mode == 1 || mode == 2)
        for (QGroupBox* group : m_groups)
            static_cast<QGridLayout*>(group->layout())->setColumnMinimumWidth(mode == 1 ? 0 : 1, widestLabel);

    rowsLayout->addStretch();
    m_rowsArea->setWidget(m_page);
    m_rowsArea->setWidgetResizable(true);
    m_rowsArea->verticalScrollBar()->setValue(scrollPosition);
    setUpdatesEnabled(true);
    // Done last, when the new editor is part of the installed page.
    if (focusEditor)
        focusEditor->setFocus();
}

QString CZrPropertiesWindow::FormatValue(const CZrProperty* property, const CZrVariant& value) const
{
    OdDbDatabase* database = ActiveDatabase();
    const CZrUnitsFormatter* formatter = &Formatter();
    const CZrString guid = property ? property->GetDescription().guid : CZrString();
    if (SameGuid(guid, CZrPropertyType::kAngleGUID) || SameGuid(guid, CZrPropertyType::kOrientGUID)) {
        const double angle = value.GetReal();
        // An exact comparison: an angle a little short of a full turn goes to the formatter. With
        // angle units 3 and a precision of 4 this gives "6.2832r". With no drawing the result is
        // empty.
        if (angle == 2 * std::numbers::pi) {
            // A full turn is written as a full turn, not as the zero the
            // formatter would reduce it to.
            switch (database ? database->getAUNITS() : -1) {
            case 0:
                return QStringLiteral("360");
            case 1:
                return QStringLiteral("360d");
            case 2:
                return QStringLiteral("400g");
            case 3:
                return QString::number(angle, 'f', database->getAUPREC()) + QLatin1Char('r');
            case 4:
                return QStringLiteral("N 90d E");
            default:
                return QString();
            }
        }
        // An orientation is a direction in the drawing, shown as it is read
        // back (from east, counter-clockwise); other angles follow the
        // drawing's angle base and direction.
        const bool orientation = SameGuid(guid, CZrPropertyType::kOrientGUID);
        CZrString text;
        if (formatter && formatter->AngleToString(text, angle, -1, -1, -1, orientation) == OdRoadResult::kNormal)
            return text.toQString();
        // If the formatter refuses, the angle is shown in plain degrees: half of pi becomes "90".
        return QString::number(angle * 180 / std::numbers::pi);
    }
    if (value.GetType() == CZrVariant::kReal) {
        CZrString text;
        if (formatter && formatter->RealToString(text, value.GetReal(), -1, -1, -1) == OdRoadResult::kNormal)
            return text.toQString();
    }
    return value.GetString().toQString();
}

QString CZrPropertiesWindow::ElideToWidth(const QString& text) const
{
    // Cut to the palette's full width, not the field's. The middle goes and both ends stay
    // readable; FillEditor puts the uncut text of the current entry in the tooltip.
    return fontMetrics().elidedText(text, Qt::ElideMiddle, width());
}

bool CZrPropertiesWindow::Varies(const CZrProperty* property) const
{
    // A single object cannot disagree with itself. BuildRows makes the same comparison for many
    // properties at once; this version suits the few rows RefreshGeometryRows touches.
    if (m_ids.size() < 2)
        return false;
    OdDbObjectPtr first = m_ids.front().openObject();
    const CZrVariant reference = property->GetComparable(first.get());
    for (unsigned int i = 1; i < m_ids.size(); ++i) {
        OdDbObjectPtr other = m_ids[i].openObject();
        if (property->GetComparable(other.get()) != reference)
            return true;
    }
    return false;
}

// Puts a value into an editor that already exists, for new and reused rows alike, and gives it the
// current property pointer. Signals are blocked while fields and lists are set, since filling a
// list would otherwise arrive in ComboBoxChanged and be written to the drawing as if the user had
// chosen it.
void CZrPropertiesWindow::FillEditor(QWidget* editor, const CZrProperty* property, const CZrVariant& value, bool varies)
{
    if (!editor || m_ids.empty())
        return;
    OdDbObjectPtr first = m_ids.front().openObject();
    // The first object decides for all of them whether the row can be edited.
    const bool readOnly = property->IsReadOnly(first.get());

    // The class-bound boxes read and write the objects themselves. They are
    // handed the rows' objects also for the whole selection: the box has no
    // way of its own to the drawing's selection.
    if (auto* box = dynamic_cast<CZrQtComboBox*>(editor)) {
        // A rebuilt list has new properties: the box follows the row's own.
        if (auto* background = dynamic_cast<CZrQtPropertyBackgroundColorComboBox*>(box))
            background->SetProperty(property);
        box->SetIdsOverride(m_ids);
        box->setEnabled(!readOnly);
        return;
    }
    if (auto* edit = qobject_cast<CZrPropertiesWindowLineEdit*>(editor)) {
        const QString text =
            varies ? CZrUtils::quoteString(CZrString(tr("Varies")), false).toQString() : FormatValue(property, value);
        const QSignalBlocker blocker(edit);
        // Setting the same text again would move the cursor and drop the selection. SetShownText
        // records what the palette displayed, and LineEditChanged takes a difference from it as
        // the sign of an edit. The tooltip is set by hand because the blocked signal would have
        // done it.
        if (text != edit->text()) {
            edit->setText(text);
            edit->SetShownText(text);
            edit->setToolTip(text);
        }
        edit->setReadOnly(readOnly);
        edit->setPalette(readOnly ? m_readOnlyPalette : m_editablePalette);
        edit->SetProperty(property);
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(editor);
    const CZrVariantCollection* list = value.GetCollection();
    if (!combo || !list)
        return;
    const QSignalBlocker blocker(combo);
    combo->clear();
    const CZrString guid = property->GetDescription().guid;
    const bool numbered = SameGuid(guid, CZrPropertyType::kVertexGUID) ||
                          SameGuid(guid, CZrPropertyType::kSplineControlPointGUID) ||
                          SameGuid(guid, CZrPropertyType::kSplineFitPointGUID);
    // Every entry carries the property, so ComboBoxChanged can find it from whichever index was
    // picked.
    const QVariant data = QVariant::fromValue(reinterpret_cast<quintptr>(property));
    for (int i = 0; i < list->GetCount(); ++i) {
        // Points are shown counting from 1 while their index counts from 0: index 2 is labelled
        // "3".
        const QString label =
            numbered ? QString::asprintf("%i", i + 1) : list->GetAt(i)->GetValue().GetString().toQString();
        combo->insertItem(i, ElideToWidth(label), data);
        if (i == list->GetCurrentIndex())
            combo->setToolTip(label);
    }
    if (varies) {
        // Placed after the list's own entries, so the indexes of the real values do not shift.
        combo->addItem(tr("*VARIES*"), data);
        combo->setCurrentIndex(combo->count() - 1);
        combo->setToolTip(tr("*VARIES*"));
    } else {
        // A negative current index, meaning none, shows the first entry.
        combo->setCurrentIndex(std::max(list->GetCurrentIndex(), 0));
    }
    combo->setEnabled(!readOnly);
}

// Turns typed text into a value of the given type. An empty variant means the text could not be
// read, and LineEditChanged then restores the field.
CZrVariant CZrPropertiesWindow::ParseValue(const QString& text, int type) const
{
    const CZrUnitsFormatter* formatter = &Formatter();
    switch (type) {
    // A value without a type is read as a number.
    case CZrVariant::kNone:
    case CZrVariant::kReal: {
        double value = 0;
        return formatter->StringToReal(value, CZrString(text), false, true) == OdRoadResult::kNormal
                   ? CZrVariant::FromReal(value)
                   : CZrVariant();
    }
    case CZrVariant::kString:
        return CZrVariant::FromString(CZrString(text));
    case CZrVariant::kInteger: {
        int value = 0;
        return formatter->StringToInt(value, CZrString(text)) == OdRoadResult::kNormal ? CZrVariant::FromInteger(value)
                                                                                       : CZrVariant();
    }
    case CZrVariant::kColor: {
        int value = -1;
        // Accepts the colour numbers 0 to 256, both ends included; 257 or -1 is refused.
        if (formatter->StringToInt(value, CZrString(text)) != OdRoadResult::kNormal || value < 0 || value > 256)
            return CZrVariant();
        return CZrVariant::FromColor(value);
    }
    default:
        return CZrVariant();
    }
}

// Opens an edit and must be matched by EndEdit on every way out, including a dialog the user
// declines. The editor is told first, and then the undo step starts, before any object is opened
// for writing.
void CZrPropertiesWindow::BeginEdit()
{
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()); !editor.isNull())
        editor->fire_modelessOperationWillStart(OdString(u"PROPERTY_VALUE"));
    // Everything one edit writes is one step that UNDO takes back.
    if (auto* database = dynamic_cast<CZrDatabase*>(ActiveDatabase()))
        database->StartCommandUndoRecord(CZrString(u"PROPERTIES"));
}

void CZrPropertiesWindow::EndEdit()
{
    // The step stays open, as a command's does, until the next one starts: the
    // view redrawn after the edit belongs to the same step.
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()); !editor.isNull())
        editor->fire_modelessOperationEnded(OdString(u"PROPERTY_VALUE"));
    if (CZrDocument* document = ActiveDocument())
        m_services->InvalidateView(document);
}

// The box has finished writing by now, so what remains is to redraw the view and have the rows
// read again.
void CZrPropertiesWindow::ObjectsWrittenByBox()
{
    if (CZrDocument* document = ActiveDocument())
        m_services->InvalidateView(document);
    Invalidate();
    update();
}

void CZrPropertiesWindow::ValueModified()
{
    // Objects on locked layers are not changed by an edit.
    OdArray<OdDbObjectId> kept;
    // Objects that are not entities, or whose layer cannot be opened, are kept. The shortened list
    // stays in m_ids until Update gathers the selection again.
    for (const OdDbObjectId& id : m_ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull()) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
            if (!layer.isNull() && layer->isLocked())
                continue;
        }
        kept.push_back(id);
    }
    m_ids = kept;
}

void CZrPropertiesWindow::LineEditChanged()
{
    auto* edit = qobject_cast<CZrPropertiesWindowLineEdit*>(sender());
    // Qt reports the end of editing when the field merely loses focus, and again after Return.
    // Comparing with the shown text lets one change be written once and an untouched "Varies" not
    // at all.
    if (!edit || edit->text() == edit->GetShownText())
        return;
    CZrVariant index;
    // For a coordinate or width row this finds the list beside it and takes its index, so the
    // write goes to the chosen point. Other rows pass an empty index.
    if (const char* source = IndexSourceGuid(edit->objectName()))
        if (auto* list = qobject_cast<QComboBox*>(FindEditor(QLatin1String(source))))
            index = CZrVariant::FromInteger(list->currentIndex());
    const CZrProperty* property = edit->GetProperty();
    if (!property || m_ids.empty()) {
        edit->RestoreShownText();
        return;
    }
    OdDbObjectPtr first = m_ids.front().openObject();
    // The type comes from the value the first object holds now, not from the property's
    // description.
    const int type = property->GetValue(first.get(), CZrVariant()).GetType();
    // The object was opened for reading; it is let go before the loop below opens it for writing.
    first.release();

    const CZrString guid = property->GetDescription().guid;
    CZrVariant value;
    const CZrUnitsFormatter* formatter = &Formatter();
    // Mirrors FormatValue: an orientation is read as a direction in the drawing, other angles by
    // the angle parser, so that a displayed text reads back as the same angle.
    if (SameGuid(guid, CZrPropertyType::kAngleGUID) || SameGuid(guid, CZrPropertyType::kOrientGUID)) {
        double radians = 0;
        const bool orient = SameGuid(guid, CZrPropertyType::kOrientGUID);
        if (formatter &&
            (orient ? formatter->StringToOrient(radians, CZrString(edit->text()))
                    : formatter->StringToAngle(radians, CZrString(edit->text()), false)) == OdRoadResult::kNormal)
            value = CZrVariant::FromReal(radians);
    } else {
        value = ParseValue(edit->text(), type);
    }
    // Checked before BeginEdit, so text that cannot be read leaves no empty undo step behind.
    if (value.IsNone()) {
        edit->RestoreShownText();
        return;
    }

    BeginEdit();
    ValueModified();
    bool failed = false;
    {
        const QSignalBlocker blocker(edit);
        for (const OdDbObjectId& id : m_ids) {
            OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
            // An object that cannot be opened for writing is passed over and does not count as a
            // failure.
            if (object.isNull())
                continue;
            // The first refusal ends the loop. Objects written before it keep the new value,
            // within the same undo step.
            if (property->SetValue(object.get(), value, index) != OdRoadResult::kNormal) {
                failed = true;
                break;
            }
        }
    }
    if (failed)
        edit->RestoreShownText();
    else
        edit->SetShownText(edit->text());
    EndEdit();
    // The rows show what the drawing now holds, whatever was typed.
    Invalidate();
    update();
}

// Handles a pick in a list row. In a point list the pick writes nothing but shows the values of
// another point; in other lists the chosen entry is written to all objects in m_ids.
void CZrPropertiesWindow::ComboBoxChanged(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    // A list that is emptied reports index -1, which is no choice.
    if (!combo || index < 0)
        return;
    const CZrProperty* property = PropertyFromData(combo->itemData(index));
    if (!property || m_ids.empty())
        return;
    OdDbObjectPtr first = m_ids.front().openObject();
    // Read anew, so that the collection checked and changed below reflects the object as it is
    // now.
    CZrVariant value = property->GetValue(first.get(), CZrVariant());
    first.release();
    if (value.GetType() != CZrVariant::kList)
        return;

    BeginEdit();
    ValueModified();
    // Cleared for point lists: a rebuild would fill the list again with the property's own current
    // index and lose the point just chosen.
    bool refresh = true;
    if (!m_ids.empty()) {
        const CZrString name(combo->objectName());
        using namespace CZrPropertyType;
        // Picking the entry labelled "3" arrives as index 2, and the coordinate and width rows are
        // read again for that vertex.
        if (SameGuid(name, kVertexGUID)) {
            for (const char* row :
                 {kVertexXGUID, kVertexYGUID, kVertexZGUID, kVertexStartWidthGUID, kVertexEndWidthGUID})
                RefreshIndexedRow(CZrVariant::FromInteger(index), row);
            refresh = false;
        } else if (SameGuid(name, kSplineControlPointGUID)) {
            for (const char* row : {kSplineControlPointXGUID, kSplineControlPointYGUID, kSplineControlPointZGUID})
                RefreshIndexedRow(CZrVariant::FromInteger(index), row);
            refresh = false;
        } else if (SameGuid(name, kSplineFitPointGUID)) {
            for (const char* row : {kSplineFitPointXGUID, kSplineFitPointYGUID, kSplineFitPointZGUID})
                RefreshIndexedRow(CZrVariant::FromInteger(index), row);
            refresh = false;
        } else if (CZrVariantCollection* list = value.GetCollection(); list && list->SetCurrentIndex(index)) {
            // What gets written is the entry's own value, not its position. An index the
            // collection refuses never gets here.
            CZrVariant chosen = list->GetAt(index)->GetValue();
            const bool arrow = name.toQString() == QLatin1String("Arrow") ||
                               name.toQString() == QLatin1String("Arrow 1") ||
                               name.toQString() == QLatin1String("Arrow 2");
            // The entry is compared in its translated form, since that is the text the list holds.
            if (arrow &&
                chosen.GetString().toQString().compare(QCoreApplication::translate("property_values", "Custom arrow"),
                                                       Qt::CaseInsensitive) == 0) {
                // The arrow is a block of the drawing, chosen by the user;
                // declined, nothing is written.
                QString block;
                CZrDlgDimStyleUserArrow dialog(ActiveDatabase(), block, this);
                if (dialog.exec() != QDialog::Accepted) {
                    // The edit was already begun, so it is closed here. The rows are read again
                    // because the list still shows the entry the user did not go through with.
                    EndEdit();
                    Invalidate();
                    update();
                    return;
                }
                chosen = CZrVariant::FromString(CZrString(block));
            }
            for (const OdDbObjectId& id : m_ids)
                if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite); !object.isNull())
                    property->SetValue(object.get(), chosen, CZrVariant());
        }
    }
    EndEdit();
    if (refresh) {
        Invalidate();
        update();
    }
}

// Shows one dependent row for the given point index. The values are read from the objects by GUID
// and index rather than through the row's property, and reading stops at the first object that
// differs.
void CZrPropertiesWindow::RefreshIndexedRow(const CZrVariant& index, const char* guid)
{
    auto* edit = qobject_cast<CZrPropertiesWindowLineEdit*>(FindEditor(QLatin1String(guid)));
    if (!edit)
        return;
    const QSignalBlocker blocker(edit);
    CZrVariant reference;
    bool varies = false;
    for (unsigned int i = 0; i < m_ids.size() && !varies; ++i) {
        OdDbObjectPtr object = m_ids[i].openObject();
        const CZrPropertyBase* base = CZrPropertyBase::cast(object.get());
        const CZrVariant value =
            base ? base->GetValue(object.get(), CZrString(QLatin1String(guid)), index) : CZrVariant();
        if (i == 0)
            reference = value;
        else
            varies = value != reference;
    }
    const QString text = varies ? tr("*VARIES*") : FormatValue(edit->GetProperty(), reference);
    edit->setText(text);
    // Recorded as shown, so leaving the field is not taken for an edit of the point just
    // displayed.
    edit->SetShownText(text);
}

// Refills width, height and centre rows in place when the shown viewport is panned or zoomed. A
// full rebuild for each such change would be far more work, and the other rows are not affected.
void CZrPropertiesWindow::RefreshGeometryRows(const OdDbObjectId& viewport)
{
    if (!m_propertyList)
        return;
    OdDbObjectPtr object = viewport.openObject();
    using namespace CZrPropertyType;
    for (int i = 0; i < m_propertyList->GetCount(); ++i) {
        const CZrProperty* property = m_propertyList->GetAt(i);
        const CZrString guid = property->GetDescription().guid;
        for (const char* geometry : {kWidthGUID, kHeightGUID, kCoordinateXGUID, kCoordinateYGUID, kCoordinateZGUID})
            if (SameGuid(guid, geometry))
                FillEditor(FindEditor(guid.toQString()), property, property->GetValue(object.get(), CZrVariant()),
                           Varies(property));
    }
}

// Looks through the groups in display order and returns the first editor with that object name, or
// null. The names are set by BuildRows.
QWidget* CZrPropertiesWindow::FindEditor(const QString& name) const
{
    for (QGroupBox* group : m_groups)
        if (QWidget* editor = group->findChild<QWidget*>(name))
            return editor;
    return nullptr;
}

bool CZrPropertiesWindow::event(QEvent* event)
{
    if (event->type() == CZrPropertiesUpdateEvent::kType) {
        // Cleared before Update, so that a paint arriving after a run that gave up can post the
        // next event.
        m_updatePosted = false;
        Update();
        return true;
    }
    // While a line field has the focus, keys that are also shortcuts are claimed as typing.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        event->accept();
    return QWidget::event(event);
}

void CZrPropertiesWindow::keyPressEvent(QKeyEvent* event)
{
    // Return in a row has applied the row's value: the keyboard goes back to
    // the command line, but the key does not, since an empty line there
    // starts the last command again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(this);
        if (QWidget* line = frame ? frame->GetCommandLineWidget() : nullptr) {
            line->setFocus();
            event->accept();
            return;
        }
    }
    // Left unhandled, a key goes on to the frame, which types it on the
    // command line.
    QWidget::keyPressEvent(event);
}

void CZrPropertiesWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A row's own list or a dialog opened over the palette is no leaving: the
    // mouse is still where it was, and the row keeps the keyboard.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    QWidget* focus = QApplication::focusWidget();
    // Taking the focus from a line field would end its editing and write half-typed text, so it
    // keeps the keyboard.
    if (qobject_cast<CZrPropertiesWindowLineEdit*>(focus) && isAncestorOf(focus))
        return;
    if (CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(this))
        if (QMdiArea* workspace = frame->GetWorkspace())
            workspace->setFocus();
}

void CZrPropertiesWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The rebuild deletes and creates child widgets, which must not happen during painting, so it
    // is posted. The flag keeps repeated paints from queueing more than one. A hidden palette is
    // not painted and so does no work.
    if (!IsValid() && !m_updatePosted) {
        m_updatePosted = true;
        QCoreApplication::postEvent(this, new CZrPropertiesUpdateEvent);
    }
}

void CZrPropertiesWindow::ClassNameChanged(int index)
{
    // Nothing is read from the index here; Update asks the selector for it when it runs.
    if (index >= 0) {
        Invalidate();
        update();
    }
}

void CZrPropertiesWindow::onSmartSelectClicked()
{
    if (CZrDocument* document = ActiveDocument())
        m_services->RunMacro(document, CZrString(u"'_SMARTSELECT "));
}

void CZrPropertiesWindow::OnSelectPressed()
{
    if (CZrDocument* document = ActiveDocument())
        m_services->RunMacro(document, CZrString(u"_PSELECT "));
}

void CZrPropertiesWindow::OnPICKADDPressed()
{
    if (!m_services)
        return;
    const int pickAdd = m_services->VariableInt("PICKADD");
    // Values other than 0 and 1 are left as they are.
    if (pickAdd == 0 || pickAdd == 1)
        m_services->SetVariableInt("PICKADD", pickAdd == 0 ? 1 : 0);
    UpdatePICKADDButton();
}

// Shows the variable as it stands and is also called at the end of each full Update, so a change
// made elsewhere appears then. Any other value, including the -1 used without services, leaves the
// button alone.
void CZrPropertiesWindow::UpdatePICKADDButton()
{
    const int pickAdd = m_services ? m_services->VariableInt("PICKADD") : -1;
    if (pickAdd == 1) {
        m_pickAddButton->setText(QStringLiteral("+"));
        m_pickAddButton->setToolTip(tr("Replace current Selection Set"));
        m_pickAddButton->setIcon(DrawnButtonIcon(3));
    } else if (pickAdd == 0) {
        m_pickAddButton->setText(QStringLiteral("1"));
        m_pickAddButton->setToolTip(tr("Add to current Selection Set"));
        m_pickAddButton->setIcon(DrawnButtonIcon(2));
    }
}

void CZrPropertiesWindow::OnContextMenuRequested(const QPoint& pos)
{
    auto* menu = new CZrMenu(this);
    // popup returns at once, so the menu must outlive this method and free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int current = m_services ? m_services->PropertiesDisplayMode() : 2;
    const std::pair<QString, int> modes[] = {
        {tr("Display only icons"), 0}, {tr("Display only labels"), 1}, {tr("Display icons and labels"), 2}};
    for (const auto& [text, mode] : modes) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setData(mode);
        action->setChecked(mode == current);
        connect(action, &QAction::triggered, this, &CZrPropertiesWindow::OnAction);
    }
    menu->popup(mapToGlobal(pos));
}

void CZrPropertiesWindow::OnAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_services)
        return;
    // The mode is the first part of the row signature, so changing it makes the next update build
    // new rows instead of refilling the old ones.
    m_services->SetPropertiesDisplayMode(action->data().toInt());
    Invalidate();
    update();
}
