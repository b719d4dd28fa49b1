#pragma once

#include <QString>
#include <QtGlobal>

// What says that a file is the one a kept copy (a parsed tree, a drawn icon)
// was made from: its size, its times to the nanosecond and where it lies.
// Plain numbers, so that a store keeps it as it is.
struct FileStamp
{
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    qint64 inode = 0;
    qint64 device = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`; false when the file cannot be looked at.
bool FileStampOf(const QString& path, FileStamp& stamp);
