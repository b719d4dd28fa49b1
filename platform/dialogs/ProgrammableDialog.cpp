/*
 * Builds a live dialog from a parsed definition and connects its widgets to add-on callbacks held
 * as plain addresses. Build walks the tile tree, records a tile object for each entry and lays out
 * its widget; Connect then leads the widget's signals to Fire. Fire calls the tile's action or the
 * dialog's default one, and without either lets the standard buttons end the dialog. Value and
 * SetValue translate between widget states and one text form. Tile addresses serve as handles, so
 * tiles must keep their place in memory as long as the dialog exists.
 */
#include "platform/dialogs/ProgrammableDialog.h"

#include "platform/dialogs/ZRDCL.h"
#include "platform/drawing/OdCmColor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringEncoder>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// An image tile: shows its picture and reports where it was clicked.
class ProgrammableImageLabel : public QLabel
{
public:
    // A plain function and not a signal, since the class has no Q_OBJECT. For the same reason
    // Connect has to find it with dynamic_cast.
    std::function<void(QPoint)> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (clicked && event->button() == Qt::LeftButton)
            clicked(event->position().toPoint());
        QLabel::mousePressEvent(event);
    }
};

// A missing attribute arrives as empty text, which is no number and so gives the fallback.
int DefinitionNumber(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Returns the widget to put into the layout: the field itself without a label, otherwise a new
// holder with caption and field. The tile must keep the field and not this result, as values and
// signals belong to the field.
QWidget* Labelled(const QString& label, QWidget* field, QWidget* parent, Qt::Orientation orientation)
{
    if (label.isEmpty())
        return field;
    auto* holder = new QWidget(parent);
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(holder));
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, holder);
    // Lets a shortcut marked with "&" in the caption move the focus to the field.
    caption->setBuddy(field);
    layout->addWidget(caption);
    field->setParent(holder);
    layout->addWidget(field, 1);
    return holder;
}

} // namespace

// The definition is only read here; the tiles copy what they need, so it may go away afterwards.
ProgrammableDialog::ProgrammableDialog(intptr_t handle, const DialogDefinition& definition, intptr_t defaultAction,
                                       bool narrowDefault)
    : m_handle(handle), m_defaultAction(defaultAction), m_narrowDefault(narrowDefault)
{
    setObjectName(definition.name);
    setWindowTitle(definition.Attribute(QStringLiteral("label"), definition.name));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    // Signals raised while tiles are still being added must not reach an action, so Fire is
    // silenced for the whole build.
    m_quietly = true;
    Build(definition.children, layout, nullptr);
    m_quietly = false;
}

ProgrammableDialog::~ProgrammableDialog() = default;

// Copies everything but the children. The returned reference stays valid while more tiles are
// added, since the vector holds pointers and growing it does not move the tiles. Build depends on
// this when it goes on using a container tile after filling it.
ProgrammableTile& ProgrammableDialog::AddTile(const DialogTileDefinition& definition, ProgrammableTile* group)
{
    auto tile = std::make_unique<ProgrammableTile>();
    tile->kind = definition.kind;
    tile->key = definition.key;
    tile->attributes = definition.attributes;
    tile->group = group;
    m_tiles.push_back(std::move(tile));
    return *m_tiles.back();
}

// Calls itself for containers, so m_tiles holds the tiles depth first in file order. The group is
// the nearest enclosing container and is null at the top level.
void ProgrammableDialog::Build(const std::vector<DialogTileDefinition>& definitions, QLayout* layout,
                               ProgrammableTile* group)
{
    // The layout must already sit on a widget, as that widget becomes the parent of what is
    // created here.
    QWidget* parent = layout->parentWidget();
    for (const DialogTileDefinition& definition : definitions) {
        const QString label = definition.Attribute(QStringLiteral("label"));
        const QString value = definition.Attribute(QStringLiteral("value"));
        const bool enabled = definition.Attribute(QStringLiteral("enabled")) != QLatin1String("false");
        // Expands into two ordinary button tiles and gets no tile of its own, so each half can be
        // looked up and given an action by its key.
        if (definition.kind == QLatin1String("ok_cancel")) {
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            for (const auto& [key, text, isDefault] : {std::tuple{QStringLiteral("accept"), tr("OK"), true},
                                                       std::tuple{QStringLiteral("cancel"), tr("Cancel"), false}}) {
                DialogTileDefinition button;
                button.kind = QStringLiteral("button");
                button.key = key;
                button.attributes = {{QStringLiteral("label"), text}};
                ProgrammableTile& tile = AddTile(button, group);
                auto* push = new QPushButton(text, parent);
                push->setObjectName(key);
                push->setDefault(isDefault);
                // Keeps Enter for the button marked as default instead of whichever button has the
                // focus.
                push->setAutoDefault(false);
                tile.widget = push;
                row->addWidget(push);
                Connect(tile);
            }
            if (auto* box = qobject_cast<QBoxLayout*>(layout))
                box->addLayout(row);
            continue;
        }
        ProgrammableTile& tile = AddTile(definition, group);
        // What goes into the layout. For a labelled field this is the holder, while tile.widget is
        // the field inside it.
        QWidget* placed = nullptr;
        if (definition.IsContainer()) {
            QWidget* holder = nullptr;
            QBoxLayout* inner = nullptr;
            if (definition.kind == QLatin1String("box")) {
                auto* box = new QGroupBox(label, parent);
                holder = box;
                inner = new QVBoxLayout(box);
            } else {
                holder = new QWidget(parent);
                inner = definition.kind == QLatin1String("row") ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                                                                : static_cast<QBoxLayout*>(new QVBoxLayout(holder));
                inner->setContentsMargins(0, 0, 0, 0);
            }
            holder->setObjectName(definition.key);
            tile.widget = holder;
            // Must exist before the children are built, because radios among them join it through
            // their group. A set pointer here is also how Value and SetValue recognise a
            // container.
            tile.radios = new QButtonGroup(holder);
            Build(definition.children, inner, &tile);
            placed = holder;
        } else if (definition.kind == QLatin1String("button")) {
            auto* push = new QPushButton(label, parent);
            push->setDefault(definition.Attribute(QStringLiteral("is_default")) == QLatin1String("true"));
            push->setAutoDefault(false);
            tile.widget = push;
            placed = push;
        } else if (definition.kind == QLatin1String("edit")) {
            auto* edit = new QLineEdit(value, parent);
            // Zero, a negative number or no attribute means no limit of its own. The limit also
            // cuts the start text: "ABCDE" with max_length=3 shows "ABC".
            const int length = DefinitionNumber(definition.Attribute(QStringLiteral("max_length")), 0);
            if (length > 0)
                edit->setMaxLength(length);
            tile.widget = edit;
            placed = Labelled(label, edit, parent, Qt::Horizontal);
        } else if (definition.kind == QLatin1String("toggle")) {
            auto* box = new QCheckBox(label, parent);
            box->setChecked(value == QLatin1String("1"));
            tile.widget = box;
            placed = box;
        } else if (definition.kind == QLatin1String("radio")) {
            auto* radio = new QRadioButton(label, parent);
            // Radios at the top level have no container and rely on Qt, which makes radios with
            // the same parent exclusive.
            if (group != nullptr && group->radios != nullptr)
                group->radios->addButton(radio);
            // If two radios of a container are marked "1", the one later in the file ends up
            // checked.
            radio->setChecked(value == QLatin1String("1"));
            tile.widget = radio;
            placed = radio;
        } else if (definition.kind == QLatin1String("list")) {
            auto* list = new QListWidget(parent);
            if (definition.Attribute(QStringLiteral("multiple")) == QLatin1String("true"))
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            const int rows = DefinitionNumber(definition.Attribute(QStringLiteral("height")), 0);
            // The height is given in rows of text. Five rows with a font height of 16 and a frame
            // width of 1 give 16 * 5 + 2 + 4 = 86 pixels.
            if (rows > 0)
                list->setFixedHeight(list->fontMetrics().height() * rows + 2 * list->frameWidth() + 4);
            tile.widget = list;
            placed = Labelled(label, list, parent, Qt::Vertical);
        } else if (definition.kind == QLatin1String("slider")) {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            // The range has to come before the value, as a slider clamps its value to the current
            // range. A value of 150 set first would be cut to Qt's initial maximum of 99, even
            // with max=200.
            slider->setRange(DefinitionNumber(definition.Attribute(QStringLiteral("min")), 0),
                             DefinitionNumber(definition.Attribute(QStringLiteral("max")), 100));
            slider->setValue(DefinitionNumber(value, slider->minimum()));
            tile.widget = slider;
            placed = slider;
        } else if (definition.kind == QLatin1String("text")) {
            // The value wins over the label when both are given.
            auto* text = new QLabel(value.isEmpty() ? label : value, parent);
            tile.widget = text;
            placed = text;
        } else if (definition.kind == QLatin1String("image")) {
            auto* picture = new ProgrammableImageLabel;
            picture->setParent(parent);
            // The limits rule out an empty image, which would be null, and cap the memory: 2048 by
            // 2048 pixels of 4 bytes are 16 MiB.
            const int width = std::clamp(DefinitionNumber(definition.Attribute(QStringLiteral("width")), 64), 1, 2048);
            const int height =
                std::clamp(DefinitionNumber(definition.Attribute(QStringLiteral("height")), 64), 1, 2048);
            tile.image = QImage(width, height, QImage::Format_RGB32);
            // A missing colour becomes a negative number, which ImageColour turns into the window
            // background.
            tile.image.fill(ImageColour(DefinitionNumber(definition.Attribute(QStringLiteral("color")), -2)));
            picture->setFixedSize(width, height);
            tile.widget = picture;
            // Needs tile.widget, which is why the label is stored first.
            ShowImage(tile);
            placed = picture;
        }
        if (tile.widget != nullptr) {
            if (tile.widget->objectName().isEmpty())
                tile.widget->setObjectName(definition.key);
            // Widths are in characters of the dialog's font; images give pixels.
            const int width = DefinitionNumber(definition.Attribute(QStringLiteral("width")), 0);
            // A width of 20 with an average character of 7 pixels asks for at least 140 pixels.
            // The cap of 500 characters keeps a large number from stretching the dialog without
            // end.
            if (width > 0 && definition.kind != QLatin1String("image"))
                tile.widget->setMinimumWidth(tile.widget->fontMetrics().averageCharWidth() * std::min(width, 500));
            tile.widget->setEnabled(enabled);
            Connect(tile);
        }
        if (placed != nullptr)
            layout->addWidget(placed);
    }
}

// Picks the signals by widget type and gives each a reason code: 1 for a choice or change, 2 for a
// finished edit, 3 for a slider being dragged, 4 for a double click in a list. The lambdas hold
// the tile's address, so a tile must not be freed before its widget stops sending signals.
void ProgrammableDialog::Connect(ProgrammableTile& tile)
{
    ProgrammableTile* target = &tile;
    QWidget* widget = tile.widget;
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        connect(push, &QPushButton::clicked, this, [this, target] { Fire(*target, 1); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Qt sends this on Enter and when the field loses the focus, not on each typed character.
        connect(edit, &QLineEdit::editingFinished, this, [this, target] { Fire(*target, 2); });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        connect(box, &QCheckBox::toggled, this, [this, target] { Fire(*target, 1); });
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        // A switch between two radios toggles both, one off and one on. Only the newly checked one
        // is reported, so the user's click gives one call.
        connect(radio, &QRadioButton::toggled, this, [this, target](bool on) {
            if (on)
                Fire(*target, 1);
        });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, target] { Fire(*target, 1); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, target] { Fire(*target, 4); });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // The value also changes through keys and clicks beside the handle; the handle is not held
        // down then, and the reason is 1.
        connect(slider, &QSlider::valueChanged, this,
                [this, target, slider] { Fire(*target, slider->isSliderDown() ? 3 : 1); });
    } else if (auto* picture = dynamic_cast<ProgrammableImageLabel*>(widget)) {
        // Only images pass a position, measured from the picture's top left corner. For other
        // tiles the call leaves it out.
        picture->clicked = [this, target](QPoint point) { Fire(*target, 1, point.x(), point.y()); };
    }
}

ProgrammableTile* ProgrammableDialog::Tile(const QString& key)
{
    // Tiles may lack a key, and without this test an empty key would find the first of them.
    if (key.isEmpty())
        return nullptr;
    for (const auto& tile : m_tiles)
        if (tile->key == key)
            return tile.get();
    return nullptr;
}

// Compares the number with the tiles' addresses and does not follow it, so a handle from elsewhere
// gives null instead of a bad memory access.
ProgrammableTile* ProgrammableDialog::TileByHandle(intptr_t handle)
{
    for (const auto& tile : m_tiles)
        if (reinterpret_cast<intptr_t>(tile.get()) == handle)
            return tile.get();
    return nullptr;
}

// Gives the widget's state as text: an edit's or text tile's content, "1" or "0" for toggles and
// radios, the number of a slider, the selected rows of a list, the checked radio's key for a
// container. An image gives an empty string.
QString ProgrammableDialog::Value(const ProgrammableTile& tile) const
{
    QWidget* widget = tile.widget;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Push buttons are not checkable here, so their value is the caption.
        if (button->isCheckable())
            return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return button->text();
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QStringList chosen;
        // Goes by row and not by the order of clicking, so choosing row 3 and then row 1 gives "1
        // 3".
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                chosen << QString::number(row);
        return chosen.join(QLatin1Char(' '));
    }
    if (auto* slider = qobject_cast<QSlider*>(widget))
        return QString::number(slider->value());
    // Images are labels too, hence the test of the kind.
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && tile.kind == QLatin1String("text"))
        return label->text();
    // Looks only at radios directly in this container; those in a nested one belong to that one's
    // group.
    if (tile.radios != nullptr) {
        for (const auto& other : m_tiles)
            if (other->group == &tile && other->kind == QLatin1String("radio") && other->widget != nullptr &&
                qobject_cast<QRadioButton*>(other->widget)->isChecked())
                return other->key;
    }
    return QString();
}

// Takes the text form that Value gives. A false result means that the value did not suit the tile
// and that the widget was left as it was.
bool ProgrammableDialog::SetValue(ProgrammableTile& tile, const QString& value)
{
    QWidget* widget = tile.widget;
    if (widget == nullptr)
        return false;
    // Without this, an action that sets its own tile would trigger itself again.
    const QSignalBlocker quiet(widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!button->isCheckable()) {
            button->setText(value);
            return true;
        }
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return false;
        button->setChecked(value == QLatin1String("1"));
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        std::vector<int> rows;
        // All numbers are checked before the selection is touched. In a list of five rows "1 9" is
        // refused and the old selection stays, while empty text is accepted and clears it.
        for (const QString& part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int row = part.toInt(&ok);
            if (!ok || row < 0 || row >= list->count())
                return false;
            rows.push_back(row);
        }
        if (rows.size() > 1 && list->selectionMode() != QAbstractItemView::ExtendedSelection)
            return false;
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
        // Moves the current row along with the selection; NoUpdate keeps this step from changing
        // what was just selected.
        if (!rows.empty())
            list->setCurrentRow(rows.front(), QItemSelectionModel::NoUpdate);
        return true;
    }
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        bool ok = false;
        const int number = value.toInt(&ok);
        // Refused rather than clamped: 12 on a range of 0 to 10 gives false, where Qt alone would
        // quietly store 10.
        if (!ok || number < slider->minimum() || number > slider->maximum())
            return false;
        slider->setValue(number);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && tile.kind == QLatin1String("text")) {
        label->setText(value);
        return true;
    }
    // For a container the value is the key of the radio to check.
    if (tile.radios != nullptr) {
        for (const auto& other : m_tiles)
            if (other->group == &tile && other->kind == QLatin1String("radio") && other->key == value) {
                // The blocker above covers only the container, so the radio needs its own. The
                // radio that gets unchecked still signals, but Connect ignores switching off.
                const QSignalBlocker quietRadio(other->widget.data());
                qobject_cast<QRadioButton*>(other->widget)->setChecked(true);
                return true;
            }
    }
    return false;
}

// Modes: 0 enables, 1 disables, 2 gives the focus, 3 gives it and selects an edit's text, 4
// inverts an image. A mode that is unknown or does not suit the tile gives false.
bool ProgrammableDialog::SetMode(ProgrammableTile& tile, int mode)
{
    if (tile.widget == nullptr)
        return false;
    switch (mode) {
    case 0:
        tile.widget->setEnabled(true);
        return true;
    case 1:
        tile.widget->setEnabled(false);
        return true;
    case 2:
        tile.widget->setFocus(Qt::OtherFocusReason);
        return true;
    case 3:
        if (auto* edit = qobject_cast<QLineEdit*>(tile.widget)) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return true;
        }
        return false;
    case 4:
        if (tile.image.isNull())
            return false;
        // Changes the stored picture and not just the display, so a second call brings the first
        // look back.
        tile.image.invertPixels();
        ShowImage(tile);
        return true;
    default:
        return false;
    }
}

// Reads the stored attributes and not the widget's present state. The flag tells an attribute
// given as "" from a missing one, and the pointer must not be null.
QString ProgrammableDialog::Attribute(const ProgrammableTile& tile, const QString& name, bool* found) const
{
    for (const auto& [known, value] : tile.attributes)
        if (known == name) {
            *found = true;
            return value;
        }
    *found = false;
    return QString();
}

// Refills the widget from tile.items and is needed after those change. The selection is kept by
// row number, so the same rows are selected whatever they now say. If one of them is gone, say row
// 4 of "1 4" in a list of three, SetValue refuses the whole text and nothing is selected.
void ProgrammableDialog::ShowItems(ProgrammableTile& tile)
{
    auto* list = qobject_cast<QListWidget*>(tile.widget);
    if (list == nullptr)
        return;
    const QSignalBlocker quiet(list);
    // Read before the clearing, which drops the selection.
    const QString chosen = Value(tile);
    list->clear();
    list->addItems(tile.items);
    SetValue(tile, chosen);
}

// The label gets a copy, so each change to tile.image needs another call to become visible.
void ProgrammableDialog::ShowImage(ProgrammableTile& tile)
{
    if (auto* picture = qobject_cast<QLabel*>(tile.widget))
        picture->setPixmap(QPixmap::fromImage(tile.image));
}

QColor ProgrammableDialog::ImageColour(intptr_t colour) const
{
    // Negative colours are the dialog's own background, as the index table
    // has no colour that matches every theme.
    if (colour < 0 || colour > 255)
        return palette().color(QPalette::Window);
    // The range test leaves 0 to 255, so the cast to eight bits loses nothing.
    const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(colour));
    return QColor(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb));
}

void ProgrammableDialog::Fire(ProgrammableTile& tile, int reason, int x, int y)
{
    // Only a running dialog answers its user; values set by the add-on
    // itself never call its actions.
    if (m_quietly || !m_running || m_finished)
        return;
    const bool own = tile.action != 0;
    // The default action serves each tile without its own, "accept" and "cancel" included. Once
    // one is set, those buttons no longer end the dialog by themselves.
    const intptr_t action = own ? tile.action : m_defaultAction;
    if (action == 0) {
        // Without an action the dialog's standard buttons end it.
        if (tile.key == QLatin1String("accept"))
            Finish(1);
        else if (tile.key == QLatin1String("cancel") ||
                 (tile.kind == QLatin1String("button") &&
                  tile.Attribute(QStringLiteral("is_cancel")) == QLatin1String("true")))
            Finish(0);
        return;
    }
    // The text form belongs to the chosen action: a tile's own action follows the tile's flag, the
    // default action the dialog's.
    const bool narrow = own ? tile.narrowAction : m_narrowDefault;
    // Both texts are locals because the packet only points at them. They last until the callback
    // returns, so a callback that needs the value later must copy it.
    const QString value = Value(tile);
    const QByteArray narrowValue = narrow ? QStringEncoder(QStringConverter::System).encode(value) : QByteArray();
    dlg_callback_packet packet{};
    packet.dialog = m_handle;
    // The same number that TileByHandle accepts.
    packet.tile = reinterpret_cast<intptr_t>(&tile);
    // Zero-terminated either way: bytes in the system encoding for a narrow action, UTF-16
    // otherwise.
    packet.value = narrow ? static_cast<const void*>(narrowValue.constData()) : static_cast<const void*>(value.utf16());
    packet.client_data = tile.clientData;
    packet.reason = reason;
    packet.x = x;
    packet.y = y;
    // Runs at once on this call stack, and the callback may change tiles or finish the dialog. It
    // is therefore the last step, and nothing is read from the tile afterwards.
    reinterpret_cast<dlg_callback>(action)(&packet);
}

void ProgrammableDialog::Finish(int status)
{
    // Widgets that lose their focus as the dialog closes call no action.
    m_finished = true;
    m_status = status;
    // When the dialog is not running there is nothing to close, so only the flag and the status
    // are recorded.
    if (m_running)
        done(status);
}

void ProgrammableDialog::reject()
{
    // Escape and the window's close button answer as the cancel tile would.
    if (ProgrammableTile* cancel = Tile(QStringLiteral("cancel")); cancel != nullptr && cancel->action != 0) {
        // Sends the same reason as a click. The dialog then stays open unless the action ends it.
        Fire(*cancel, 1);
        return;
    }
    // Goes through Finish instead of QDialog::reject, so that the status and the finished flag are
    // set as for a button.
    Finish(0);
}
