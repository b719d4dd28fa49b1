#pragma once

#include "platform/kernel/CZrExpressionParserData.h"
#include "platform/kernel/CZrString.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// Declared only, so that the interface does not pull the platform's headers
// into every file that reaches the services.
template <class T>
class OdSmartPtr;
class OdResBuf;
class OdRxObject;
class OdString;
enum OdCodePageId : int;

class CViVOROModule;
class CZrApplications;
class CZrApplicationsImpl;
class CZrBagFiler;
class CZrBitmapDevice;
class CZrDatabase;
class CZrDocument;
class CZrDocumentManager;
class CZrFileData;
class CZrGeometryClipper;
class CZrGeomUtils;
class CZrHostAppServices;
class CZrIO;
class CZrMainFrame;
class CZrMFCUIImpl;
class CZrNetworkAccessManager;
class CZrObjectManager;
class CZrProfileManager;
class CZrUI;
class CZrVSTA;
class OdDbDatabase;
class OdDbObjectId;
class OdRxRasterServices;
class OdRxSystemServices;
class QMimeData;
class QNetworkAccessManager;
struct hrt_resbufW;
struct IDispatch;

// The application-wide services every subsystem reaches through
// GetZrSystemServices(): file finding, command-window text, message boxes and
// file dialogs, the long-lived managers, command evaluation, module start-up
// and the request to end the program. The creators of render-library objects
// answer them as plain counted objects (callers take them with T::cast), so
// that this interface does not need those libraries' declarations. The declaration order is the slot order
// add-ons were built against; new operations go at the end.
class CZrSystemServices
{
public:
    using CZrExpressionParserData = ::CZrExpressionParserData;

    virtual ~CZrSystemServices() = default;

    virtual bool GetPassword(const CZrString& drawingName, bool isXRef, OdString& password) = 0;
    virtual void PrintMessage(const CZrString& text) = 0;
    virtual CZrString FindFile(const CZrString& name, bool reportMissing, OdRxObject* database, int hint) = 0;
    // Switches FindFile's cache of earlier answers on or off; while it is off
    // every search looks at the disk and reports every miss it is asked to.
    virtual void SetFindFileCacheEnabled(bool enabled) = 0;
    virtual bool CanWriteFile(const CZrString& path) = 0;
    virtual void WriteToCommandWindow(const CZrString& text, CZrDocument* document) = 0;
    virtual void WriteLineToCommandWindow(const CZrString& text, CZrDocument* document) = 0;
    virtual CZrMainFrame* GetMainFrame() = 0;
    virtual int MessageBox(const CZrString& text, const CZrString& caption, int flags) = 0;
    virtual CZrDocumentManager* GetDocumentManager() = 0;
    virtual CZrHostAppServices* GetHostAppServices() = 0;
    virtual OdRxSystemServices* GetOdRxSystemServices() = 0;
    virtual OdSmartPtr<OdResBuf> EvaluateResBuf(const CZrExpressionParserData* options,
                                                const OdSmartPtr<OdResBuf>& chain) = 0;
    // (type code, value) pairs ending with the type code OdResBuf::kRtNone.
    virtual OdSmartPtr<OdResBuf> EvaluateList(const CZrExpressionParserData* options, ...) = 0;
    virtual OdSmartPtr<OdResBuf> EvaluateString(const CZrString& text, const CZrExpressionParserData* options) = 0;
    virtual void PostCommandList(int firstTypeCode, ...) = 0;
    virtual void PostCommand(const OdSmartPtr<OdResBuf>& chain) = 0;
    virtual OdSmartPtr<OdRxObject> CreateBitmapDevice() = 0;
    virtual OdSmartPtr<OdRxObject> GetRasterServices() = 0;
    // A fresh raster image from the raster services, carrying the kernel's
    // raster extension; throws not-that-kind-of-class when the module is not
    // the raster services, null when it cannot be loaded.
    virtual OdSmartPtr<OdRxObject> CreateRasterImage() = 0;
    // kind 0 both lists, 1 shape files only, 2 TrueType family names only.
    virtual std::vector<CZrString> GetFontNames(int kind) = 0;
    virtual CZrProfileManager* GetProfileManager() = 0;
    virtual CZrIO* GetIO() = 0;
    virtual CZrApplications* GetApplications() = 0;
    virtual CZrVSTA* GetVSTA() = 0;
    virtual IDispatch* GetAutomationApplication() = 0;
    virtual int GetFileNames(int* answerKind, std::vector<CZrString>* paths, quintptr parentWindow, int type,
                             const CZrString& title, const CZrString& defaultSuffix, const CZrString& filter,
                             const CZrString& initialPath, int* filterIndex, CZrString* chosenFilter, int flags,
                             int* codePage) = 0;
    virtual int GetFileName(int* answerKind, CZrString* path, quintptr parentWindow, int type, const CZrString& title,
                            const CZrString& defaultSuffix, const CZrString& filter, const CZrString& initialPath,
                            int* filterIndex, CZrString* chosenFilter, int flags, int* codePage) = 0;
    virtual CZrUI* GetUI() = 0;
    virtual void OpenHelp(int32_t unused) = 0;
    virtual void Quit(int exitCode) = 0;
    virtual bool IsQuitting() = 0;
    // The web request object; on this platform a network access manager.
    virtual QNetworkAccessManager* GetHttp() = 0;
    virtual CZrNetworkAccessManager* GetNetworkAccessManager() = 0;
    virtual OdSmartPtr<OdRxObject> CreateGeometryClipper() = 0;
    virtual void GetFolderPath(int kind, CZrString& folder, CZrFileData* drawing) = 0;
    virtual void StoreFolderPath(int kind, const CZrString& path) = 0;
    virtual CZrObjectManager* GetObjectManager() = 0;
    virtual OdSmartPtr<OdRxObject> CreateBagFiler(OdDbDatabase* database, int version, hrt_resbufW* chain,
                                                  bool includeDefaults) = 0;
    virtual bool GetInputStateFlag() = 0;
    virtual void SetInputStateFlag(bool flag) = 0;
    virtual void* GetOptionalService() = 0;
    virtual OdCodePageId GetSystemCodePage() = 0;
    virtual void SetSystemCodePage(OdCodePageId codePage) = 0;
    virtual bool LaunchOleServer(const OdDbObjectId& oleFrame) = 0;
    // Makes a new embedded drawing of this program for the (empty) OLE frame
    // and opens it for editing; the user's saves come back into the frame.
    // False when no object could be made; the frame is left as it was.
    virtual bool LaunchNewOleObject(const OdDbObjectId& /*oleFrame*/) { return false; }
    virtual bool CopyAsOleObject(QMimeData* mimeData, OdSmartPtr<CZrDatabase> database, int32_t width,
                                 int32_t height) = 0;
    virtual CZrGeomUtils* GetGeomUtils() = 0;
    virtual int GetModelerGeometryCreatorKind() = 0;
    virtual CZrString GetVersionString() = 0;
    virtual bool GetFileVersion(int* major, int* minor, int* build) = 0;
    virtual CZrString GetOpenFilterExtension() = 0;
    virtual void EnableMainWindow(bool disable, bool includeCommandWindow, int unused) = 0;
    virtual void SetAuxFlag(bool flag) = 0;
    virtual bool GetAuxFlag() = 0;
    virtual void ShowPropertiesWindow(bool show) = 0;
    virtual int CallExtendedApiEntry() = 0;
    virtual CZrMFCUIImpl* GetMFCUIModule() = 0;
    virtual CViVOROModule* GetLISPModule() = 0;
    virtual CZrApplicationsImpl* GetApplicationsImpl() = 0;
    virtual void LoadStartupModules() = 0;
    virtual void UnloadStartupModules() = 0;
    virtual void InitializeUserInterface() = 0;
    virtual int UninitializeUserInterface() = 0;
    virtual void LoadStartupApplications() = 0;
    virtual void UnloadApplications() = 0;
};
