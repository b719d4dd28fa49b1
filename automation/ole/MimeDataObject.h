#pragma once

#include "platform/com/OleData.h"

class QMimeData;

// A data object over mime data (the clipboard's, or one about to go there):
// a registered format whose name is a mime entry gives the entry's bytes on
// global memory, or on a stream when only a stream is asked for. The mime
// data must outlive the object.
IDataObject* NewMimeDataObject(const QMimeData* mime);
