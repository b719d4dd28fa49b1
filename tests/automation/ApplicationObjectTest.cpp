// Application objects as the class object makes them: plain and aggregated,
// each holding a module lock while it lives, with the application events as
// their one connection point. No program runs here, so nothing is attached to
// the editor.
#include "automation/module/ApplicationClassFactory.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadApplication.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Enumerators.h"
#include "platform/com/TypeLibrary.h"
#include "tests/platform/com/ComTestObjects.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(ApplicationObject, ThePlainObjectHoldsALockAndOffersTheApplicationEvents)
{
    // The lock count belongs to the whole module, so the test compares it with a starting value
    // and not with zero. It must return to this value while the factory is still alive, so the
    // factory may hold no lock of its own.
    const int32_t locksBefore = ComModule::Instance().GetLockCount();
    auto* factory = new ApplicationClassFactory();
    IDispatch* application = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&application)), S_OK);
    EXPECT_GT(ComModule::Instance().GetLockCount(), locksBefore);

    CComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(application->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    CComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID__DAcadDocumentEvents, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(DIID__DAcadApplicationEvents, &point), S_OK);
    // This sink is set up to be refused: CONNECT_E_CANNOTCONNECT is COM's answer to a sink that
    // lacks the interface the point calls.
    RecordingSink stranger(DIID__DAcadApplicationEvents, false);
    uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
    RecordingSink listener(DIID__DAcadApplicationEvents);
    ASSERT_EQ(point->Advise(&listener, &cookie), S_OK);
    // The first accepted sink gets cookie 1, so the refused attempt before it used none up.
    EXPECT_EQ(cookie, 1u);

    CComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* listed[2] = {};
    uint32_t fetched = 0;
    // Two are requested and one exists, so the enumerator must report S_FALSE together with a
    // count of 1.
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u) << "the one point of the application events";
    EXPECT_EQ(listed[0], point.p);
    // Next hands out raw pointers that already carry a reference, and the caller has to give it
    // back. Left out, it would keep the object and its module lock alive.
    listed[0]->Release();
    points.Reset();

    CComPtr<IRetrieveHostAppServices> retrieve;
    ASSERT_EQ(application->QueryInterface(IID_IRetrieveHostAppServices, reinterpret_cast<void**>(&retrieve)), S_OK);
    EXPECT_EQ(retrieve->GetHostAppServices(nullptr), E_INVALIDARG);
    // A made-up non-null value that is never dereferenced. Finding null afterwards proves that the
    // method wrote to the pointer and didn't just return success.
    CZrHostAppServices* services = reinterpret_cast<CZrHostAppServices*>(1);
    EXPECT_EQ(retrieve->GetHostAppServices(&services), S_OK);
    EXPECT_EQ(services, nullptr) << "no services object in this test";

    // COM compares objects by their IUnknown pointer, so each interface of one object must lead to
    // the same one.
    CComPtr<IUnknown> identity1, identity2, identity3;
    application->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity1));
    container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity2));
    retrieve->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity3));
    EXPECT_EQ(identity1.p, identity2.p) << "one identity whatever interface is asked";
    EXPECT_EQ(identity1.p, identity3.p);
    retrieve.Reset();
    identity3.Reset();

    // Every remaining reference has to go before the lock count is checked, since any one of them
    // would keep the object alive. The listener is never unadvised, so its count falls back to 1
    // only if the dying connection point releases it.
    point.Reset();
    container.Reset();
    identity1.Reset();
    identity2.Reset();
    application->Release();
    EXPECT_EQ(ComModule::Instance().GetLockCount(), locksBefore) << "the last release gives the lock back";
    EXPECT_EQ(listener.refs, 1u) << "the connected sink is released with its object";
    factory->Release();
}

TEST(ApplicationObject, AnAggregatedObjectAnswersForItsOuterObject)
{
    auto* factory = new ApplicationClassFactory();
    // Taken after the factory is created but before the object, so the difference shows only the
    // locks of the object and its children.
    const int32_t locksBefore = ComModule::Instance().GetLockCount();
    PlainOwner outer;
    IUnknown* inner = nullptr;
    IDispatch* wrong = nullptr;
    // An aggregated object may be created only through IUnknown, because the outer object needs
    // the inner one's own IUnknown to control its lifetime. Any other interface must be refused.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, reinterpret_cast<void**>(&wrong)), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    IDispatch* dispatch = nullptr;
    // Interfaces of an aggregated object pass their reference counting to the outer object. One
    // query therefore raises outer.refs by exactly one, and releasing that interface takes it
    // back.
    const uint32_t before = outer.refs;
    ASSERT_EQ(inner->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&dispatch)), S_OK);
    EXPECT_EQ(outer.refs, before + 1) << "references to the interfaces are the outer object's";
    dispatch->Release();
    EXPECT_EQ(outer.refs, before);
    EXPECT_GT(ComModule::Instance().GetLockCount(), locksBefore);
    // This is the inner object's own IUnknown, which doesn't count on the outer object; releasing
    // it destroys the inner object.
    inner->Release();
    EXPECT_EQ(ComModule::Instance().GetLockCount(), locksBefore) << "the object and its children give their locks back";
    factory->Release();
}

TEST(ApplicationObject, MembersNeedTheRegisteredTypeLibrary)
{
    QTemporaryDir folder;
    // Points the COM registry at a file in a new, empty folder, so no type library is registered
    // and the first name lookup has to fail whatever is installed on the machine.
    SetComRegistryFile(folder.filePath(QStringLiteral("registry.ini")));
    auto* factory = new ApplicationClassFactory();
    IDispatch* application = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&application)), S_OK);
    const char16_t* names[] = {u"Version"};
    DISPID id = 0;
    EXPECT_EQ(application->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), TYPE_E_LIBNOTREGISTERED);
    // The same application object is asked again after registration, so the earlier failure must
    // not have been remembered.
    RegisterTypeLib(true, QStringLiteral("/opt/orvel/bin/orvel"));
    ASSERT_EQ(application->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    VARIANT version;
    EXPECT_EQ(application->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &version, nullptr,
                                  nullptr),
              S_OK);
    EXPECT_EQ(QStringFromBSTR(version.bstrVal), QStringLiteral("17.0"));
    // The returned variant owns its string, so it is cleared once the text has been compared.
    VariantClear(&version);
    // Members this object does not provide answer at once.
    const char16_t* eval[] = {u"Eval"};
    application->GetIDsOfNames(IID_NULL, eval, 1, LOCALE_USER_DEFAULT, &id);
    CComVariant text(u"1+1");
    DISPPARAMS params;
    params.rgvarg = &text;
    params.cArgs = 1;
    EXPECT_EQ(
        application->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        E_NOTIMPL);
    application->Release();
    factory->Release();
}

} // namespace
