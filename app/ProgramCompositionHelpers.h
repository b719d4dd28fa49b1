#pragma once

#include "documents/CZrDocumentImpl.h"
#include "platform/kernel/CZrDatabase.h"

// Small look-ups the composition files share: the program's own document
// behind the kernel interface, and a document's drawing database.
inline CZrDocumentImpl* AsDocumentImpl(CZrDocument* document)
{
    return dynamic_cast<CZrDocumentImpl*>(document);
}

inline CZrDatabase* DatabaseOf(CZrDocument* document)
{
    return document ? dynamic_cast<CZrDatabase*>(document->GetZrDatabase().get()) : nullptr;
}
