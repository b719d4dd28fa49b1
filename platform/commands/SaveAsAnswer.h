#pragma once

#include "platform/kernel/CZrFileData.h"

#include <QString>

#include <optional>

// What a typed answer to SAVE or SAVEAS names: a file, or a format and a
// version before it ("DXF 2018 plan.dxf", the form scripts write) and then
// the file. Only a known format word followed by a known version is taken
// as such; any other line is the file's name as a whole, spaces and all.
struct SaveAsAnswer
{
    std::optional<CZrSaveAsFormat> format;
    QString path; // empty when only the format and version were given
};

SaveAsAnswer ReadSaveAsAnswer(const QString& answer);
