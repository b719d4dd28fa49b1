/*
 * Fills a combo box with the names of a drawing's blocks and hands the picked name back through
 * the caller's own string. The constructor does all the reading from the database, sorts the list
 * and preselects the name passed in; exec() then runs the dialog and writes the string only on
 * acceptance. After Cancel the caller's string is as it was.
 */
#include "platform/commandsbase/CZrDlgDimStyleUserArrow.h"

#include "platform/commandsbase/CZrQtDialogButtonBox.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// `name` is kept as a reference and read here for the preselection, so the caller's string must
// outlive the dialog. A null database is allowed and leaves the list empty.
CZrDlgDimStyleUserArrow::CZrDlgDimStyleUserArrow(OdDbDatabase* database, QString& name, QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_name(name)
{
    setObjectName(QStringLiteral("CZrDlgDimStyleUserArrow"));
    setWindowTitle(Translate("Select Custom Arrow Block"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Translate("Select from Drawing Blocks:"), this);
    layout->addWidget(label);
    m_blocks = new QComboBox(this);
    m_blocks->setObjectName(QStringLiteral("cbBlocks"));
    layout->addWidget(m_blocks);
    auto* buttons = new CZrQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (database) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(database->getBlockTableId().openObject());
        // A block table that cannot be opened counts as one without records.
        for (const OdDbObjectId& id : table.isNull() ? std::vector<OdDbObjectId>() : table->recordIds()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
            if (block.isNull() || block->isLayout() || block->isAnonymous() || block->isFromExternalReference())
                continue;
            const QString blockName = block->getName().toQString();
            if (blockName.startsWith(QLatin1Char('*')))
                continue;
            m_blocks->addItem(blockName);
        }
    }
    // Sorting comes before the lookup below because it moves entries, and an index found earlier
    // could then point at another block. The lookup ignores case: "dot" selects an entry "Dot".
    m_blocks->model()->sort(0);
    // The block the dimension uses now, when it is one of them.
    if (const int current = m_blocks->findText(name, Qt::MatchFixedString); current >= 0)
        m_blocks->setCurrentIndex(current);
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(m_blocks->count() > 0);
}

// Acceptance without a current entry is turned into a rejection, so a caller that sees Accepted
// can rely on `name` holding an entry of the list.
int CZrDlgDimStyleUserArrow::exec()
{
    const int result = CZrDialog::exec();
    if (result != QDialog::Accepted || m_blocks->currentIndex() < 0)
        return QDialog::Rejected;
    m_name = m_blocks->currentText();
    return QDialog::Accepted;
}
