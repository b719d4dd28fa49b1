#include "app/SplashProgressDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

SplashProgressDisplay::~SplashProgressDisplay()
{
    delete m_window;
}

void SplashProgressDisplay::Show(const QString& message)
{
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(m_window);
        m_message = new QLabel(m_window);
        m_bar = new QProgressBar(m_window);
        m_bar->setRange(0, 100);
        layout->addWidget(m_message);
        layout->addWidget(m_bar);
    }
    m_message->setText(message);
    m_bar->setValue(0);
    if (m_splash && m_splash->isVisible())
        m_window->move(m_splash->geometry().center() - m_window->rect().center());
    m_window->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashProgressDisplay::SetProgress(int percent)
{
    if (!m_bar)
        return;
    m_bar->setValue(qBound(0, percent, 100));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashProgressDisplay::Close()
{
    if (m_window)
        m_window->hide();
    if (m_splash)
        m_splash->repaint();
}

int SplashProgressDisplay::ShownProgress() const
{
    return m_bar ? m_bar->value() : -1;
}
