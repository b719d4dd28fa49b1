#pragma once

#include <QString>

#include <memory>

class CZrDatabase;
class CZrFileData;

// Puts a drawing into a file in the format the target description names.
// Saving hands it a temporary file beside the target; only when the writer
// succeeds does that file replace the target.
class DrawingWriter
{
public:
    virtual ~DrawingWriter() = default;
    // False, or an OdError, when the drawing could not be written completely.
    virtual bool Write(CZrDatabase& database, const CZrFileData& target, const QString& path) = 0;
};

// The drawing platform's writer: DXF (ASCII); the other formats are refused
// by the platform with a message naming the format.
std::shared_ptr<DrawingWriter> CreatePlatformDrawingWriter();
