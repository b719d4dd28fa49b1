#pragma once

#include <QCursor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CZrPlPreviewEngine;
class QScrollBar;

// The page of a print preview: the page image with a frame and a drop
// shadow, panned and zoomed with the mouse and the wheel, and two scroll bars
// that follow the page. The page's place in the view is the geometry of a
// label that is never shown; it also holds the pixmap drawn.
class CZrPlotPreviewScrollArea : public QFrame
{
    Q_OBJECT

public:
    enum Tool
    {
        kPan = 0,
        kZoom = 1,
        kZoomWindow = 2
    };
    // Pages larger than this, in either direction, are stretched by the
    // painter instead of being scaled anew.
    static constexpr int kLargestRescaledPage = 4000;

    CZrPlotPreviewScrollArea(CZrPlPreviewEngine* engine, QScrollBar* vertical, QScrollBar* horizontal,
                             QWidget* parent = nullptr);
    ~CZrPlotPreviewScrollArea() override;

    void SetTool(int tool);
    void SetMode(int mode);
    int GetTool() const { return m_tool; }
    int GetMode() const { return m_mode; }
    void FitPage();
    // Scales the page rectangle remembered at the last press or wheel step
    // about `point`.
    void ZoomAbout(double factor, const QPoint& point);
    void UpdateScrollBars();
    void RefreshImage();
    // Where the page is drawn, in view coordinates.
    QRect PageRect() const;
    // The pixmap drawn there (scaled to the page while it is small enough).
    const QPixmap& PagePixmap() const { return m_pixmap; }

signals:
    void zoomWindowFinished();

protected slots:
    void onVSliderChanged(int value);
    void onHSliderChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RememberPage();

    int m_tool = kZoom;
    int m_mode = -1;
    QPoint m_pressPosition;
    QPoint m_pagePositionAtPress;
    QRect m_pageRectAtPress;
    QRect m_zoomRect;
    QCursor m_zoomCursor;
    // The page's place in the view and the pixmap drawn there.
    QRect m_pageRect;
    QPixmap m_pixmap;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    CZrPlPreviewEngine* m_engine = nullptr;
};
