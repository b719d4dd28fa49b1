/*
 * Asks for a new sheet name and, on OK, sends a rename command to the active document. The typed
 * name loses its leading spaces, is looked up in the drawing and then judged by
 * SheetNames::RenameRefusal. A refusal shows a message and leaves the dialog open; an accepted
 * name closes it, with a command sent if the name really differs. The old name is fixed at
 * construction, while the edit field is filled separately through SetName.
 */
#include "mainwindow/CZrDlgLayoutRename.h"

#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/SheetNames.h"
#include "platform/commandsbase/CZrQtDialogButtonBox.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The field starts empty: oldName is kept for the command and the comparison but not shown, so the
// caller has to call SetName to offer a text to edit.
CZrDlgLayoutRename::CZrDlgLayoutRename(MainWindowServices* services, const CZrString& oldName, QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_services(services), m_oldName(oldName)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CZrDlgLayoutRename"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* label = new QLabel(Translate("Name:"), this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0, 1, 1);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("layoutName"));
    grid->addWidget(m_name, 0, 1, 1, 1);
    auto* buttons = new CZrQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setOrientation(Qt::Vertical);
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 0, 2, 2, 1);
    auto* copy = new QCheckBox(Translate("Copy active print configuration"), this);
    copy->setObjectName(QStringLiteral("cbCopyActivePrintCfg"));
    copy->setChecked(true);
    grid->addWidget(copy, 1, 0, 1, 2);
    copy->hide();
    setWindowTitle(Translate("Rename Sheet"));
    resize(510, 75);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZrDlgLayoutRename::on_buttonBox_accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZrDlgLayoutRename::on_buttonBox_rejected);
}

void CZrDlgLayoutRename::SetName(const CZrString& name)
{
    m_name->setText(name.toQString());
}

// Returns the text as typed. Leading spaces are still in it, although the rename command gets the
// name without them.
CZrString CZrDlgLayoutRename::GetName() const
{
    return CZrString(m_name->text());
}

void CZrDlgLayoutRename::on_buttonBox_accepted()
{
    const QString old = m_oldName.toQString();
    QString name = m_name->text();
    // Strips spaces at the front only: "  Plan " becomes "Plan " and keeps its trailing space. A
    // name of spaces alone ends up empty.
    while (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    CZrDocument* document = m_services ? m_services->ActiveDocument() : nullptr;
    OdDbDatabase* database = m_services ? m_services->DocumentDatabase(document) : nullptr;
    // An unchanged name is found too, as the sheet itself, which is why the old name goes to
    // RenameRefusal along with this flag.
    const bool exists = database && !name.isEmpty() && !database->findLayoutNamed(OdString(name)).isNull();
    if (const char* refusal = SheetNames::RenameRefusal(name, old, exists)) {
        CZrMessageBox box(this);
        box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(m_services ? m_services->ProgramName().toQString() : QString());
        box.setText(Translate(refusal));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // Returning before accept() keeps the dialog and the typed text for another try.
        return;
    }
    // An accepted name equal to the old one needs no command; the dialog simply closes.
    if (name != old && m_services) {
        CommandItems items;
        items.Cancel()
            .Cancel()
            .String(CZrString("_.SHEET_CONTROL"))
            .String(CZrString("_RENAME"))
            .String(m_oldName)
            .String(CZrString(name));
        // Runs in the document fetched before the check, so the name is used in the same drawing
        // it was looked up in.
        m_services->RunItems(document, CZrExpressionParserData(), items.Chain());
    }
    accept();
}

void CZrDlgLayoutRename::on_buttonBox_rejected()
{
    reject();
}
