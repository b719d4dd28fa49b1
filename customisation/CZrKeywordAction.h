#pragma once

#include "platform/kernel/CZrString.h"

#include <QAction>

// A menu entry that stands for a keyword of the current prompt: choosing it
// types the keyword into the command line, whatever text the entry shows.
class CZrKeywordAction : public QAction
{
    Q_OBJECT

public:
    CZrKeywordAction(const CZrString& text, const CZrString& keyword);
    ~CZrKeywordAction() override;

    CZrString GetText() const { return m_text; }
    CZrString GetKeyword() const { return m_keyword; }

protected slots:
    void OnTriggered(bool checked);

private:
    CZrString m_text;
    CZrString m_keyword;
};
