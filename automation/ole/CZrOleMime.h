#pragma once

#include "platform/com/OleData.h"

#include <QString>
#include <QVariant>

#include <vector>

class QMimeData;

// The converter between mime entries and clipboard formats: the embedded
// drawing and its pictures go from mime data to the formats containers read,
// and drawing data under the drawing-data names comes from a data object
// into mime entries of the same names. A mime type belongs to a name when it
// begins with it, letter case counting.
class CZrOleMime
{
public:
    // Registers the six format names.
    CZrOleMime();

    std::vector<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData* mimeData) const;
    bool canConvertFromMime(const FORMATETC& format, const QMimeData* mimeData) const;
    bool convertFromMime(const FORMATETC& format, const QMimeData* mimeData, STGMEDIUM* medium) const;
    bool canConvertToMime(const QString& mimeType, IDataObject* dataObject) const;
    QVariant convertToMime(const QString& mimeType, IDataObject* dataObject, int preferredType) const;
    QString mimeForFormat(const FORMATETC& format) const;

    CLIPFORMAT EmbedSourceFormat() const { return m_embedSource; }
    // The registered format of a drawing-data name; 0 for any other text.
    CLIPFORMAT DrawingDataFormat(const QString& name) const;

private:
    CLIPFORMAT m_embedSource;
    CLIPFORMAT m_drawingData[5];
};
