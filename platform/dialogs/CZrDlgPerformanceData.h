#pragma once

#include "platform/kernel/widgets/CZrDialog.h"

class QTableWidget;

// The table of the kernel's performance timers, one row per timer in name
// order, with buttons that reset, suspend or resume them all.
class CZrDlgPerformanceData : public CZrDialog
{
    Q_OBJECT

public:
    explicit CZrDlgPerformanceData(QWidget* parent = nullptr);

    // Fills the table again from the timer manager.
    void Refresh();

private slots:
    void resetAll();
    void enableAll();
    void disableAll();
    void saveAll();

private:
    QTableWidget* m_table = nullptr;
};
