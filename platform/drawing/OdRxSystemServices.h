#pragma once

#include "platform/drawing/OdCodePageId.h"
#include "platform/drawing/OdFileAccess.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/OdString.h"

#include <cstdarg>
#include <cstdint>

class OdRxModule;

// What the platform asks of its host. Every operation has a working default:
// files through Qt, messages "Error <code>", modules through the built-in
// table or absolute-path shared objects.
class OdRxSystemServices : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxSystemServices);

public:
    // Opens a file as a stream: OdRdFileBuf for read access, OdWrFileBuf for
    // write access (committed when the stream is closed). An empty name throws
    // OdError(eNoFileName); a failed open OdError(eCantOpenFile).
    virtual OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode access = Oda::kFileRead,
                                      Oda::FileShareMode share = Oda::kShareDenyNo,
                                      Oda::FileCreationDisposition disposition = Oda::kOpenExisting);
    virtual bool accessFile(const OdString& fileName, int accessMode);
    // Seconds since 1970 UTC, or -1 for a missing file.
    virtual std::int64_t getFileCTime(const OdString& fileName);
    virtual std::int64_t getFileMTime(const OdString& fileName);
    // Bytes, or -1 for a missing file.
    virtual std::int64_t getFileSize(const OdString& fileName);
    virtual OdString formatMessage(unsigned int code, va_list* argList = nullptr);
    OdString formatMsg(unsigned int code, ...);
    virtual OdCodePageId systemCodePage() const { return CP_DEFAULT_PLATFORM; }
    virtual OdString createGuid();
    virtual OdRxModule* loadModule(const OdString& moduleFileName, bool silent = true);
    virtual void unloadModule(OdRxModule* module);
    // The file name to load for a module name: absolute names unchanged,
    // others resolved against the program's folder.
    virtual OdString findModule(const OdString& moduleFileName);
    virtual void warning(const OdString& text);
    // Two operations the host may answer; the defaults answer 0.
    virtual int reservedOperation1() { return 0; }
    virtual int reservedOperation2() { return 0; }
};
using OdRxSystemServicesPtr = OdSmartPtr<OdRxSystemServices>;

// The registered services, or null. Registration holds a reference.
OdRxSystemServices* odSystemServices();
void odSetSystemServices(OdRxSystemServices* services);

// Assertion handler (expression, file, line); null means none. Answers the
// previous handler.
using OdAssertFuncPtr = void (*)(const char* expression, const char* fileName, int lineNumber);
OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr handler);
// Reports a failed assertion to the installed handler (nothing without one).
void odAssert(const char* expression, const char* fileName, int lineNumber);
#define ODA_ASSERT(expression) ((expression) ? (void)0 : odAssert(#expression, __FILE__, __LINE__))
