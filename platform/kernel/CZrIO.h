#pragma once

#include "platform/kernel/CZrFileData.h"
#include "platform/kernel/CZrString.h"

template <class T>
class OdSmartPtr;
class OdDbDatabase;

// The optional drawing-format modules (the legacy vkr format, DWF and SHP),
// each loaded on first use. A missing module or entry answers a null drawing
// or false; the caller reports the failure in its own words.
class CZrIO
{
public:
    virtual ~CZrIO() = default;

    virtual OdSmartPtr<OdDbDatabase> ReadVkrFile(const CZrString& path, CZrFileData::VkrVersion& version) = 0;
    virtual bool WriteVkrFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path,
                              CZrFileData::VkrVersion version) = 0;
    virtual OdSmartPtr<OdDbDatabase> ReadDwfFile(const CZrString& path) = 0;
    virtual bool WriteDwfFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path) = 0;
    virtual OdSmartPtr<OdDbDatabase> ReadShpFile(const CZrString& path) = 0;
    virtual bool WriteShpFile(OdSmartPtr<OdDbDatabase> drawing, const CZrString& path) = 0;
};
