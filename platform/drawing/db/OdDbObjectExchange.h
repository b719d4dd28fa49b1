#pragma once

#include "platform/drawing/OdResult.h"

class OdDbObject;

// The undo opcodes of an exchange (the database's own range): the record
// that brings back an object an exchange replaced, and the request that
// hands a new object over.
constexpr int kObjectExchangeRecord = 0x0006;
constexpr int kObjectExchangeRequest = 0x0007;

// Puts the new object `replacement` in the place of the resident
// `resident`, which may be of another class: the object id, owner,
// extension dictionary, reactors and extended data pass to it and
// `resident` leaves the drawing. Undo puts the old class and fields back
// under the id; redo the new ones with the sub-entities they owned.
// eInvalidInput when `resident` is not resident or `replacement` is.
OdResult oddbExchangeObject(OdDbObject* resident, OdDbObject* replacement);
