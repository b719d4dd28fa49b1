#pragma once

#include "documents/CZrDocumentImpl.h"
#include "platform/kernel/CZrDatabase.h"

class CZrPreferencesGroups;
class CZrProfileManagerImpl;
class CZrSettings;

// Small look-ups the composition files share: the program's own document
// behind the kernel interface, a document's drawing database, and the current
// profile's preferences and settings.
inline CZrDocumentImpl* AsDocumentImpl(CZrDocument* document)
{
    return dynamic_cast<CZrDocumentImpl*>(document);
}

inline CZrDatabase* DatabaseOf(CZrDocument* document)
{
    return document ? dynamic_cast<CZrDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

// Null while no profile is current.
CZrPreferencesGroups* CurrentPreferencesOf(const CZrProfileManagerImpl& profiles);
CZrSettings* CurrentSettingsOf(const CZrProfileManagerImpl& profiles);
