#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The content of a dock that is hidden at most starts: it stands in the dock
// from the start, so the dock, its toggle and its saved place exist, and
// builds the real content the first time it is shown or asked for. A hidden
// panel then costs nothing at start-up.
class DeferredDockContent : public QWidget
{
    Q_OBJECT

public:
    explicit DeferredDockContent(std::function<QWidget*()> build, QWidget* parent = nullptr);

    // The content, built now if it was not yet; null once it is gone.
    QWidget* Content();
    // The content if it was built, without building it.
    QWidget* BuiltContent() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QWidget*()> m_build;
    QPointer<QWidget> m_content;
    bool m_built = false;
};
