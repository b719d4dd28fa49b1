#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/widgets/CZrDialog.h"

class MainWindowServices;
class QLineEdit;

// "Rename Sheet": checks the typed name and runs the rename command in the
// active drawing; a refused name is explained and the dialog stays open.
class CZrDlgLayoutRename : public CZrDialog
{
    Q_OBJECT

public:
    CZrDlgLayoutRename(MainWindowServices* services, const CZrString& oldName, QWidget* parent);

    void SetName(const CZrString& name);
    CZrString GetName() const;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    MainWindowServices* m_services;
    QLineEdit* m_name;
    CZrString m_oldName;
};
