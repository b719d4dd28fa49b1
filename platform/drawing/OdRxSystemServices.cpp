/*
 * Holds the process-wide services object and assertion handler, and supplies the default host
 * operations for files, messages, GUIDs and modules. The host registers its object with
 * odSetSystemServices, and callers fetch it with odSystemServices, which answers null until then.
 * File queries go through QFileInfo and report a missing file as -1 or false, while createFile
 * reports trouble by throwing. Module loading and unloading are handed on to the dynamic linker
 * functions.
 */
#include "platform/drawing/OdRxSystemServices.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdFileBuf.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)

namespace {

// A plain pointer, so that nothing is released during process exit, when
// the object it points to may already be gone.
OdRxSystemServices*& servicesSlot()
{
    static OdRxSystemServices* services = nullptr;
    return services;
}

OdAssertFuncPtr& assertSlot()
{
    static OdAssertFuncPtr handler = nullptr;
    return handler;
}

std::int64_t secondsOf(const QDateTime& time)
{
    return time.isValid() ? time.toSecsSinceEpoch() : -1;
}

} // namespace

// The pointer is borrowed: no reference is added, so a caller that keeps it across a change of
// services must add its own.
OdRxSystemServices* odSystemServices()
{
    return servicesSlot();
}

void odSetSystemServices(OdRxSystemServices* services)
{
    OdRxSystemServices* previous = servicesSlot();
    if (previous == services)
        return;
    // The new object is referenced and stored before the old one is released, so code that runs
    // during that release already finds the new services. Passing null empties the slot and gives
    // up the reference held.
    if (services)
        services->addRef();
    servicesSlot() = services;
    if (previous)
        previous->release();
}

// Handing the returned handler back to this function restores the earlier state, including null
// for no handler.
OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr handler)
{
    const OdAssertFuncPtr previous = assertSlot();
    assertSlot() = handler;
    return previous;
}

void odAssert(const char* expression, const char* fileName, int lineNumber)
{
    if (assertSlot())
        assertSlot()(expression, fileName, lineNumber);
}

OdStreamBufPtr OdRxSystemServices::createFile(const OdString& fileName, Oda::FileAccessMode access,
                                              Oda::FileShareMode share, Oda::FileCreationDisposition disposition)
{
    if (fileName.isEmpty())
        throw OdError(eNoFileName);
    // The write bit decides the class, so a request for both read and write also gets an
    // OdWrFileBuf; the full access mode is still passed to open.
    if (access & Oda::kFileWrite) {
        OdWrFileBufPtr file = OdRxObjectImpl<OdWrFileBuf>::createObject();
        file->open(fileName, share, access, disposition);
        return file;
    }
    OdRdFileBufPtr file = OdRxObjectImpl<OdRdFileBuf>::createObject();
    file->open(fileName, share, access, disposition);
    return file;
}

bool OdRxSystemServices::accessFile(const OdString& fileName, int accessMode)
{
    const QFileInfo info(fileName.toQString());
    const auto mode = static_cast<std::uint32_t>(accessMode);
    if (mode & Oda::kFileWrite) {
        // A file that does not exist yet is writable when its folder is.
        if (info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable())
            return false;
        // Write access alone ends here. With both bits set the read test follows, so a missing
        // file in a writable folder passes for write but fails for read and write together.
        if (!(mode & Oda::kFileRead))
            return true;
    }
    if (mode & Oda::kFileRead)
        return info.exists() && info.isReadable();
    // With neither bit set the question is only whether the file exists.
    return info.exists();
}

std::int64_t OdRxSystemServices::getFileCTime(const OdString& fileName)
{
    const QFileInfo info(fileName.toQString());
    if (!info.exists())
        return -1;
    QDateTime created = info.birthTime();
    // Not every file system records a birth time; the time of the last metadata change stands in
    // for it.
    if (!created.isValid())
        created = info.metadataChangeTime();
    return secondsOf(created);
}

std::int64_t OdRxSystemServices::getFileMTime(const OdString& fileName)
{
    const QFileInfo info(fileName.toQString());
    return info.exists() ? secondsOf(info.lastModified()) : -1;
}

std::int64_t OdRxSystemServices::getFileSize(const OdString& fileName)
{
    const QFileInfo info(fileName.toQString());
    return info.exists() ? info.size() : -1;
}

// The default ignores the arguments and uses the code alone. With a 32-bit code the longest text
// is "Error 4294967295", 16 characters and the terminator, well within the 32 bytes.
OdString OdRxSystemServices::formatMessage(unsigned int code, va_list*)
{
    char text[32];
    std::snprintf(text, sizeof text, "Error %u", code);
    return OdString(text);
}

OdString OdRxSystemServices::formatMsg(unsigned int code, ...)
{
    va_list args;
    va_start(args, code);
    // Since formatMessage is virtual, overriding it changes this function too. The list goes by
    // address and must be read before va_end.
    OdString text = formatMessage(code, &args);
    va_end(args);
    return text;
}

OdString OdRxSystemServices::createGuid()
{
    // The result has 38 characters: 32 upper-case hexadecimal digits, four hyphens and two braces.
    return OdString(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

OdRxModule* OdRxSystemServices::loadModule(const OdString& moduleFileName, bool silent)
{
    // The name is passed on as given; findModule is not applied here.
    return odrxLoadModuleFile(moduleFileName, silent);
}

void OdRxSystemServices::unloadModule(OdRxModule* module)
{
    odrxUnloadModuleObject(module);
}

OdString OdRxSystemServices::findModule(const OdString& moduleFileName)
{
    const QString name = moduleFileName.toQString();
    if (QDir::isAbsolutePath(name))
        return moduleFileName;
    // Relative names resolve against the program's folder, never the working
    // folder, so that a drawing's folder cannot supply code.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Without an application object there is no folder to resolve against, so the answer is an
    // empty name. Otherwise "lib/a.so" under "/opt/app" becomes "/opt/app/lib/a.so".
    if (folder.isEmpty())
        return OdString();
    return OdString(QDir(folder).absoluteFilePath(name));
}

void OdRxSystemServices::warning(const OdString& text)
{
    // The text is an argument and not the format, so percent signs in it print unchanged.
    std::fprintf(stderr, "%s\n", text.toUtf8().c_str());
}
