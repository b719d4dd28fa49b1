#pragma once

#include "platform/com/ComObjects.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class CZrOleMime;
class CZrOleObject;
class QMimeData;

// The class object of the embedded drawing: registered with COM at start-up
// and revoked at exit, it makes the embedded-drawing objects, keeps those
// alive that are open, closes an object with the document that shows its
// drawing, owns the clipboard converter and copies a drawing to the
// clipboard as an embedded object with its pictures.
class CZrOleServer final : public IClassFactory, public CZrDocumentManagerReactor
{
public:
    CZrOleServer();
    ~CZrOleServer() override;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    void addRef() override {}
    void release() override {}
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool) override { return S_OK; }

    void Initialize();
    void ReleaseAll();
    void RemoveObject(CZrOleObject* object);
    CZrOleObject* FindObject(CZrDatabase* database) const;
    bool HasObjects() const { return !m_objects.empty(); }
    const std::vector<CZrOleObject*>& Objects() const { return m_objects; }
    CZrOleMime* Converter() const { return m_converter.get(); }
    // Puts `database` on `mime` as an embedded drawing: "Embed Source",
    // "Object Descriptor", "Windows Metafile" and "Enhanced Metafile", in
    // that order; the pictures at `width` by `height` pixels when the drawing
    // is in no window. False when the enhanced picture cannot be copied or
    // the object cannot be made.
    bool FillClipboardData(QMimeData* mime, OdSmartPtr<CZrDatabase> database, int width, int height);

    void DocumentToBeDestroyed(CZrDocument* document) override;

private:
    std::unique_ptr<CZrOleMime> m_converter;
    std::mutex m_countLock;
    uint32_t m_refs = 0;
    std::vector<CZrOleObject*> m_objects;
};

// Registers the class object once at start-up; the registered server, or
// null when registration failed (nothing is reported then).
CZrOleServer* RegisterZrOleServer();
// Flushes the clipboard, closes every object unasked and revokes the class.
void RevokeZrOleServer();
// The registered server, null before registration and after revocation.
CZrOleServer* GetRegisteredOleServer();
