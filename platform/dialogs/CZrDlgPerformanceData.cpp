/*
 * Shows the kernel's timers in a table and acts on all of them at once. The constructor builds the
 * widgets, connects the buttons and calls Refresh, which reads the timers from the shared manager.
 * The table holds only a copy of their figures, so the slots that reset, enable or disable the
 * timers go through the manager and then call Refresh again.
 */
#include "platform/dialogs/CZrDlgPerformanceData.h"

#include "platform/kernel/CZrIncrementalTimer.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <map>

CZrDlgPerformanceData::CZrDlgPerformanceData(QWidget* parent)
    : CZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("CZrDlgPerformanceData"));
    resize(805, 397);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    // The dialog is the parent and so deletes the button. The object name stays fixed, and only
    // the visible text is translated.
    auto button = [this](const char* name, const char* text) {
        auto* pushButton = new QPushButton(this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setText(Translate(text));
        return pushButton;
    };
    QPushButton* reset = button("btnResetAll", "Reset All");
    QPushButton* save = button("btnSaveAll", "Save All");
    QPushButton* disable = button("btnDisableAll", "Disable All");
    QPushButton* enable = button("btnEnableAll", "Enable All");
    // Reset All takes two columns, so the four buttons fill the same five columns that the table
    // spans below.
    grid->addWidget(reset, 0, 0, 1, 2);
    grid->addWidget(save, 0, 2);
    grid->addWidget(disable, 0, 3);
    grid->addWidget(enable, 0, 4);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setColumnCount(8);
    const char* headers[] = {"Status",          "Detail Data",       "Key",   "Visit Count",
                             "Total Time (ms)", "Average Time (ms)", "Reset", "Save"};
    // The table owns the header items once they are set.
    for (int column = 0; column < 8; ++column)
        m_table->setHorizontalHeaderItem(column, new QTableWidgetItem(Translate(headers[column])));
    grid->addWidget(m_table, 1, 0, 1, 5);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setLayoutDirection(Qt::RightToLeft);
    label->setIndent(2);
    label->setText(Translate("Save Path"));
    grid->addWidget(label, 2, 0);
    auto* path = new QLineEdit(this);
    path->setObjectName(QStringLiteral("editPath"));
    grid->addWidget(path, 2, 1, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    grid->addWidget(buttons, 3, 0, 1, 5);
    // Qt gives the Close button the reject role, so listening to clicked instead makes the dialog
    // end as accepted.
    connect(buttons, &QDialogButtonBox::clicked, this, &QDialog::accept);

    setWindowTitle(Translate("Performance Data"));
    connect(reset, &QPushButton::clicked, this, &CZrDlgPerformanceData::resetAll);
    connect(enable, &QPushButton::clicked, this, &CZrDlgPerformanceData::enableAll);
    connect(save, &QPushButton::clicked, this, &CZrDlgPerformanceData::saveAll);
    connect(disable, &QPushButton::clicked, this, &CZrDlgPerformanceData::disableAll);
    // Has to come after the table is made, as it writes into it.
    Refresh();
}

void CZrDlgPerformanceData::Refresh()
{
    // The map is sorted by name, and that gives the order of the rows.
    std::map<CZrString, CZrIncrementalTimer*> timers;
    CZrIncrementalTimerManager::instance().getTimers(timers);
    // The rows must exist before items are set in them; a smaller count also drops rows left from
    // an earlier fill.
    m_table->setRowCount(static_cast<int>(timers.size()));
    int row = 0;
    for (const auto& [name, timer] : timers) {
        // One copy per timer, so that the count, total and average in a row belong together.
        const CZrIncrementalTimerInfo info = timer->getInfo();
        // The order must match the first six headers. With 'g' and its default of six digits, a
        // total of 1234567 shows as 1.23457e+06.
        const QString cells[] = {
            timer->isSuspended() ? Translate("Suspended") : Translate("Enabled"),
            QString::number(timer->isRecordingDetailData() ? 1 : 0),
            name.toQString(),
            QString::number(info.getCount()),
            QString::number(info.getTotalTime(), 'g'),
            QString::number(info.getAverageTime(), 'g'),
        };
        // The table takes ownership of the new item and deletes the one that stood in the cell
        // before.
        for (int column = 0; column < 6; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
}

void CZrDlgPerformanceData::resetAll()
{
    // Works on every timer of the manager, not on selected rows.
    CZrIncrementalTimerManager::instance().resetAll();
    Refresh();
}

void CZrDlgPerformanceData::enableAll()
{
    // True resumes the timers; disableAll makes the same call with false.
    CZrIncrementalTimerManager::instance().enableAll(true);
    Refresh();
}

void CZrDlgPerformanceData::disableAll()
{
    // The rows stay in the table, and the fill that follows reads their status anew.
    CZrIncrementalTimerManager::instance().enableAll(false);
    Refresh();
}

void CZrDlgPerformanceData::saveAll()
{
    // Only the path is composed: what saving the timers would write is not
    // defined, so nothing is written.
    QString folder = CZrIncrementalTimerManager::instance().getFolder().toQString();
    // A slash is added only when missing, so "a/b" and "a/b/" both give "a/b/allTimers.txt".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QStringLiteral("allTimers.txt");
    const QString filter = QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
    Q_UNUSED(path);
    Q_UNUSED(filter);
}
