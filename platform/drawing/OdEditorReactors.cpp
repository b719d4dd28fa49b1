// Class members of the reactor bases.
#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdDbLayoutManagerReactor.h"
#include "platform/drawing/OdEdLispEngineReactor.h"
#include "platform/drawing/OdEditorReactor.h"
#include "platform/drawing/OdRxClass.h"

// OdEditorReactor is entered as a kind of OdRxEventReactor, so an editor reactor also answers the
// cast for database events; the LISP, database and layout reactors stand directly under
// OdRxObject.
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxEventReactor)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdLispEngineReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDatabaseReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManagerReactor, OdRxObject)
