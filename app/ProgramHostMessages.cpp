/*
 * Messages reach the command window once there is a main window and an active document; earlier
 * ones wait in m_kept, in order of arrival.
 */
#include "app/ProgramHostMessages.h"

#include "app/ProgramWindows.h"
#include "services/CZrSystemServicesImpl.h"

#include <QTextDocumentFragment>

#include <cstdio>

void ProgramHostMessages::Write(const CZrString& text, CZrDocument* activeDocument)
{
    if (!m_windows.Main() || !activeDocument) {
        m_kept.push_back(text);
        return;
    }
    m_services.WriteLineToCommandWindow(text, nullptr);
}

void ProgramHostMessages::ShowKept(CZrDocument* document)
{
    if (!m_windows.Main())
        return;
    // The list is emptied before writing, so a message kept during the loop cannot disturb the
    // iteration.
    std::vector<CZrString> kept;
    kept.swap(m_kept);
    for (const CZrString& text : kept)
        m_services.WriteLineToCommandWindow(text, document);
}

void ProgramHostMessages::PrintKept() const
{
    // Messages are read as HTML, so "a &lt; b" prints as "a < b"; the list itself stays unchanged.
    for (const CZrString& text : m_kept)
        std::fprintf(stderr, "%s\n", qUtf8Printable(QTextDocumentFragment::fromHtml(text.toQString()).toPlainText()));
}
