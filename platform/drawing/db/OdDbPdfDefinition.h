#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbObject.h"

// The definition behind a PDF underlay: the file and the page shown. The
// program attaches its colour key (OdPdfKeyPE) to this class.
class OdDbPdfDefinition : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbPdfDefinition);

public:
    OdString sourceFileName() const { return m_sourceFileName; }
    void setSourceFileName(const OdString& path);
    OdString itemName() const { return m_itemName; }
    void setItemName(const OdString& page);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdString m_sourceFileName;
    OdString m_itemName;
};
using OdDbPdfDefinitionPtr = OdSmartPtr<OdDbPdfDefinition>;
