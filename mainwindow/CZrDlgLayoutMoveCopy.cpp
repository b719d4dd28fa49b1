/*
 * Lists the sheets of the active drawing in tab order and turns the chosen row into a position
 * number for a sheet command. The constructor fills the list and ends it with an entry for the
 * end; on OK the check box decides between MoveSheet and CopySheet. Neither edits the database
 * itself: both build a chain of command items and pass it to RunItems for the active document.
 * Their arithmetic relies on the end entry being the last row.
 */
#include "mainwindow/CZrDlgLayoutMoveCopy.h"

#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/SheetNames.h"
#include "platform/commandsbase/CZrQtDialogButtonBox.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include <map>

CZrDlgLayoutMoveCopy::CZrDlgLayoutMoveCopy(MainWindowServices* services, const CZrString& sheetName, QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_services(services), m_sheetName(sheetName)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CZrDlgLayoutMoveCopyUI"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* buttons = new CZrQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setOrientation(Qt::Vertical);
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 0, 1, 3, 1);
    auto* label2 = new QLabel(Translate("Move or copy sheets before this sheet:"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(label2, 1, 0, 1, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    grid->addWidget(m_list, 2, 0, 1, 1);
    m_copy = new QCheckBox(Translate("Copy sheet"), this);
    m_copy->setObjectName(QStringLiteral("checkBox"));
    grid->addWidget(m_copy, 3, 0, 1, 1);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 4, 0, 1, 1);
    setWindowTitle(Translate("Move/Copy"));
    resize(357, 280);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    // Without services or a database the list holds nothing but the end entry.
    OdDbDatabase* database = m_services ? m_services->DocumentDatabase(m_services->ActiveDocument()) : nullptr;
    if (database) {
        // Sheets sharing a tab order are placed as the tab bar places them, so
        // the list and the tabs agree and no sheet goes missing.
        for (const auto& [key, id] : SheetNames::LayoutsInTabOrder(database))
            if (key != 0)
                m_list->addItem(OdDbLayout::cast(id.openObject().get())->getLayoutName().toQString());
    }
    // Added whether or not sheets were found, so row 0 exists for the selection below. It must
    // stay last, because MoveSheet and CopySheet recognise it by its row, count - 1.
    m_list->addItem(QCoreApplication::translate("CZrDlgLayoutMoveCopy", "(move to end)"));
    m_list->setCurrentRow(0);
    // Closing this dialog must not count as closing the last window, which would let Qt end the
    // program.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZrDlgLayoutMoveCopy::on_buttonBox_accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZrDlgLayoutMoveCopy::on_buttonBox_rejected);
}

void CZrDlgLayoutMoveCopy::MoveSheet()
{
    const int r = m_list->currentRow();
    const int c = m_list->count();
    // Positions start at 1 and a move leaves the number of sheets unchanged. With three sheets c
    // is 4: row 1 gives position 2, and the end entry, row 3, gives 3, the last place there is.
    const int position = r == c - 1 ? c - 1 : r + 1;
    CommandItems items;
    items.Cancel()
        .Cancel()
        .String(CZrString("_.SHEET_CONTROL"))
        .String(CZrString("_TABORDER"))
        .String(m_sheetName)
        .String(CZrString(QString::number(position)));
    m_services->RunItems(m_services->ActiveDocument(), CZrExpressionParserData(), items.Chain());
}

void CZrDlgLayoutMoveCopy::CopySheet()
{
    const int r = m_list->currentRow();
    const int c = m_list->count();
    // The copy adds a sheet, so the end lies one further than in MoveSheet: with three sheets the
    // end entry gives 4.
    const int position = r == c - 1 ? c : r + 1;
    OdDbDatabase* database = m_services->DocumentDatabase(m_services->ActiveDocument());
    QString copyName;
    // Takes the first free number: if "Plan(1)" exists, a copy of "Plan" becomes "Plan(2)".
    // Without a database nothing can be looked up and "(1)" is used.
    for (int n = 1;; ++n) {
        copyName = QStringLiteral("%1(%2)").arg(m_sheetName.toQString()).arg(n);
        if (!database || database->findLayoutNamed(OdString(copyName)).isNull())
            break;
    }
    CommandItems items;
    items.Cancel()
        .Cancel()
        .String(CZrString("_.SHEET_CONTROL"))
        .String(CZrString("_COPY"))
        .String(m_sheetName)
        .String(CZrString(copyName))
        .String(CZrString(QString::number(position)));
    m_services->RunItems(m_services->ActiveDocument(), CZrExpressionParserData(), items.Chain());
}

void CZrDlgLayoutMoveCopy::on_buttonBox_accepted()
{
    // MoveSheet and CopySheet use the services unchecked, so this test has to come before them.
    // Without services OK just closes the dialog.
    if (m_services) {
        if (m_copy->isChecked())
            CopySheet();
        else
            MoveSheet();
    }
    accept();
}

void CZrDlgLayoutMoveCopy::on_buttonBox_rejected()
{
    reject();
}
