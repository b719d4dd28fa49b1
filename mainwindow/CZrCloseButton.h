#pragma once

#include <QAbstractButton>

// The small close button at the end of a floating tool bar: a square of half
// the icon height at the top of a strip as high as the icons. Only the square
// reacts to the mouse.
class CZrCloseButton : public QAbstractButton
{
public:
    explicit CZrCloseButton(QWidget* toolBar);

    QSize sizeHint() const override { return QSize(m_side, m_height); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ActiveSquare() const { return QRect(0, 0, m_side, m_side); }

    int m_side = 0;
    int m_height = 0;
};
