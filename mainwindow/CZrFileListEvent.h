#pragma once

#include "platform/kernel/CZrString.h"
#include "shared/CustomEventTypes.h"

#include <QEvent>
#include <QStringList>

#include <algorithm>
#include <vector>

// Asks the main window to open a set of drawings: a flag for the open options
// and the paths, sorted and without duplicates. The event owns its list, so a
// list that is never handled is freed with the event.
class CZrFileListEvent : public QEvent
{
public:
    CZrFileListEvent(int flag, QStringList paths)
        : QEvent(CustomEventTypes::AsQtType(CustomEventTypes::OpenFileList)), m_flag(flag)
    {
        paths.sort();
        paths.removeDuplicates();
        for (const QString& path : paths)
            m_paths.emplace_back(path);
    }

    int Flag() const { return m_flag; }
    const std::vector<CZrString>& Paths() const { return m_paths; }

private:
    int m_flag;
    std::vector<CZrString> m_paths;
};
