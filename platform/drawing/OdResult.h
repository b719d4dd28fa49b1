#pragma once

// Result codes of the drawing platform. Each value is an index into the
// program's message table, whose text describes it; only the codes that code
// raises or tests are named.
using OdResult = int;

enum : OdResult
{
    eOk = 0,
    eMakeMeProxy = 1,
    eInvalidDrawing = 2,
    eNotImplementedYet = 3,
    eNotApplicable = 4,
    eInvalidInput = 5,
    eOutOfMemory = 9,
    eKeyNotFound = 26,
    eDuplicateKey = 27,
    eInvalidIndex = 28,
    eInvalidExtents = 35,
    eInvalidDwgVersion = 42,
    eEndOfFile = 46,
    eCantOpenFile = 48,
    eNoFileName = 51,
    eNotOpenForRead = 61,
    eNotOpenForWrite = 62,
    eMissingDxfField = 65,
    eDuplicateDxfField = 66,
    eBadDxfSequence = 69,
    eDwgNotRecoverable = 77,
    eDxfPartiallyRead = 78,
    eDxfReadAborted = 79,
    eIsWriteProtected = 99,
    eInvalidRegApp = 126,
    eIteratorDone = 129,
    eNullExtents = 211,
    eBadDxfFile = 248,
    eUnknownDxfFileFormat = 249,
    eMissingDxfSection = 250,
    eInvalidDxfSectionName = 251,
    eNotDxfHeaderGroupCode = 252,
    eUndefinedDxfGroupCode = 253,
    eNotInitializedYet = 254,
    eInvalidDxf2dPoint = 255,
    eInvalidDxf3dPoint = 256,
    eDwgIsEncrypted = 306,
    eIncorrectPassword = 307,
    eCannotDecrypt = 308,
    eInvalidDimStyleResBuf = 312,
    eExtendedError = 313,
    eTxError = 448,
    eUnknownSysVar = 642,
    eLoadingDxfFile = 819
};

// Shared result codes of the command road, the input engine and the add-on
// interface. They are plain integers, not message indices.
namespace OdRoadResult {
constexpr int kNormal = 5100;
// A token or a command run to its end with nothing to hand on: the road's
// answer to a run, and the parser's to a token that answered no request (a
// transparent command, a pause), which a waiting request reads as "no answer
// yet" and waits on.
constexpr int kDone = 5000;
// A request that ended without a value (a selection that found nothing). The
// same number as kDone, which the road and the add-on interface share, but
// never "no answer yet": a request answers it only once it has ended.
constexpr int kNone = 5000;
constexpr int kNoBuffer = -5000;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
constexpr int kNoDocument = -5003;
constexpr int kKeywordOrEmpty = -5005;
} // namespace OdRoadResult
