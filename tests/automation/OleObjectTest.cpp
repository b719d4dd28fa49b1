// The embedded drawing's contract with its container where no drawing is
// needed: the formats it offers, its verbs, its connections per cookie, its
// user types, and the class object's identity and list.
#include "automation/ole/CZrOleObject.h"
#include "automation/ole/CZrOleServer.h"

#include "platform/resources/CZrResources.h"

#include <gtest/gtest.h>

namespace {

// Drives an embedded object and its class object as a container would, through their COM
// interfaces and with no drawing loaded. Two doubles listen: this client site logs the save, show
// and layout calls in the order they arrive, and a sink counts change and close notices. Both live
// on the stack and answer fixed reference counts, so releases can't delete them. NewObject gives a
// test its own object, whose data interface is queried from it, while the server test creates
// objects through the class factory and follows the list kept of them.
class RecordingSite final : public IOleClientSite
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        // Answers for the two interfaces it really has. No reference is counted, as the site's
        // lifetime is that of the test's variable.
        if (iid != IID_IUnknown && iid != IID_IOleClientSite)
            return E_NOINTERFACE;
        *object = static_cast<IOleClientSite*>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT SaveObject() override
    {
        calls << "save";
        return S_OK;
    }
    HRESULT GetMoniker(uint32_t, uint32_t, IMoniker** moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool show) override
    {
        // Logs which way the window changed, so one list shows both the state and its place among
        // the other calls.
        calls << (show ? "shown" : "hidden");
        return S_OK;
    }
    HRESULT RequestNewObjectLayout() override
    {
        calls << "layout";
        return S_OK;
    }
    QStringList calls;
};

// Counts the two kinds of notice that the connection test compares and ignores the rest. A sink
// must outlive each object it is connected to, because its own count keeps nothing alive.
class CountingSink final : public IAdviseSink
{
public:
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    void OnDataChange(const FORMATETC*, STGMEDIUM*) override { ++dataChanges; }
    void OnViewChange(uint32_t, int32_t) override {}
    void OnRename(IMoniker*) override {}
    void OnSave() override {}
    void OnClose() override { ++closes; }
    int dataChanges = 0, closes = 0;
};

CComPtr<IOleObject> NewObject()
{
    CComObject<CZrOleObject>* made = nullptr;
    CComObject<CZrOleObject>::CreateInstance(&made);
    // The new object starts with a count of zero, and this pointer takes the first reference, so
    // the object goes when the caller's last pointer does.
    return CComPtr<IOleObject>(made);
}

FORMATETC RequestFor(CLIPFORMAT format, uint32_t medium, uint32_t aspect = DVASPECT_CONTENT)
{
    FORMATETC etc;
    etc.cfFormat = format;
    etc.tymed = medium;
    etc.dwAspect = aspect;
    return etc;
}

TEST(EmbeddedDrawing, OffersOnlyTheTwoMetafilePairsAndNeedsADrawingForThem)
{
    CComPtr<IOleObject> object = NewObject();
    CComPtr<IDataObject> data;
    ASSERT_EQ(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
    struct Case
    {
        CLIPFORMAT format;
        uint32_t medium;
        HRESULT query;
        HRESULT get;
    };
    // Query and fetch are listed apart because they differ: an offered pair passes the query but
    // fails with E_FAIL when fetched, there being no drawing to render. The third row has an
    // offered format on another medium, which shows that the pair counts and not the format alone.
    const Case cases[] = {
        {CF_ENHMETAFILE, TYMED_ENHMF, S_OK, E_FAIL},
        {CF_METAFILEPICT, TYMED_MFPICT, S_OK, E_FAIL},
        {CF_METAFILEPICT, TYMED_HGLOBAL, DV_E_FORMATETC, DV_E_FORMATETC},
        {CF_BITMAP, TYMED_GDI, DV_E_FORMATETC, DV_E_FORMATETC},
    };
    for (const Case& c : cases) {
        const FORMATETC format = RequestFor(c.format, c.medium);
        EXPECT_EQ(data->QueryGetData(&format), c.query) << c.format;
        STGMEDIUM medium;
        EXPECT_EQ(data->GetData(&format, &medium), c.get) << c.format;
        // After each failed fetch the medium is marked empty, so the caller has nothing to
        // release.
        EXPECT_EQ(medium.tymed, TYMED_NULL);
    }
    // It answers the view and storage faces, and not the plain view or persist ones.
    void* face = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IViewObject, &face), E_NOINTERFACE);
    EXPECT_EQ(object->QueryInterface(IID_IPersist, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
}

TEST(EmbeddedDrawing, VerbsOutsideTheStandardFourOpenNothingAndHideAsksTheSiteToSave)
{
    CComPtr<IOleObject> object = NewObject();
    RecordingSite site;
    // The standard four run from 0 down to -3, so 1 and -4 are the nearest values outside them on
    // either side.
    EXPECT_EQ(object->DoVerb(1, nullptr, &site, -1, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->DoVerb(-4, nullptr, &site, -1, 0, nullptr), E_NOTIMPL);
    EXPECT_TRUE(site.calls.isEmpty());
    EXPECT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, -1, 0, nullptr), S_OK);
    // The lists are compared in order, so the save has to reach the site before the notice that
    // the window is hidden.
    EXPECT_EQ(site.calls, (QStringList{"save", "hidden"}));
    SIZEL size;
    // Without a drawing there is no size to report, and the verbs before this have not created
    // one.
    EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &size), OLE_E_BLANK);
}

TEST(EmbeddedDrawing, EndingOneConnectionLeavesTheOthers)
{
    // The sinks outlive the object, which holds them until it goes.
    CountingSink first, second;
    CComPtr<IOleObject> object = NewObject();
    uint32_t one = 0, two = 0;
    ASSERT_EQ(object->Advise(&first, &one), S_OK);
    ASSERT_EQ(object->Advise(&second, &two), S_OK);
    EXPECT_NE(one, two);
    EXPECT_EQ(object->Unadvise(one), S_OK);
    // A cookie is good for one ending; the second attempt finds no connection.
    EXPECT_EQ(object->Unadvise(one), OLE_E_NOCONNECTION);
    // Closing notifies the connections still in place: the first sink was disconnected and stays
    // at 0, the second goes to 1.
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(first.closes, 0);
    EXPECT_EQ(second.closes, 1);

    CComPtr<IDataObject> data;
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    const FORMATETC icon = RequestFor(CF_METAFILEPICT, TYMED_MFPICT, DVASPECT_ICON);
    // A zero format with all bits set in medium and aspect stands for whatever the object offers,
    // so it is accepted where the bitmap request is refused.
    FORMATETC wildcard = RequestFor(0, uint32_t(-1), uint32_t(-1));
    const FORMATETC bitmap = RequestFor(CF_BITMAP, TYMED_GDI);
    // The bitmap cookie starts at 7 so that the check for 0 proves the refused call cleared it.
    uint32_t iconCookie = 0, anyCookie = 0, bitmapCookie = 7;
    EXPECT_EQ(data->DAdvise(&icon, 0, &first, &iconCookie), S_OK);
    EXPECT_EQ(data->DAdvise(&wildcard, ADVF_NODATA, &second, &anyCookie), S_OK);
    EXPECT_EQ(data->DAdvise(&bitmap, 0, &first, &bitmapCookie), DV_E_FORMATETC);
    EXPECT_EQ(bitmapCookie, 0u);
    EXPECT_EQ(data->DUnadvise(iconCookie), S_OK);
    // The icon connection has ended by now, so this update reaches the second sink alone. That one
    // asked for notices without data, so nothing has to be rendered for it.
    EXPECT_EQ(object->Update(), S_OK);
    EXPECT_EQ(first.dataChanges, 0);
    EXPECT_EQ(second.dataChanges, 1);
}

TEST(EmbeddedDrawing, UserTypesNameTheProgramAndAnUnknownFormIsRefused)
{
    CComPtr<IOleObject> object = NewObject();
    const QString program = CZrResources().getProgramName();
    // Forms 1 and 2 are the full and short names, which read alike here; form 3 is the bare
    // program name.
    for (const auto& [form, expected] :
         {std::pair{1u, program + " Document"}, std::pair{2u, program + " Document"}, std::pair{3u, program}}) {
        char16_t* text = nullptr;
        ASSERT_EQ(object->GetUserType(form, &text), S_OK);
        EXPECT_EQ(QString::fromUtf16(text), expected);
        // The text comes from the COM task allocator and belongs to the caller, who has to free it
        // there.
        CoTaskMemFree(text);
    }
    // Starts as a pointer that isn't null, so the check after the refusal shows that the call
    // cleared it.
    char16_t* text = reinterpret_cast<char16_t*>(1);
    EXPECT_EQ(object->GetUserType(9, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(object->GetUserType(1, nullptr), E_POINTER);
}

TEST(EmbeddedDrawingServer, IsItsOwnClassFactoryAndListsOnlyObjectsItCouldHandOut)
{
    auto* server = new CZrOleServer;
    server->AddRef();
    void* face = nullptr;
    EXPECT_EQ(server->QueryInterface(IID_IClassFactory, &face), S_OK);
    EXPECT_EQ(face, static_cast<IClassFactory*>(server));
    // The count goes to 1 with AddRef, to 2 with the successful query and back to 1 here, so a
    // query adds exactly one reference.
    EXPECT_EQ(server->Release(), 1u);
    EXPECT_EQ(server->QueryInterface(IID_IDispatch, &face), E_NOINTERFACE);
    // The variable still held the factory pointer from the first query, so null here was written
    // by the refused one.
    EXPECT_EQ(face, nullptr);

    // Any non-null outer object will do to ask for aggregation, so the server serves as its own.
    // This pointer adds a second reference, returned by the Reset near the end.
    CComPtr<IUnknown> outer(server);
    EXPECT_EQ(server->CreateInstance(outer, IID_IOleObject, &face), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(server->CreateInstance(nullptr, IID_IDispatch, &face), E_NOINTERFACE);
    // Neither refused creation may leave an entry behind in the list.
    EXPECT_FALSE(server->HasObjects());

    CComPtr<IOleObject> first, second;
    ASSERT_EQ(server->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(server->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&second)), S_OK);
    ASSERT_EQ(server->Objects().size(), 2u);
    // The list keeps the order of creation. The cast brings both sides to the same interface,
    // since one object can have different addresses for its different bases.
    EXPECT_EQ(static_cast<IOleObject*>(server->Objects()[0]), first.p);
    server->RemoveObject(server->Objects()[0]);
    EXPECT_EQ(server->Objects().size(), 1u);
    // With the first entry gone the second moves to the front.
    EXPECT_EQ(static_cast<IOleObject*>(server->Objects()[0]), second.p);
    server->ReleaseAll();
    // The list is empty although the test's own pointers to the objects are still set.
    EXPECT_FALSE(server->HasObjects());
    outer.Reset();
    server->Release();
}

} // namespace
