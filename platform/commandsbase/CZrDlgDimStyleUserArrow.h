#pragma once

#include "platform/kernel/widgets/CZrDialog.h"

class OdDbDatabase;
class QComboBox;

// Chooses the block a dimension draws as its arrowhead ("Custom arrow"): the
// drawing's own blocks, leaving out layouts, unnamed blocks and external
// references. exec() answers 1 when the user accepted a block; `name` then
// holds it. Without a block to choose, OK is disabled.
class CZrDlgDimStyleUserArrow : public CZrDialog
{
public:
    CZrDlgDimStyleUserArrow(OdDbDatabase* database, QString& name, QWidget* parent = nullptr);

    int exec() override;
    QComboBox* Blocks() const { return m_blocks; }

private:
    QString& m_name;
    QComboBox* m_blocks = nullptr;
};
