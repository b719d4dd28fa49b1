#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/widgets/CZrDialog.h"

class MainWindowServices;
class QCheckBox;
class QListWidget;

// "Move/Copy": moves a sheet before the chosen one (or to the end), or copies
// it there under a new "<name>(n)".
class CZrDlgLayoutMoveCopy : public CZrDialog
{
    Q_OBJECT

public:
    CZrDlgLayoutMoveCopy(MainWindowServices* services, const CZrString& sheetName, QWidget* parent);

    void MoveSheet();
    void CopySheet();

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    MainWindowServices* m_services;
    QListWidget* m_list;
    QCheckBox* m_copy;
    CZrString m_sheetName;
};
