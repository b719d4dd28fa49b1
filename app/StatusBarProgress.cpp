#include "app/StatusBarProgress.h"

#include "platform/kernel/CZrString.h"

#include <QProgressBar>
#include <QStatusBar>

StatusBarProgress::~StatusBarProgress()
{
    EndProgress();
}

void StatusBarProgress::BeginProgress(const CZrString& text)
{
    if (!m_bar)
        return;
    m_bar->showMessage(text.toQString());
    if (!m_progress) {
        m_progress = new QProgressBar(m_bar);
        m_progress->setRange(0, 100);
        m_progress->setMaximumWidth(200);
        m_bar->addPermanentWidget(m_progress);
    }
    m_progress->setValue(0);
    m_progress->show();
}

void StatusBarProgress::EndProgress()
{
    if (m_progress) {
        if (m_bar)
            m_bar->removeWidget(m_progress);
        delete m_progress.data();
    }
    if (m_bar)
        m_bar->clearMessage();
}

void StatusBarProgress::SetProgress(double percent)
{
    if (m_progress)
        m_progress->setValue(qBound(0, static_cast<int>(percent), 100));
}

QProgressBar* StatusBarProgress::Bar() const
{
    return m_progress.data();
}
