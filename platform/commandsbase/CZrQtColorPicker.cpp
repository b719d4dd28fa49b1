/*
 * Lets the user pick a colour by cell, by typed text or in an embedded Qt colour dialog, and keeps
 * the three views in step. Every route ends in Choose() for a numbered colour or ChooseTrueColor()
 * for a 24-bit one; these two alone change m_chosen and m_trueColor, and they refresh the cell
 * frame, the typed text, the sample and OK. A valid m_trueColor means that a true colour is the
 * choice, and getColor() tests it first. setColor() and setColorText() set the choice from code,
 * and callers wanting true colours must call setTrueColorOffered() before them.
 */
#include "platform/commandsbase/CZrQtColorPicker.h"

#include "platform/commandsbase/ColourIndexes.h"
#include "platform/commandsbase/PropertyBoxIcons.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

using ColourIndexes::kByBlock;
using ColourIndexes::kByLayer;

// The grid of hues: index 10 + 10 * column + shade, shades 0-9 top to bottom.
constexpr int kHueColumns = 24;
// Column 3, shade 4 is index 10 + 30 + 4 = 44, and the last cell is 10 + 230 + 9 = 249, so 250 to
// 255 are left for the row below the grid.
constexpr int kShades = 10;

// The style names QPushButton as its selector; ShowSample() replaces that word to use the same
// style on a label.
QString CellStyle(const QColor& colour, bool chosen)
{
    return QStringLiteral("QPushButton { background-color: %1; border: %2; margin: 0px; padding: 0px; }")
        .arg(colour.name(), chosen ? QStringLiteral("2px solid black") : QStringLiteral("1px solid #505050"));
}

// The choice's number while a true colour is chosen: no index has it.
constexpr int kTrueColorChoice = kByLayer + 1;

// The position gives the index, counted from 1: "red" is 1 and "white" is 7. ParseChoice() depends
// on this order.
const std::array<const char*, 7> kStandardNames = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

} // namespace

// The order of building matters: the cells need m_cells at its full size, and the first Choose()
// needs the typed field, the sample and the OK button.
CZrQtColorPicker::CZrQtColorPicker(QWidget* parent, const QColor& initial, bool byLogical, bool flag)
    : CZrDialog(parent), m_byLogical(byLogical), m_initial(initial), m_flag(flag)
{
    setObjectName(QStringLiteral("CZrQtColorPicker"));
    setWindowTitle(Translate("Select Color"));
    // One place for each number from 0 to 256, null until a button is made. Without the ByLayer
    // and ByBlock buttons their places stay null, and cellOf() answers that.
    m_cells.assign(kByLayer + 1, nullptr);

    auto* indexPage = new QWidget(this);
    indexPage->setObjectName(QStringLiteral("IndexColorPage"));
    auto* hues = new QGridLayout;
    hues->setSpacing(1);
    for (int column = 0; column < kHueColumns; ++column)
        for (int shade = 0; shade < kShades; ++shade)
            hues->addWidget(AddCell(10 + 10 * column + shade, QSize(14, 14)), shade, column);

    auto* standard = new QHBoxLayout;
    standard->setSpacing(2);
    for (int index = 1; index <= 9; ++index)
        standard->addWidget(AddCell(index, QSize(20, 20)));
    standard->addSpacing(16);
    for (int index = 250; index <= 255; ++index)
        standard->addWidget(AddCell(index, QSize(20, 20)));
    standard->addStretch();

    auto* logical = new QHBoxLayout;
    if (byLogical) {
        // These two buttons carry no cell style, and Choose() marks no frame on them; the sample
        // shows their name instead.
        for (int index : {kByLayer, kByBlock}) {
            auto* button = new QPushButton(index == kByLayer ? Translate("ByLayer") : Translate("ByBlock"), this);
            button->setObjectName(index == kByLayer ? QStringLiteral("ByLayer") : QStringLiteral("ByBlock"));
            connect(button, &QPushButton::clicked, this, [this, index] { Choose(index); });
            m_cells[size_t(index)] = button;
            logical->addWidget(button);
        }
    }
    logical->addStretch();

    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(Translate("Index colors:"), indexPage));
    indexLayout->addLayout(hues);
    indexLayout->addLayout(standard);
    indexLayout->addLayout(logical);
    indexLayout->addStretch();

    // The true colours: Qt's own picker laid into the page, without its
    // buttons, so that this dialog's OK and Cancel answer for both pages.
    m_truePicker = new QColorDialog(this);
    m_truePicker->setObjectName(QStringLiteral("TrueColorPicker"));
    // A QColorDialog is a window of its own by default; as a plain widget it can be laid into the
    // tab page.
    m_truePicker->setWindowFlags(Qt::Widget);
    m_truePicker->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons);
    // m_settingPicker is set while ChooseTrueColor() itself moves the picker, so only changes made
    // in the picker come back as a new choice.
    connect(m_truePicker, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
        if (!m_settingPicker)
            ChooseTrueColor(colour);
    });
    // Return or Esc in the picker's fields would end the picker alone and
    // leave its page empty: they end this dialog instead.
    connect(m_truePicker, &QDialog::finished, this, [this](int result) {
        // A dialog hides itself when it finishes, so it is shown again before anything else,
        // including the case where nothing is chosen and this dialog stays open.
        m_truePicker->setVisible(true);
        if (result != QDialog::Accepted)
            reject();
        else if (m_chosen >= 0)
            accept();
    });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("ColorPages"));
    m_pages->addTab(indexPage, Translate("Index Color"));
    m_pages->addTab(m_truePicker, Translate("True Color"));
    m_pages->setTabVisible(1, false);
    // Turning to the True Color page chooses the colour it shows.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // The test for validity keeps a true colour already chosen: setColor() chooses first and
        // turns the page afterwards, and its colour must not be replaced by another.
        if (page == 1 && !m_trueColor.isValid())
            ChooseTrueColor(m_truePicker->currentColor());
    });

    auto* typedRow = new QHBoxLayout;
    typedRow->addWidget(new QLabel(Translate("Color:"), this));
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("ColorText"));
    m_typed->setToolTip(Translate("A number from 1 to 255, a standard colour's name, ByLayer or ByBlock"));
    typedRow->addWidget(m_typed, 1);
    m_sample = new QLabel(this);
    m_sample->setFixedSize(40, 20);
    typedRow->addWidget(m_sample);
    // What is typed chooses as it is typed; a text that names no colour
    // leaves nothing chosen, and OK waits for one.
    connect(m_typed, &QLineEdit::textEdited, this, [this](const QString& text) { ChooseTyped(text); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // The same condition that enables OK is tested again here, so the dialog cannot be accepted
    // without a choice.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_chosen >= 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(typedRow);
    layout->addWidget(buttons);
    // Something is chosen from the start: ByLayer where it is offered, otherwise index 7.
    Choose(byLogical ? kByLayer : 7);
    // The keyboard starts in the typed field, its colour selected: a number
    // or a name typed over it and Return choose without the mouse.
    m_typed->setFocus();
    m_typed->selectAll();
}

// Besides the page and the tool tip, the stored flag decides whether ChooseTyped(), setColorText()
// and setColor() take true colours at all.
void CZrQtColorPicker::setTrueColorOffered(bool offered)
{
    m_trueColorOffered = offered;
    m_pages->setTabVisible(1, offered);
    m_typed->setToolTip(offered ? Translate("A number from 1 to 255, a standard colour's name, ByLayer, ByBlock or "
                                            "a true colour as RGB:red,green,blue (each 0 to 255)")
                                : Translate("A number from 1 to 255, a standard colour's name, ByLayer or ByBlock"));
}

// Makes the button and enters it in m_cells; placing it in a layout is left to the constructor.
// The index must lie within the size already given to m_cells.
QPushButton* CZrQtColorPicker::AddCell(int index, const QSize& size)
{
    auto* cell = new QPushButton(this);
    cell->setObjectName(QStringLiteral("Color%1").arg(index));
    cell->setFixedSize(size);
    cell->setFlat(true);
    // Clicking a cell leaves the keyboard in the typed field, and Tab does not have to walk
    // through all the cells.
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setToolTip(Translate("Index color: %1").arg(index));
    cell->setStyleSheet(CellStyle(IndexColourShown(index), false));
    connect(cell, &QPushButton::clicked, this, [this, index] { Choose(index); });
    m_cells[size_t(index)] = cell;
    return cell;
}

QPushButton* CZrQtColorPicker::cellOf(int index) const
{
    return index >= 0 && index <= kByLayer ? m_cells[size_t(index)] : nullptr;
}

// Words and names are matched without regard to case, and blanks around the text are dropped: "
// Green " gives 3. Numbers count only from 1 to 255, so "0" and "256" give -1 although they are
// the internal numbers of ByBlock and ByLayer; those two must be given by name, and only when
// byLogical is set.
int CZrQtColorPicker::ParseChoice(const QString& given, bool byLogical)
{
    const QString text = given.trimmed();
    if (byLogical && text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0)
        return kByLayer;
    if (byLogical && text.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
        return kByBlock;
    for (std::size_t i = 0; i < kStandardNames.size(); ++i)
        if (text.compare(QLatin1String(kStandardNames[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    bool number = false;
    const int index = text.toInt(&number);
    return number && index >= 1 && index <= 255 ? index : -1;
}

// Takes 0 to 256, or -1 to leave nothing chosen. With -1 the typed text is not touched, so the
// user can go on typing a text that names no colour yet.
void CZrQtColorPicker::Choose(int index)
{
    // Only 1 to 255 have a cell frame to take back. The check also keeps -1 and the true colour's
    // number 257, which lie outside m_cells, from being used as a position.
    if (m_chosen >= 1 && m_chosen <= 255)
        m_cells[size_t(m_chosen)]->setStyleSheet(CellStyle(IndexColourShown(m_chosen), false));
    // Must be cleared before getColor() is called below, which would otherwise still answer the
    // old true colour.
    m_trueColor = QColor();
    m_chosen = index;
    m_ok->setEnabled(index >= 0);
    if (index < 0) {
        m_sample->clear();
        m_sample->setStyleSheet(QString());
        return;
    }
    const QString text = getColor();
    // A text that already means this index is left alone: someone who typed "red" keeps "red"
    // instead of seeing it turn into "1", and the cursor does not jump. A text set from code sends
    // no textEdited, so this does not lead back into ChooseTyped().
    if (ParseChoice(m_typed->text(), m_byLogical) != index)
        m_typed->setText(text);
    if (index >= 1 && index <= 255) {
        m_cells[size_t(index)]->setStyleSheet(CellStyle(IndexColourShown(index), true));
        ShowSample(IndexColourShown(index), QString());
    } else {
        ShowSample(QColor(), text);
    }
}

void CZrQtColorPicker::ChooseTrueColor(const QColor& colour)
{
    if (m_chosen >= 1 && m_chosen <= 255)
        m_cells[size_t(m_chosen)]->setStyleSheet(CellStyle(IndexColourShown(m_chosen), false));
    m_chosen = kTrueColorChoice;
    // Rebuilt from red, green and blue, which drops transparency and the picker's own colour
    // model. QColor's comparison also looks at the model, so the comparisons below need both sides
    // in RGB form.
    m_trueColor = QColor(colour.red(), colour.green(), colour.blue());
    m_ok->setEnabled(true);
    // As in Choose(), a typed text that already names the colour stays as written: "1,2,3" is not
    // rewritten to "RGB:1,2,3".
    if (ParseTrueColor(m_typed->text()) != m_trueColor)
        m_typed->setText(getColor());
    if (m_truePicker->currentColor() != m_trueColor) {
        // Moving the picker sends currentColorChanged; the flag keeps that signal from calling
        // this method again.
        m_settingPicker = true;
        m_truePicker->setCurrentColor(m_trueColor);
        m_settingPicker = false;
    }
    ShowSample(m_trueColor, QString());
}

// A valid colour is painted without text; an invalid one shows the text, as for ByLayer and
// ByBlock, which have no colour of their own here.
void CZrQtColorPicker::ShowSample(const QColor& colour, const QString& text)
{
    if (colour.isValid()) {
        m_sample->setStyleSheet(
            CellStyle(colour, false).replace(QLatin1String("QPushButton"), QLatin1String("QLabel")));
        m_sample->setText(QString());
    } else {
        m_sample->setStyleSheet(QString());
        m_sample->setText(text);
    }
}

// A numbered colour is tried before a true one. The two forms do not overlap: "5" is an index,
// while a true colour needs three parts, as in "5,0,0".
void CZrQtColorPicker::ChooseTyped(const QString& text)
{
    if (const int index = ParseChoice(text, m_byLogical); index >= 0) {
        Choose(index);
        return;
    }
    if (m_trueColorOffered)
        if (const std::optional<QColor> colour = ParseTrueColor(text)) {
            ChooseTrueColor(*colour);
            return;
        }
    Choose(-1);
}

// "rgb:255, 128,0" loses its prefix, is split into three parts and gives 255, 128 and 0; blanks
// around a part do not matter. Two parts, an empty part or a value such as 256 give no colour.
std::optional<QColor> CZrQtColorPicker::ParseTrueColor(const QString& given)
{
    QString text = given.trimmed();
    if (text.startsWith(QLatin1String("RGB:"), Qt::CaseInsensitive))
        text = text.mid(4);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool number = false;
        channels[i] = parts[i].trimmed().toInt(&number);
        if (!number || channels[i] < 0 || channels[i] > 255)
            return std::nullopt;
    }
    return QColor(channels[0], channels[1], channels[2]);
}

// A colour the dialog does not offer, such as ByLayer without byLogical, leaves the earlier choice
// in place, because setColorText() refuses its text.
void CZrQtColorPicker::setColor(const OdCmColor& colour)
{
    if (colour.isByLayer())
        setColorText(QStringLiteral("ByLayer"));
    else if (colour.isByBlock())
        setColorText(QStringLiteral("ByBlock"));
    else if (colour.isByColor() && m_trueColorOffered) {
        // Chosen before the page is turned, so that the page's handler finds a valid true colour
        // and keeps it.
        ChooseTrueColor(QColor(colour.red(), colour.green(), colour.blue()));
        m_pages->setCurrentIndex(1);
        m_typed->selectAll();
    } else
        setColorText(QString::number(colour.colorIndex()));
}

// A refused text changes nothing, unlike ChooseTyped(), which then clears the choice.
bool CZrQtColorPicker::setColorText(const QString& text)
{
    const int index = ParseChoice(text, m_byLogical);
    const std::optional<QColor> colour = m_trueColorOffered ? ParseTrueColor(text) : std::nullopt;
    if (index < 0 && !colour)
        return false;
    if (index >= 0)
        Choose(index);
    else
        ChooseTrueColor(*colour);
    m_typed->selectAll();
    return true;
}

// The answer can be given back to setColorText() while the same kinds of colour are offered. With
// nothing chosen it is empty.
QString CZrQtColorPicker::getColor() const
{
    if (m_trueColor.isValid())
        return QStringLiteral("RGB:%1,%2,%3").arg(m_trueColor.red()).arg(m_trueColor.green()).arg(m_trueColor.blue());
    if (m_chosen == kByLayer)
        return QStringLiteral("ByLayer");
    if (m_chosen == kByBlock)
        return QStringLiteral("ByBlock");
    return m_chosen > 0 ? QString::number(m_chosen) : QString();
}
