/*
 * Shows the active drawing's layers in a table and turns clicks, renames and buttons into -LAYER
 * macros instead of writing to the records itself. m_rows holds the layer ids in table order, so a
 * row number leads to its record, and the handlers go back to that record for the layer's present
 * state. After a macro the table is only marked stale; the timer, or the next showing of the
 * panel, rebuilds it from the database. During a rebuild m_filling keeps the cell changes from
 * being taken for renames.
 */
#include "mainwindow/CZrLayersPanel.h"

#include "mainwindow/MainWindowServices.h"
#include "modules/layers/PropertyValues.h"
#include "modules/layers/SymbolRecords.h"
#include "platform/commandsbase/CZrQtColorPicker.h"
#include "platform/commandsbase/PropertyBoxIcons.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrString.h"
#include "shared/FrozenLayerRefusal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How often the panel looks whether the active drawing or its layers changed.
constexpr int kWatchMs = 200;

// A small round lamp: lit (the layer is on) or dark.
QIcon Lamp(bool lit)
{
    QPixmap pixmap(14, 14);
    // A new pixmap starts with undefined content, so it has to be cleared before the lamp is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(lit ? QColor(255, 212, 0) : QColor(70, 80, 110));
    painter.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(pixmap);
}

QIcon Swatch(const QColor& colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than the given size, so 11
    // reaches the last pixel of the 12-pixel square.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

// Makes a cell that can be selected but not edited; Refresh gives the edit flag back to the name
// cells alone.
QTableWidgetItem* Item(const QString& text, const QIcon& icon = QIcon())
{
    auto* item = new QTableWidgetItem(icon, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

CZrLayersPanel::CZrLayersPanel(MainWindowServices* services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("LayersPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const QString& name, void (CZrLayersPanel::*slot)()) {
        auto* pressed = new QPushButton(text, this);
        pressed->setObjectName(name);
        connect(pressed, &QPushButton::clicked, this, slot);
        buttons->addWidget(pressed);
    };
    button(tr("New"), QStringLiteral("NewLayer"), &CZrLayersPanel::NewLayer);
    button(tr("Delete"), QStringLiteral("DeleteLayer"), &CZrLayersPanel::DeleteLayer);
    button(tr("Set Current"), QStringLiteral("SetCurrentLayer"), &CZrLayersPanel::MakeCurrent);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_table = new QTableWidget(0, kColumnCount, this);
    m_table->setObjectName(QStringLiteral("LayersTable"));
    m_table->setHorizontalHeaderLabels({tr("Cur"), tr("Name"), tr("On"), tr("Frozen"), tr("Locked"), tr("Color"),
                                        tr("Linetype"), tr("Lineweight"), tr("Plot")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    connect(m_table, &QTableWidget::cellClicked, this, &CZrLayersPanel::CellClicked);
    // This signal also fires when the program fills cells, not just when the user edits one, which
    // is why NameEdited checks m_filling first.
    connect(m_table, &QTableWidget::itemChanged, this, &CZrLayersPanel::NameEdited);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LayersMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    m_watch = new QTimer(this);
    m_watch->setInterval(kWatchMs);
    // A hidden panel does no work on a tick, since showEvent refreshes it when it comes back. A
    // visible one is rebuilt only if another database became active or the table was marked stale.
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        if (ActiveDatabase() != m_watched || m_stale)
            Refresh();
    });
    m_watch->start();
}

CZrLayersPanel::~CZrLayersPanel()
{
    // The reactor is a member of the panel, so it has to be taken off the database before the
    // panel is gone.
    WatchDatabase(nullptr);
}

void CZrLayersPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

// Null when there are no services or no active document; callers treat that as having no layers to
// work on.
OdDbDatabase* CZrLayersPanel::ActiveDatabase() const
{
    CZrDocument* document = m_services ? m_services->ActiveDocument() : nullptr;
    return document ? m_services->DocumentDatabase(document) : nullptr;
}

// Moves the reactor from the old database to the new one, so it is registered with one at a time.
// The early return keeps a repeated Refresh from adding it twice to the same database.
void CZrLayersPanel::WatchDatabase(OdDbDatabase* database)
{
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(&m_databaseWatch);
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_databaseWatch);
}

// Rebuilds the whole table from the layer table. Without a database the rows are emptied and the
// panel is disabled.
void CZrLayersPanel::Refresh()
{
    OdDbDatabase* database = ActiveDatabase();
    WatchDatabase(database);
    m_stale = false;
    m_filling = true;
    m_rows = database ? SymbolRecords::RecordIds(database->getLayerTableId()) : std::vector<OdDbObjectId>();
    m_table->setRowCount(int(m_rows.size()));
    const OdDbObjectId current = database ? database->getCLAYER() : OdDbObjectId();
    for (int row = 0; row < int(m_rows.size()); ++row) {
        OdDbLayerTableRecordPtr layer = SymbolRecords::OpenLayer(m_rows[size_t(row)]);
        // The row is kept even if its record cannot be opened, so that table rows and m_rows still
        // share their indexes.
        if (layer.isNull())
            continue;
        const OdCmColor colour = layer->color();
        m_table->setItem(row, kCurrent, Item(m_rows[size_t(row)] == current ? QStringLiteral("\u2713") : QString()));
        QTableWidgetItem* name = Item(layer->getName().toQString());
        name->setFlags(name->flags() | Qt::ItemIsEditable);
        m_table->setItem(row, kName, name);
        m_table->setItem(row, kOn, Item(QString(), Lamp(!layer->isOff())));
        m_table->setItem(row, kFreeze, Item(layer->isFrozen() ? tr("Frozen") : tr("Thawed")));
        m_table->setItem(row, kLock, Item(layer->isLocked() ? tr("Locked") : tr("Unlocked")));
        m_table->setItem(row, kColour, Item(PropertyValues::ColourName(colour), Swatch(ColourShown(colour))));
        m_table->setItem(row, kLinetype, Item(SymbolRecords::NameOf(layer->linetypeObjectId())));
        m_table->setItem(row, kLineWeight, Item(PropertyValues::LineWeightName(layer->lineWeight())));
        m_table->setItem(row, kPlot, Item(layer->isPlottable() ? tr("Plot") : tr("No plot")));
    }
    m_filling = false;
    setEnabled(database != nullptr);
}

// Reads the name from the record and not from the cell, so after an edit it still gives the name
// the layer had before. An index outside m_rows gives an empty string.
QString CZrLayersPanel::LayerAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? SymbolRecords::NameOf(m_rows[size_t(row)]) : QString();
}

// Layer and linetype names may hold spaces, and RunLayerOptions separates its answers with spaces,
// so names are quoted to stay one answer.
QString CZrLayersPanel::Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void CZrLayersPanel::Say(const QString& text)
{
    m_message->setText(text);
}

// Cancels what is running, then feeds the answers to -LAYER. For example, "_OFF" and a quoted Wall
// A become ^C^C_-LAYER _OFF "Wall A" ; with the semicolon as the closing Enter. Callers must give
// the answers in the order the command asks for them: the option, then its value if it has one,
// then the layer name.
void CZrLayersPanel::RunLayerOptions(const QStringList& answers)
{
    CZrDocument* document = m_services ? m_services->ActiveDocument() : nullptr;
    if (!document)
        return;
    // Each answer is a token of its own; the last Enter ends -LAYER.
    m_services->RunMacro(
        document, CZrString(QStringLiteral("^C^C_-LAYER ") + answers.join(QLatin1Char(' ')) + QStringLiteral(" ;")));
    // The table is not changed here; the next timer tick reads back what the command really did.
    m_stale = true;
}

// The on, freeze, lock and plot cells act as toggles: the option sent is the opposite of the state
// just read from the record. The other columns open a dialog or make the layer current, and a
// click on the name only clears the message.
void CZrLayersPanel::CellClicked(int row, int column)
{
    OdDbLayerTableRecordPtr layer = row >= 0 && row < int(m_rows.size()) ? SymbolRecords::OpenLayer(m_rows[size_t(row)])
                                                                         : OdDbLayerTableRecordPtr();
    if (layer.isNull())
        return;
    const QString name = Quoted(layer->getName().toQString());
    Say(QString());
    switch (column) {
    case kCurrent:
        // Works on the table's current row, which the click has already moved to this one.
        MakeCurrent();
        break;
    case kOn:
        RunLayerOptions({layer->isOff() ? QStringLiteral("_ON") : QStringLiteral("_OFF"), name});
        break;
    case kFreeze:
        // Only freezing is refused for the current layer; if it is already frozen, the click still
        // thaws it.
        if (!layer->isFrozen() && ActiveDatabase() && m_rows[size_t(row)] == ActiveDatabase()->getCLAYER()) {
            Say(tr("Cannot freeze layer %1: it is the current layer.").arg(layer->getName().toQString()));
            return;
        }
        RunLayerOptions({layer->isFrozen() ? QStringLiteral("_T") : QStringLiteral("_F"), name});
        break;
    case kLock:
        RunLayerOptions({layer->isLocked() ? QStringLiteral("_U") : QStringLiteral("_LO"), name});
        break;
    case kPlot:
        // The first _P selects the plot option and the second answer is its value, so turning
        // plotting on sends _P _P and the name.
        RunLayerOptions(
            {QStringLiteral("_P"), layer->isPlottable() ? QStringLiteral("_N") : QStringLiteral("_P"), name});
        break;
    case kColour: {
        // An index or, on the picker's second page, a true colour; a layer
        // cannot follow itself or a block.
        CZrQtColorPicker picker(this, QColor(Qt::black), false, false);
        picker.setWriteForeground(false);
        picker.setTrueColorOffered(true);
        picker.setColor(layer->color());
        // Cancelling the picker, or leaving it without a colour, sends no command.
        if (picker.exec() == QDialog::Accepted && !picker.getColor().isEmpty())
            RunLayerOptions({QStringLiteral("_C"), picker.getColor(), name});
        break;
    }
    case kLinetype: {
        OdDbDatabase* database = ActiveDatabase();
        if (!database)
            return;
        // The ByLayer and ByBlock linetypes are left out for the same reason as with colours. The
        // layer's present linetype is preselected, and the list accepts no free text.
        QStringList names;
        for (OdDbObjectId id : SymbolRecords::RecordIds(database->getLinetypeTableId()))
            if (id != database->getLinetypeByLayerId() && id != database->getLinetypeByBlockId())
                names << SymbolRecords::NameOf(id);
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(this, tr("Layer Linetype"), tr("Linetype:"), names,
                                  int(names.indexOf(SymbolRecords::NameOf(layer->linetypeObjectId()))), false, &ok);
        if (ok && !chosen.isEmpty())
            RunLayerOptions({QStringLiteral("_L"), Quoted(chosen), name});
        break;
    }
    case kLineWeight: {
        // The default weight is listed ahead of the standard ones.
        QStringList names{PropertyValues::LineWeightName(OdDb::kLnWtByLwDefault)};
        for (OdDb::LineWeight weight : PropertyValues::StandardWeights())
            names << PropertyValues::LineWeightName(weight);
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(this, tr("Layer Lineweight"), tr("Lineweight:"), names,
                                  int(names.indexOf(PropertyValues::LineWeightName(layer->lineWeight()))), false, &ok);
        // The unit is cut off before sending, so a choice such as "0.25 mm" goes out as 0.25; its
        // space would otherwise split the answer in two.
        if (ok && !chosen.isEmpty())
            RunLayerOptions({QStringLiteral("_LW"), QString(chosen).remove(QStringLiteral(" mm")), name});
        break;
    }
    default:
        break;
    }
}

// Turns an edited name cell into a rename. Changes made by Refresh, changes in other columns and
// edits that leave the name as it was are passed over.
void CZrLayersPanel::NameEdited(QTableWidgetItem* item)
{
    if (m_filling || !item || item->column() != kName)
        return;
    const QString before = LayerAt(item->row());
    const QString after = item->text().trimmed();
    if (before.isEmpty() || after == before)
        return;
    if (const QString refusal = SymbolRecords::NameRefusal(after); !refusal.isEmpty()) {
        Say(refusal);
        // The cell still shows the refused text; marking the table stale brings the real name back
        // at the next tick.
        m_stale = true;
        return;
    }
    RunLayerOptions({QStringLiteral("_R"), Quoted(before), Quoted(after)});
}

void CZrLayersPanel::NewLayer()
{
    OdDbDatabase* database = ActiveDatabase();
    if (!database)
        return;
    // The first free name of the form "Layer1", "Layer2", ...
    QString name;
    // With Layer1 and Layer2 taken, the third pass finds Layer3 and ends the loop. A translation
    // has to keep the %1, since without it each pass would try the same name.
    for (int n = 1; name.isEmpty(); ++n) {
        const QString candidate = tr("Layer%1").arg(n);
        if (database->getSymbolTableRecordId(database->getLayerTableId(), OdString(candidate)).isNull())
            name = candidate;
    }
    Say(QString());
    RunLayerOptions({QStringLiteral("_N"), Quoted(name)});
}

void CZrLayersPanel::DeleteLayer()
{
    OdDbDatabase* database = ActiveDatabase();
    const int row = m_table->currentRow();
    if (!database || row < 0 || row >= int(m_rows.size()))
        return;
    // The check runs before any command is sent, so a layer that cannot be deleted gives its
    // reason in the panel and the command line stays untouched.
    if (const QString refusal = SymbolRecords::LayerDeleteRefusal(*database, m_rows[size_t(row)]); !refusal.isEmpty()) {
        Say(refusal);
        return;
    }
    Say(QString());
    RunLayerOptions({QStringLiteral("_D"), Quoted(LayerAt(row))});
}

// Serves both the button and a click in the first column, so it takes the row from the table and
// does nothing when no row is current.
void CZrLayersPanel::MakeCurrent()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    OdDbLayerTableRecordPtr layer = SymbolRecords::OpenLayer(m_rows[size_t(row)]);
    if (layer.isNull())
        return;
    // A frozen layer is still asked for: -LAYER refuses it on the command
    // line, where every other way of making it current says why too.
    Say(layer->isFrozen() ? FrozenLayerCurrentRefusal(layer->getName().toQString()) : QString());
    RunLayerOptions({QStringLiteral("_S"), Quoted(layer->getName().toQString())});
}
