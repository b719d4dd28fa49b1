#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbObject.h"

// Data of an application as a chain of groups, kept as given.
class OdDbXrecord : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbXrecord);

public:
    // The data as a result-buffer chain (null when empty).
    OdResBufPtr rbChain() const;
    // Replaces the data; group codes 0, 5, 100, 102 and 105 belong to the
    // record itself and are refused with eInvalidInput.
    OdResult setFromRbChain(const OdResBuf* chain);
    std::int16_t mergeStyle() const { return m_cloning; }
    void setMergeStyle(std::int16_t style);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

private:
    std::int16_t m_cloning = 1;
    DxfItemList m_data;
};
using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;
