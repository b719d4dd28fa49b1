/*
 * Supplies the runtime class data and the empty default bodies of the document notifications.
 * Because each has a body rather than being pure virtual, a derived reactor compiles with a single
 * override. An override loses nothing by not calling the base version.
 */
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include "platform/drawing/OdRxClass.h"

// Registers the class under OdRxObject without a creation function, so it can be used for casts
// but not instantiated by name.
ODRX_NO_CONS_DEFINE_MEMBERS(CZrDocumentManagerReactor, OdRxObject)

void CZrDocumentManagerReactor::DocumentCreateStarted(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentCreated(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentToBeDestroyed(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentDestroyed(CZrDocument*, const CZrString&) {}
void CZrDocumentManagerReactor::DatabaseAttached(CZrDocument*) {}
void CZrDocumentManagerReactor::DatabaseDetached(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentToBeActivated(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentToBeDeactivated(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentActivated(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentCreateCanceled(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentBecameCurrent(CZrDocument*) {}
void CZrDocumentManagerReactor::DocumentActivationModified(bool) {}
void CZrDocumentManagerReactor::DocumentPreOpen(CZrDocument*, const CZrString&, int32_t, int32_t) {}
