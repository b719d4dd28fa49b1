#pragma once

#include <QDialogButtonBox>

// The commands-base library's button box of OK and Cancel, stacked vertically.
class CZrQtDialogButtonBox : public QDialogButtonBox
{
    Q_OBJECT

public:
    explicit CZrQtDialogButtonBox(QWidget* parent = nullptr);
};
