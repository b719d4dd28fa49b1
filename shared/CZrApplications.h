#pragma once

#include "platform/kernel/CZrString.h"

#include <vector>

class CZrAppInfo;
class CZrDocument;

// The registry of add-on applications as add-ons and the automation server
// see it. Records belong to the registry; the pointers handed out stay valid
// until the record is removed. The declaration order is the slot order
// outside code was built against.
class CZrApplications
{
public:
    virtual ~CZrApplications() = default;

    // Empty the vector, then list every record whose reasons include STARTUP (2).
    virtual void GetStartupApplications(std::vector<CZrAppInfo*>& applications) const = 0;
    // Empty the vector, then list every record of the native-module kind (type 1).
    virtual void CollectTypeOneApplications(std::vector<CZrAppInfo*>& applications) const = 0;
    // Loads the named application in the document (null: none) and answers its
    // record, whatever the outcome; callers judge the load by its load state.
    virtual CZrAppInfo* LoadApplication(CZrDocument* document, const CZrString& file) = 0;
    virtual bool UnloadApplication(CZrDocument* document, const CZrString& file) = 0;
    virtual CZrAppInfo* FindApplication(const CZrString& name) const = 0;
    virtual CZrAppInfo* AddApplication(const CZrString& file) = 0;
    virtual void RemoveApplication(CZrAppInfo* application) = 0;
    virtual int GetCount() const = 0;
    // The record at a position counted from 0, or null outside the list.
    virtual CZrAppInfo* GetAt(int index) const = 0;
    virtual void RemoveApplications(int reasonMask) = 0;
    // Description and pattern pairs for a file dialog, each part followed by "&".
    virtual CZrString GetFileFilter() const = 0;
    virtual CZrString GetDefaultExtension() const = 0;
    virtual CZrString GetFileDescription(const CZrString& file) const = 0;
};
