/*
 * Converts an application's data between result-buffer chains, the stored item list and DXF
 * groups. DxfItemFiler does the work for chains in both directions, while the DXF methods move
 * items one at a time and keep their order. The merge style travels apart from the data, as the
 * first group 280 after the subclass marker.
 */
#include "platform/drawing/db/OdDbXrecord.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, "XRECORD")

OdResBufPtr OdDbXrecord::rbChain() const
{
    DxfItemFiler filer(database(), m_data);
    OdResBufPtr head, tail;
    for (;;) {
        OdResBufPtr rb = filer.nextRb();
        if (rb.isNull())
            break;
        // The first buffer becomes both ends of the chain; later ones are linked at the tail, so
        // the order of m_data is kept.
        if (head.isNull())
            head = tail = rb;
        else
            tail = tail->setNext(rb);
    }
    return head;
}

OdResult OdDbXrecord::setFromRbChain(const OdResBuf* chain)
{
    DxfItemFiler filer(database());
    for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
        const int code = rb->restype();
        // Codes outside -5 to 1071 are refused too. Items gather in a local filer, so a bad code
        // halfway through leaves m_data unchanged.
        if (code == 0 || code == 5 || code == 100 || code == 102 || code == 105 || code < -5 || code > 1071)
            return eInvalidInput;
        filer.writeRb(rb);
    }
    assertWriteEnabled();
    m_data = filer.takeItems();
    return eOk;
}

void OdDbXrecord::setMergeStyle(std::int16_t style)
{
    assertWriteEnabled();
    m_cloning = style;
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbXrecord"));
    // Must come before the data, because dxfInFields takes a 280 as the merge style only while no
    // data has been read.
    filer->wrInt16(280, m_cloning);
    for (const DxfItem& item : m_data)
        dxfWriteItem(filer, item);
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* filer)
{
    m_data.clear();
    forgetKeptGroups();
    bool inData = false;
    bool cloningRead = false;
    for (;;) {
        const int code = filer->nextItem();
        if (code == OdDbDxfFiler::kEndOfData || code == 0) {
            // The group that ends the record is put back for the caller to read.
            filer->pushBackItem();
            break;
        }
        if (!inData) {
            if (code == 100) {
                // Any other marker leaves inData false, so the groups after it still count as
                // common ones.
                inData = filer->rdString() == OdString(u"AcDbXrecord");
                continue;
            }
            readCommonGroup(filer, code);
            continue;
        }
        // The first 280 after the marker is the cloning flag; everything else
        // (extended data included) is the record's data.
        if (code == 280 && !cloningRead && m_data.empty()) {
            // With 280 = 1 followed by 280 = 5, the first sets the merge style and the second is
            // stored as data.
            m_cloning = filer->rdInt16();
            cloningRead = true;
            continue;
        }
        m_data.push_back(dxfReadItem(filer, code));
    }
    return eOk;
}
