/*
 * Edits a tab's label in place, with the tab itself as live preview. Each text change goes to the
 * tab and then through Relayout, which fits both editor and bar to the new width. Commit sends the
 * rename as command items, while the key and focus handlers decide when it runs and then close the
 * editor. The committing flag they share keeps one edit from being committed twice.
 */
#include "mainwindow/CZrLayoutRenameControl.h"

#include "mainwindow/CZrTabBar.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"

#include <QKeyEvent>

CZrLayoutRenameControl::CZrLayoutRenameControl(const CZrString& tabText, int tabIndex, CZrTabBar* tabBar)
    : QLineEdit(tabBar), m_startText(tabText), m_tabIndex(tabIndex)
{
    setObjectName(QStringLiteral("LayoutRenameControl"));
    // Closing only schedules the deletion, so handlers may still finish after close().
    setAttribute(Qt::WA_DeleteOnClose, true);
    if (tabBar)
        connect(tabBar, &QTabBar::currentChanged, this, &CZrLayoutRenameControl::Destroy);
    connect(this, &QLineEdit::textChanged, this, &CZrLayoutRenameControl::OnTextChanged);
}

CZrTabBar* CZrLayoutRenameControl::TabBar() const
{
    return qobject_cast<CZrTabBar*>(parentWidget());
}

void CZrLayoutRenameControl::OnTextChanged(const QString& text)
{
    CZrTabBar* bar = TabBar();
    // Past 30 characters the tab and editor stop growing, but Commit still sends the whole text.
    if (!bar || text.size() > 30)
        return;
    bar->setTabText(m_tabIndex, text);
    Relayout();
}

void CZrLayoutRenameControl::Relayout()
{
    CZrTabBar* bar = TabBar();
    if (!bar)
        return;
    QRect r = bar->tabRect(m_tabIndex);
    int left = 0;
    for (int i = 0; i < m_tabIndex; ++i)
        left += bar->tabSizeHint(i).width();
    r.moveLeft(left);
    r.setWidth(bar->tabSizeHint(m_tabIndex).width());
    // The inset leaves the tab's edges visible: a 24 pixel high tab gives 24 / 3 + 2 = 10 on each
    // side.
    const int inset = r.height() / 3 + 2;
    r.setLeft(r.left() + inset);
    r.setRight(r.right() - inset);
    r.setBottom(r.bottom() - 1);
    resize(r.size());
    move(r.topLeft());

    int w = 0;
    for (int i = 0; i < bar->count(); ++i)
        w += bar->tabSizeHint(i).width();
    MainWindowServices* services = bar->Services();
    QWidget* view = nullptr;
    if (services && services->ActiveDocument())
        if (QWidget* window = bar->parentWidget())
            view = window->findChild<QWidget*>(QStringLiteral("DrawingView"));
    // The bar may not outgrow the view: with scroll bars and a view 900 wide, tabs needing 700 get
    // 600.
    if (view) {
        w = std::min(w, view->width());
        if (services->DisplayScrollBars())
            w = std::min(w, 2 * view->width() / 3);
    }
    const int h = bar->count() > 0 ? bar->tabRect(bar->count() - 1).height() : bar->height();
    bar->resize(w, h);
}

void CZrLayoutRenameControl::Commit()
{
    CZrTabBar* bar = TabBar();
    if (!bar)
        return;
    // The name comes from the layout, as the tab's text already shows what was typed.
    const QString current = bar->LayoutName(bar->LayoutIdAt(m_tabIndex));
    const QString typed = text();
    if (typed.isEmpty() || typed == current) {
        bar->setTabText(m_tabIndex, m_startText.toQString());
        Relayout();
        return;
    }
    // The command may move the focus while it runs; the flag stops focusOutEvent from committing
    // again.
    m_committing = true;
    if (MainWindowServices* services = bar->Services()) {
        CommandItems items;
        items.Cancel()
            .Cancel()
            .String(CZrString("_.SHEET_CONTROL"))
            .String(CZrString("_RENAME"))
            .String(CZrString(current))
            .String(CZrString(typed));
        services->RunItems(services->ActiveDocument(), CZrExpressionParserData(), items.Chain());
    }
    m_committing = false;
}

void CZrLayoutRenameControl::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) {
        if (CZrTabBar* bar = TabBar())
            bar->setTabText(m_tabIndex, m_startText.toQString());
        Relayout();
        m_committing = true; // closing moves the focus: no commit on the way out
        clearFocus();
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Commit();
        event->accept();
        // Commit has cleared the flag, and clearFocus() below would otherwise re-enter
        // focusOutEvent.
        m_committing = true;
        clearFocus();
        close();
    }
}

void CZrLayoutRenameControl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_inContextMenu || m_committing)
        return;
    // A plain clearFocus() gives OtherFocusReason, which closes the editor without renaming.
    if (event->reason() != Qt::OtherFocusReason)
        Commit();
    close();
}

void CZrLayoutRenameControl::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu popping up takes the focus, which must not commit and close the editor.
    m_inContextMenu = true;
    QLineEdit::contextMenuEvent(event);
    m_inContextMenu = false;
}

void CZrLayoutRenameControl::Destroy(int)
{
    close();
}
