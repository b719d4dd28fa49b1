#include "app/SplashProgressDisplay.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

SplashProgressDisplay::~SplashProgressDisplay()
{
    delete m_window;
}

void SplashProgressDisplay::Show(const QString& message)
{
    if (!m_window) {
        // A dialog of the splash-screen kind: frameless, in front of the
        // start-up screen, and closing it never ends the program.
        m_window = new QDialog(nullptr);
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        m_window->setWindowFlags(Qt::SplashScreen);
        auto* layout = new QVBoxLayout(m_window);
        m_message = new QLabel(m_window);
        m_bar = new QProgressBar(m_window);
        m_bar->setRange(0, 100);
        m_bar->setMinimumWidth(400);
        layout->addWidget(m_message);
        layout->addWidget(m_bar);
    }
    m_message->setText(message);
    m_bar->setValue(0);
    // Sized to what it shows before it is centred, on the start-up screen
    // while that shows, else on the screen.
    m_window->resize(m_window->sizeHint());
    QRect around;
    if (m_splash && m_splash->isVisible())
        around = m_splash->geometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    if (around.isValid())
        m_window->move(around.center() - m_window->rect().center());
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
