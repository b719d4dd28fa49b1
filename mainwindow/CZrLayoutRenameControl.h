#pragma once

#include "platform/kernel/CZrString.h"

#include <QLineEdit>

class CZrTabBar;

// The editor a double click puts over a sheet tab: Return renames the sheet
// through the command road, Escape or an empty or unchanged name puts the old
// text back; losing the focus commits, a change of the current tab closes it.
class CZrLayoutRenameControl : public QLineEdit
{
    Q_OBJECT

public:
    CZrLayoutRenameControl(const CZrString& tabText, int tabIndex, CZrTabBar* tabBar);

    void Relayout();
    void Commit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

protected slots:
    void Destroy(int);
    void OnTextChanged(const QString& text);

private:
    CZrTabBar* TabBar() const;

    CZrString m_startText;
    int m_tabIndex;
    bool m_inContextMenu = false;
    bool m_committing = false;
};
