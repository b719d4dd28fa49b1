#pragma once

#include "platform/com/OleAdvise.h"
#include "platform/com/OlePresentation.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrEditorReactor.h"

#include <QString>

class CZrDocument;

// The class of an embedded drawing, the class every storage of one carries.
extern const CLSID CLSID_ZrEmbeddedDrawing;
// Its program id, as containers name it.
QString EmbeddedDrawingProgId();

// One drawing embedded in a container. The drawing lives in one of the
// program's databases and is opened in an ordinary document window by the
// container's verbs; the container's storage holds it as "Content" (the
// drawing's DXF bytes) and "Extent" (the picture's size in pixels). As an
// editor reactor it passes the user's saves in that window on to the
// container.
class CZrOleObject : public CZrEditorReactor,
                     public CComObjectRootEx,
                     public IViewObject2,
                     public IOleObject,
                     public IDataObject,
                     public IPersistStorage
{
public:
    CZrOleObject();
    ~CZrOleObject() override;

    HRESULT InternalQueryInterface(const IID& iid, void** object);
    void FinalRelease();

    // ---- own operations
    void AttachEditorReactor();
    void DetachEditorReactor();
    void SetDatabase(CZrDatabase* database);
    CZrDatabase* GetDatabase() const { return m_database.get(); }
    // The drawing file that stands for the embedded drawing in its window;
    // a user's save writes here.
    QString GetTempFileName() const { return m_tempPath; }
    void SetPictureSize(int32_t width, int32_t height);
    CZrDocument* FindDocument() const;
    QString GetDisplayName() const;
    void UpdateTitle();
    void OpenDocument(bool isNew);

    // ---- IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT SetHostNames(const char16_t* application, const char16_t* object) override;
    HRESULT Close(uint32_t saveOption) override;
    HRESULT SetMoniker(uint32_t which, IMoniker* moniker) override;
    HRESULT GetMoniker(uint32_t, uint32_t, IMoniker**) override { return E_NOTIMPL; }
    HRESULT InitFromData(IDataObject*, bool, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(uint32_t, IDataObject**) override { return E_NOTIMPL; }
    HRESULT DoVerb(int32_t verb, MSG* message, IOleClientSite* activeSite, int32_t index, quintptr parent,
                   const RECT* rect) override;
    HRESULT EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT Update() override;
    HRESULT IsUpToDate() override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetUserType(uint32_t form, char16_t** type) override;
    HRESULT SetExtent(uint32_t, SIZEL*) override { return S_OK; }
    HRESULT GetExtent(uint32_t aspect, SIZEL* size) override;
    HRESULT Advise(IAdviseSink* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) override;
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IDataObject
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(const FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return DATA_S_SAMEFORMATETC; }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return DV_E_FORMATETC; }
    HRESULT EnumFormatEtc(uint32_t, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(const FORMATETC* format, uint32_t flags, IAdviseSink* sink, uint32_t* cookie) override;
    HRESULT DUnadvise(uint32_t cookie) override;
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    // ---- IViewObject2: the picture goes through GetData only.
    HRESULT Draw(uint32_t, int32_t, void*, DVTARGETDEVICE*, void*, void*, const RECT*, const RECT*, void*,
                 quintptr) override
    {
        return S_OK;
    }
    HRESULT GetColorSet(uint32_t, int32_t, void*, DVTARGETDEVICE*, void*, LOGPALETTE**) override { return E_NOTIMPL; }
    HRESULT Freeze(uint32_t, int32_t, void*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Unfreeze(uint32_t) override { return E_NOTIMPL; }
    HRESULT SetAdvise(uint32_t, uint32_t, IAdviseSink*) override { return E_NOTIMPL; }
    HRESULT GetAdvise(uint32_t*, uint32_t*, IAdviseSink**) override { return E_NOTIMPL; }
    HRESULT GetExtent(uint32_t, int32_t, DVTARGETDEVICE*, SIZEL*) override { return E_NOTIMPL; }

    // ---- IPersistStorage
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT InitNew(IStorage* storage) override;
    HRESULT Load(IStorage* storage) override;
    HRESULT Save(IStorage* storage, bool sameAsLoad) override;
    HRESULT SaveCompleted(IStorage* storage) override;
    HRESULT HandsOffStorage() override;

    // ---- reactor notifications
    void saveComplete(OdDbDatabase* database, const OdString& fileName) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

private:
    QString MakeTempFileName();
    void DeleteTempFile();
    bool LoadDrawing(bool isNew);
    QString NewDrawingTemplate() const;
    void ResetFileData(CZrDatabase* database) const;
    QSize PictureSize() const;
    QByteArray DrawingBytes();

    bool m_reactorAttached = false;
    QString m_containerApplication;
    QString m_containerObject;
    QString m_tempPath;
    QString m_baseName;
    OdSmartPtr<CZrDatabase> m_database;
    bool m_savingForUser = false;
    bool m_ownSave = false;
    bool m_userSavePending = false;
    bool m_dirty = false;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
    CComPtr<IOleClientSite> m_site;
    CComPtr<IOleAdviseHolder> m_adviseHolder;
    CComPtr<IDataAdviseHolder> m_dataAdviseHolder;
    CComPtr<IStorage> m_storage;
};
