// Dispatch from the compiled-in type library: ids by position and by name,
// arguments in declaration order, omitted optional arguments and puts.
#include "platform/com/DispatchImpl.h"
#include "tests/platform/com/ComTestObjects.h"

#include <gtest/gtest.h>

namespace {

// The name must be one the type library has. A reference is returned so that tests can compare
// against, and build objects on, the library's own table.
const DispatchInterface& Interface(const char* name)
{
    const DispatchInterface* found = TypeLibrary::FindByName(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(Dispatch, IdsFollowTheTypeLibraryOrder)
{
    // Ids are a base plus an offset, and this interface has two runs of them: HWND is 0x60020000 +
    // 0x2E, while ListDrx starts again at 0x60030000. Moving a member in the table would change
    // the ids that clients have bound to.
    const DispatchInterface& application = Interface("IAcadApplication");
    struct Case
    {
        const char* name;
        DISPID id;
    } cases[] = {
        {"Visible", 0x60020000},  {"Name", 0x60020002}, {"Caption", 0x60020003}, {"ActiveDocument", 0x60020005},
        {"FullName", 0x60020007}, {"HWND", 0x6002002E}, {"ListDrx", 0x60030000}, {"SetShadeMode", 0x60030001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(application.IdOfName(QString::fromLatin1(c.name)), c.id) << c.name;
    // The id alone is not enough to pick a member, so the lookup also takes the kind of call.
    const DispatchMember* visiblePut = application.Find(0x60020000, DISPATCH_PROPERTYPUT);
    ASSERT_NE(visiblePut, nullptr) << "a put shares its get's id";
    EXPECT_EQ(application.IdOfName(QStringLiteral("name")), 0x60020002) << "names compare without regard to case";

    const DispatchInterface& documents = Interface("IAcadDocuments");
    // Two members keep the ids that Automation reserves, 0 for the default member and -4 for the
    // enumerator. They do not take part in the numbering by position.
    EXPECT_EQ(documents.IdOfName(QStringLiteral("Item")), 0);
    EXPECT_EQ(documents.IdOfName(QStringLiteral("_NewEnum")), -4);
    EXPECT_EQ(documents.IdOfName(QStringLiteral("Close")), 0x60020006);
    EXPECT_EQ(Interface("IAcadDocument").IdOfName(QStringLiteral("ModelSpace")), 0x60020000);
    EXPECT_EQ(Interface("IAcadDocument").IdOfName(QStringLiteral("Plot")), 0x60030000);
    // Event interfaces carry small ids of their own, outside the two numbered runs.
    EXPECT_EQ(Interface("_DAcadApplicationEvents").IdOfName(QStringLiteral("BeginCommand")), 0x11);
    EXPECT_EQ(Interface("_DAcadDocumentEvents").IdOfName(QStringLiteral("EndSave")), 2);
}

TEST(Dispatch, ArgumentsArriveInDeclarationOrderWithOmittedOnesMarked)
{
    const DispatchInterface& documents = Interface("IAcadDocuments");
    // Automation passes arguments last first, so element 0 holds the second parameter. The third,
    // optional parameter is not passed at all.
    CComVariant reversed[2] = {CComVariant(true), CComVariant(u"plan.dxf")}; // ReadOnly, Name
    DISPPARAMS params;
    params.rgvarg = reversed;
    params.cArgs = 2;
    std::vector<VARTYPE> seen;
    // DispatchInvoke finds the member, puts the arguments into declaration order and fills the gap
    // before it calls the function given. From {true, "plan.dxf"} the function sees "plan.dxf",
    // then true, then an error variant standing for the omitted one.
    const HRESULT hr = DispatchInvoke(&documents, 0x60020005, DISPATCH_METHOD, &params, nullptr, nullptr,
                                      [&](const DispatchMember& member, DispatchCall& call) {
                                          EXPECT_EQ(member.name, QStringLiteral("Open"));
                                          for (VARIANT* a : call.args)
                                              seen.push_back(a->vt);
                                          QString name;
                                          // Index 0 is the first declared parameter, although it
                                          // was the last element of the array passed in.
                                          call.Text(0, &name);
                                          EXPECT_EQ(name, QStringLiteral("plan.dxf"));
                                          // The marker is a VT_ERROR variant with this code, the
                                          // usual Automation sign for an argument left out, so a
                                          // member can tell it from a real value.
                                          EXPECT_EQ(call.Arg(2).scode, DISP_E_PARAMNOTFOUND);
                                          return S_OK;
                                      });
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(seen, (std::vector<VARTYPE>{VT_BSTR, VT_BOOL, VT_ERROR}));

    // With no arguments even the first, required parameter is absent, which is an error and not
    // something to mark as omitted.
    params.cArgs = 0;
    // Returns a code that none of the refusals below expects, so a call that wrongly reached the
    // member would show up as a failed comparison.
    auto never = [](const DispatchMember&, DispatchCall&) { return E_UNEXPECTED; };
    EXPECT_EQ(DispatchInvoke(&documents, 0x60020005, DISPATCH_METHOD, &params, nullptr, nullptr, never),
              DISP_E_PARAMNOTOPTIONAL);
    // One more than the three parameters seen above.
    CComVariant many[4];
    params.rgvarg = many;
    params.cArgs = 4;
    EXPECT_EQ(DispatchInvoke(&documents, 0x60020005, DISPATCH_METHOD, &params, nullptr, nullptr, never),
              DISP_E_BADPARAMCOUNT);
    // The id is in no run of the table, so the refusal is expected although there is no argument
    // structure to look at.
    EXPECT_EQ(DispatchInvoke(&documents, 0x1234, DISPATCH_METHOD, nullptr, nullptr, nullptr, never),
              DISP_E_MEMBERNOTFOUND);
}

TEST(Dispatch, APutFindsItsOwnMemberAndNamesResolveOnlyMembers)
{
    const DispatchInterface& application = Interface("IAcadApplication");
    CComVariant value(int32_t(-1));
    // By Automation's convention the new value of a property put is a named argument with this
    // reserved id, so one argument and one named argument are passed.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = &value;
    params.cArgs = 1;
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
    uint16_t kind = 0;
    // The result is not checked here. `kind` stays 0 unless the function runs, so the comparison
    // below proves both that a member was found and that it was the put and not the get with the
    // same id.
    DispatchInvoke(&application, 0x60020000, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                   [&](const DispatchMember& member, DispatchCall&) {
                       kind = member.kind;
                       return S_OK;
                   });
    EXPECT_EQ(kind, DISPATCH_PROPERTYPUT);

    const char16_t* names[] = {u"ZoomExtents"};
    // Holds a real id after the first lookup, so the failed one must overwrite it with
    // DISPID_UNKNOWN and not just return an error.
    DISPID id = 0;
    EXPECT_EQ(DispatchGetIDsOfNames(&application, names, 1, &id), S_OK);
    EXPECT_EQ(id, application.IdOfName(QStringLiteral("ZoomExtents")));
    const char16_t* unknown[] = {u"Frobnicate"};
    EXPECT_EQ(DispatchGetIDsOfNames(&application, unknown, 1, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(Dispatch, TextsReachTheResultAndTheCallersByReferenceArguments)
{
    // The test owns this string. SetOutText puts a new one in its place through the pointer, and
    // the SysFreeString at the end frees whichever string `text` then holds.
    BSTR text = SysAllocString(u"old");
    VARIANT inner;
    // Has to be a valid empty variant before it is written to through the reference, and is
    // cleared by the test afterwards.
    VariantInit(&inner);
    VARIANT byText;
    byText.vt = VT_BSTR | VT_BYREF;
    byText.pbstrVal = &text;
    VARIANT byVariant;
    byVariant.vt = VT_VARIANT | VT_BYREF;
    byVariant.pvarVal = &inner;
    CComVariant plain(int32_t(7));
    CComVariant result;
    // Filled by hand, without DispatchInvoke, to test the text helpers alone. `args` holds plain
    // pointers, so the variants must outlive the call object.
    DispatchCall call;
    call.args = {&byText, &byVariant, &plain};
    call.result = &result;

    // The four calls cover a string by reference, a variant by reference, a plain value and an
    // index past the end, since three arguments have indices 0 to 2. The last two must be ignored
    // without harm to the others.
    call.SetOutText(0, QStringLiteral("small.png"));
    call.SetOutText(1, QStringLiteral("large.png"));
    call.SetOutText(2, QStringLiteral("not by reference"));
    call.SetOutText(3, QStringLiteral("no such argument"));
    EXPECT_EQ(QStringFromBSTR(text), QStringLiteral("small.png"));
    ASSERT_EQ(inner.vt, VT_BSTR);
    EXPECT_EQ(QStringFromBSTR(inner.bstrVal), QStringLiteral("large.png"));
    EXPECT_EQ(plain.vt, VT_I4) << "a value the caller passed is left as it is";

    // Two texts give an array with bounds 0 and 1, so a null QString still takes up an element and
    // does not shorten the list.
    ASSERT_EQ(call.ReturnTexts({QStringLiteral("first"), QString()}), S_OK);
    ASSERT_EQ(result.vt, VT_ARRAY | VT_BSTR);
    int32_t lower = -1, upper = -1;
    SafeArrayGetLBound(result.parray, 1, &lower);
    SafeArrayGetUBound(result.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    BSTR element = nullptr;
    const int32_t first = 0;
    ASSERT_EQ(SafeArrayGetElement(result.parray, &first, &element), S_OK);
    EXPECT_EQ(QStringFromBSTR(element), QStringLiteral("first"));
    // The element read out is a copy and is freed here; the array itself stays with `result`,
    // which clears it when it goes out of scope.
    SysFreeString(element);
    SysFreeString(text);
    VariantClear(&inner);
}

// One class over a table that each object names, as the option pages are: every
// entry answers from the object's own table, after the state its class reports.
class TablePerObject final : public TableDispatchImpl<TablePerObject>
{
public:
    // The table is kept by reference and must outlive the object. A failing state makes an object
    // that answers every call with that code.
    TablePerObject(const DispatchInterface& table, HRESULT state) : m_table(table), m_state(state) {}
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; } // lives on the test's stack
    // Names of the members that were really run, in order; an empty list shows that a call was
    // turned away before CallMember.
    QStringList called;

private:
    // The base calls the three private functions below on the derived class, so it needs access to
    // them.
    friend class TableDispatchImpl<TablePerObject>;
    // Comes before the table: while this is a failure, name lookup, calls and type information all
    // return it unchanged.
    HRESULT DispatchState() const { return m_state; }
    const DispatchInterface* DispatchTable() const { return &m_table; }
    // Returns the member's own name as the result, so a test can see which member ran from the
    // caller's side as well as from `called`.
    HRESULT CallMember(const DispatchMember& member, DispatchCall& call)
    {
        called.push_back(member.name);
        call.ReturnText(member.name);
        return S_OK;
    }

    const DispatchInterface& m_table;
    HRESULT m_state;
};

TEST(Dispatch, ATableChosenPerObjectAnswersNamesCallsAndTypeInformation)
{
    const DispatchInterface& documents = Interface("IAcadDocuments");
    TablePerObject collection(documents, S_OK);
    // Same class but another table; a table kept per class and not per object would make these two
    // answer alike.
    TablePerObject application(Interface("IAcadApplication"), S_OK);

    const char16_t* count[] = {u"Count"};
    DISPID id = 0;
    ASSERT_EQ(collection.GetIDsOfNames(IID_NULL, count, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, documents.IdOfName(QStringLiteral("Count")));
    DISPID elsewhere = 0;
    EXPECT_EQ(application.GetIDsOfNames(IID_NULL, count, 1, LOCALE_USER_DEFAULT, &elsewhere), DISP_E_UNKNOWNNAME)
        << "the other object's table has no such member";

    CComVariant result;
    // A property get without parameters may be invoked with no argument structure. The name
    // travels from GetIDsOfNames to an id, and through Invoke back to the same member.
    ASSERT_EQ(
        collection.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(collection.called, QStringList{QStringLiteral("Count")});
    EXPECT_EQ(QStringFromBSTR(result.bstrVal), QStringLiteral("Count"));
    EXPECT_TRUE(application.called.isEmpty());

    uint32_t infos = 0;
    ASSERT_EQ(collection.GetTypeInfoCount(&infos), S_OK);
    EXPECT_EQ(infos, 1u);
    CComPtr<ITypeInfo> info;
    // There is one description, so 0 is its only index and 1 is already out of range.
    EXPECT_EQ(collection.GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    ASSERT_EQ(collection.GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(attributes->guid == documents.iid);
    // The attributes belong to the type information and go back to the same object that gave them
    // out.
    info->ReleaseTypeAttr(attributes);

    // Uses the table that worked above, and `id` is still a valid id in it, so only the state can
    // be the cause of the refusals.
    TablePerObject unloaded(documents, TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(unloaded.GetIDsOfNames(IID_NULL, count, 1, LOCALE_USER_DEFAULT, &id), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(
        unloaded.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
        TYPE_E_LIBNOTREGISTERED);
    CComPtr<ITypeInfo> none;
    EXPECT_EQ(unloaded.GetTypeInfo(0, 0, &none), TYPE_E_LIBNOTREGISTERED);
    EXPECT_TRUE(unloaded.called.isEmpty()) << "no member runs while the state is a failure";
}

} // namespace

namespace {

// Type information answers from the same table the dispatch uses.
TEST(TableTypeInfo, DescribesTheInterfaceAndInvokesThroughTheInstance)
{
    const DispatchInterface& documents = Interface("IAcadDocuments");
    CComPtr<ITypeInfo> info;
    // Made straight from the table, with no object behind it; the instance is named only when a
    // call is made through it.
    ASSERT_EQ(CreateTableTypeInfo(&documents, &info), S_OK);
    CComPtr<ITypeInfo> none;
    EXPECT_EQ(CreateTableTypeInfo(nullptr, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(CreateTableTypeInfo(&documents, nullptr), E_POINTER);

    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(attributes->guid == documents.iid);
    // One function for each table entry, so a property with both a get and a put counts twice.
    EXPECT_EQ(attributes->cFuncs, documents.members.size());
    EXPECT_EQ(attributes->wMajorVerNum, 3);
    EXPECT_EQ(attributes->wMinorVerNum, 5);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    info->ReleaseTypeAttr(attributes);

    FUNCDESC* description = nullptr;
    // Takes a position in the table, not an id. Position 1 is the enumerator member, the one with
    // the reserved id -4.
    ASSERT_EQ(info->GetFuncDesc(1, &description), S_OK);
    EXPECT_EQ(description->memid, -4);
    EXPECT_EQ(description->invkind, INVOKE_PROPERTYGET);
    info->ReleaseFuncDesc(description);
    // The count is one past the last position. `description` still holds the address released
    // above, so the refusal has to set it to null.
    EXPECT_EQ(info->GetFuncDesc(uint32_t(documents.members.size()), &description), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(description, nullptr);

    // There is room for two names, but Close has no parameters to name, so `count` says 1 and only
    // the first string is there to free.
    BSTR names[2] = {};
    uint32_t count = 0;
    ASSERT_EQ(info->GetNames(0x60020006, names, 2, &count), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(QStringFromBSTR(names[0]), QStringLiteral("Close"));
    SysFreeString(names[0]);
    EXPECT_EQ(info->GetNames(0x7000, names, 2, &count), TYPE_E_ELEMENTNOTFOUND);

    // Lower case on purpose: name lookup through type information ignores case just as the
    // dispatch does.
    const char16_t* name = u"count";
    MEMBERID id = 0;
    ASSERT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK);
    EXPECT_EQ(id, 0x60020002);
    BSTR title = nullptr;
    // MEMBERID_NIL asks about the interface itself and not one of its members. The texts that are
    // not wanted are passed as null.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &title, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(QStringFromBSTR(title), QStringLiteral("IAcadDocuments"));
    SysFreeString(title);

    // Stands in for the object being called. It answers no member itself but notes the id and
    // flags it was given, which shows that the call was handed on unchanged.
    RecordingSink instance(IID_IDispatch);
    VARIANT result;
    VariantInit(&result);
    // The instance parameter is an untyped pointer, so the cast makes sure that it is the
    // IDispatch address that is passed.
    ASSERT_EQ(info->Invoke(static_cast<IDispatch*>(&instance), 0x60020002, DISPATCH_PROPERTYGET, nullptr, &result,
                           nullptr, nullptr),
              S_OK);
    EXPECT_EQ(instance.heard, std::vector<DISPID>{0x60020002});
    EXPECT_EQ(instance.lastFlags, DISPATCH_PROPERTYGET);
    EXPECT_EQ(info->Invoke(nullptr, 0x60020002, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
              E_INVALIDARG);
    // Starts as a real address, so the check below shows that the refusal clears it.
    void* address = &result;
    EXPECT_EQ(info->AddressOfMember(0, INVOKE_FUNC, &address), E_NOTIMPL);
    EXPECT_EQ(address, nullptr);
}

} // namespace
