#pragma once

#include "platform/kernel/CZrString.h"

#include <QAction>

#include <functional>

class CZrDocument;
class CZrUIImpl;

// The entries menus generate as they open: a recently used drawing, a recent
// input, an open drawing and the start-up tool-bar switch. Each keeps what its
// triggering needs and acts through the program's own roads.
class CZrRecentFileAction : public QAction
{
    Q_OBJECT

public:
    CZrRecentFileAction(const QString& label, const QString& path, std::function<void(const QString&)> open);
    QString GetPath() const { return m_path; }

protected slots:
    void OnTriggered(bool checked);

private:
    QString m_path;
    std::function<void(const QString&)> m_open;
};

class CZrRecentInputAction : public QAction
{
    Q_OBJECT

public:
    explicit CZrRecentInputAction(const QString& text);

protected slots:
    void OnTriggered(bool checked);

private:
    CZrString m_text;
};

class CZrOpenedDocumentAction : public QAction
{
    Q_OBJECT

public:
    // activate: makes the document the active one; not called for the active document.
    CZrOpenedDocumentAction(const QString& label, CZrDocument* document, bool active,
                            std::function<void(CZrDocument*)> activate);
    CZrDocument* GetDocument() const { return m_document; }

protected slots:
    void OnTriggered(bool checked);

private:
    CZrDocument* m_document;
    bool m_active;
    std::function<void(CZrDocument*)> m_activate;
};

// Shows or hides the start-up group's tool bars; with drawings open it shows
// their state unchecked and does nothing.
class CZrToolbarAction : public QAction
{
    Q_OBJECT

public:
    CZrToolbarAction(const QString& label, const QString& toolTip, CZrUIImpl& root, bool documentsOpen);

protected slots:
    void OnTriggered(bool checked);

private:
    CZrUIImpl& m_root;
};
