#include "mainwindow/DeferredDockContent.h"

#include <QVBoxLayout>

DeferredDockContent::DeferredDockContent(std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent), m_build(std::move(build))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget* DeferredDockContent::Content()
{
    if (m_built)
        return m_content;
    m_built = true;
    QWidget* content = m_build ? m_build() : nullptr;
    m_build = nullptr;
    if (!content)
        return nullptr;
    m_content = content;
    // The content fits the dock as it would as the dock's own content: the
    // dock's least size is this widget's, and the content squeezes into it.
    content->setMinimumSize(minimumSize());
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setWindowTitle(content->windowTitle());
    layout()->addWidget(content);
    // Shown now, not on a later turn of the event loop, so the dock's first
    // frame holds it.
    if (isVisible())
        content->show();
    return content;
}

void DeferredDockContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Content();
}
