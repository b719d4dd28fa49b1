#pragma once

#include "platform/drawing/OdRxObject.h"

class CZrDocument;

// Walks the open documents. At the end GetDocument answers null and Step does
// nothing, so a caller that steps once too often cannot read past the list.
class CZrDocumentIterator : public OdRxObject
{
public:
    virtual bool Done() const = 0;
    virtual void Step() = 0;
    virtual CZrDocument* GetDocument() const = 0;
    virtual void Seek(const CZrDocument* document) = 0;
    virtual void Start() = 0;
};

using CZrDocumentIteratorPtr = OdSmartPtr<CZrDocumentIterator>;
