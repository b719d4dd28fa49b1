// Enumerators over snapshots: what a caller gets, how the end is told, and that
// references are neither lost nor leaked.
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Enumerators.h"
#include "platform/com/OleRegistration.h"
#include "tests/platform/com/ComTestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Given to the sinks that serve as plain counted objects here, and to the connection point further
// down.
const IID kEnumeratedEvents = GUID::Parse("{5C1D0E8A-2B7F-4A63-9E14-7D0B3C6A2F91}");

// Creation yields an IUnknown, so the wanted interface is asked for separately. `made` lets go on
// return, which leaves the caller with the only reference: resetting it ends the enumerator.
CComPtr<IEnumVARIANT> EnumeratorOver(const std::vector<IDispatch*>& objects)
{
    CComPtr<IUnknown> made;
    EXPECT_EQ(CreateDispatchEnumerator(objects, &made), S_OK);
    CComPtr<IEnumVARIANT> enumerator;
    EXPECT_EQ(made->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
    return enumerator;
}

TEST(SnapshotEnumerator, StepsThroughTheSnapshotAndTellsTheEnd)
{
    // Each sink starts at one reference, its own, so the counts below can be read directly: 2 with
    // the snapshot, 3 with an element handed out.
    RecordingSink a(kEnumeratedEvents), b(kEnumeratedEvents), c(kEnumeratedEvents);
    std::vector<IDispatch*> source{&a, &b, &c};
    CComPtr<IEnumVARIANT> enumerator = EnumeratorOver(source);
    source.pop_back(); // the source changing later does not reach the enumeration
    EXPECT_EQ(a.refs, 2u) << "the snapshot holds a reference of its own";

    VARIANT items[4];
    uint32_t fetched = 99;
    // This refusal must not move the position either, since the next call still expects the first
    // object.
    EXPECT_EQ(enumerator->Next(2, items, nullptr), E_POINTER) << "more than one needs a count";
    ASSERT_EQ(enumerator->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(items[0].vt, VT_DISPATCH);
    EXPECT_EQ(items[0].pdispVal, &a);
    EXPECT_EQ(a.refs, 3u) << "each element handed out carries the caller's reference";
    VariantClear(&items[0]);

    // Taken after one step, so the clone stands before `b`. It keeps a position of its own and is
    // not moved when the first enumerator runs to its end.
    CComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    // Two of the four asked for are left. S_FALSE still delivers them, so the caller must go by
    // `fetched` and clear exactly that many.
    ASSERT_EQ(enumerator->Next(4, items, &fetched), S_FALSE) << "fewer left than asked";
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].pdispVal, &b);
    EXPECT_EQ(items[1].pdispVal, &c);
    VariantClear(&items[0]);
    VariantClear(&items[1]);
    EXPECT_EQ(enumerator->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    ASSERT_EQ(clone->Next(1, items, &fetched), S_OK) << "a clone starts where its original stood";
    EXPECT_EQ(items[0].pdispVal, &b);
    VariantClear(&items[0]);
    // Only `c` is left after `b`, so skipping five runs to the end and reports that it fell short.
    EXPECT_EQ(clone->Skip(5), S_FALSE);
    EXPECT_EQ(clone->Next(1, items, &fetched), S_FALSE);
    // Goes back to the very start of the snapshot, not to where the clone was made; skipping two
    // from there leads to `c`.
    ASSERT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(2), S_OK);
    ASSERT_EQ(clone->Next(1, items, &fetched), S_OK);
    EXPECT_EQ(items[0].pdispVal, &c);
    VariantClear(&items[0]);

    // Both have to go before the counts are checked, because either one keeps the objects
    // referenced.
    enumerator.Reset();
    clone.Reset();
    EXPECT_EQ(a.refs, 1u);
    EXPECT_EQ(c.refs, 1u) << "the last enumerator gives the snapshot's references back";
}

TEST(SnapshotEnumerator, RefusesMissingOutPointersAndAnswersOnlyItsInterface)
{
    EXPECT_EQ(CreateDispatchEnumerator({}, nullptr), E_POINTER);
    CComPtr<IEnumVARIANT> empty = EnumeratorOver({});
    VARIANT item;
    // Starts at 1, so the 0 expected after asking an empty enumerator must have been written by
    // the call.
    uint32_t fetched = 1;
    EXPECT_EQ(empty->Next(1, &item, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(empty->Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(empty->Clone(nullptr), E_POINTER);
    CComPtr<IDispatch> notDispatch;
    EXPECT_EQ(empty->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&notDispatch)), E_NOINTERFACE);
}

TEST(SnapshotEnumerator, ConnectionsAreTheSinksAndCookiesOfTheMoment)
{
    PlainOwner owner;
    std::recursive_mutex lock;
    ConnectionPoint point{&owner, kEnumeratedEvents, lock};
    RecordingSink first(kEnumeratedEvents), second(kEnumeratedEvents), third(kEnumeratedEvents);
    uint32_t c1 = 0, c2 = 0, c3 = 0;
    point.Advise(&first, &c1);
    point.Advise(&second, &c2);
    point.Advise(&third, &c3);
    // Leaves before the enumeration is made, so this sink must be missing from it, unlike the
    // third, which leaves afterwards.
    point.Unadvise(c2);

    EXPECT_EQ(point.EnumConnections(nullptr), E_POINTER);
    CComPtr<IEnumConnections> connections;
    ASSERT_EQ(point.EnumConnections(&connections), S_OK);
    point.Unadvise(c3); // later than the enumeration: still listed, still alive
    CONNECTDATA data[3];
    uint32_t fetched = 0;
    // Room for three but two connections, hence S_FALSE with both filled in. The cookies stay 1
    // and 3: the gap does not renumber them.
    ASSERT_EQ(connections->Next(3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(&first));
    EXPECT_EQ(data[0].dwCookie, c1);
    EXPECT_EQ(data[1].pUnk, static_cast<IUnknown*>(&third));
    EXPECT_EQ(data[1].dwCookie, c3);
    // One of its own, one from the snapshot and one from the element handed out make 3. The
    // connection point gave its reference back at Unadvise.
    EXPECT_EQ(third.refs, 3u) << "the snapshot's reference and the caller's";
    // A CONNECTDATA does not release its pointer by itself, so the caller has to do so for each
    // entry fetched.
    data[0].pUnk->Release();
    data[1].pUnk->Release();
    connections.Reset();
    EXPECT_EQ(third.refs, 1u);
    point.Unadvise(c1);
}

TEST(SnapshotEnumerator, TheVerbsOfAClassAreTheRecordOfTheMoment)
{
    // The refusal below relies on no verbs being recorded for this class beforehand, so the id
    // must not be shared with a test that leaves some behind.
    const CLSID verbsClass = GUID::Parse("{0B7E4C2D-91A5-4F38-8D6E-3A1F5B9C7E02}");
    EXPECT_EQ(OleRegEnumVerbs(verbsClass, nullptr), E_POINTER);
    CComPtr<IEnumOLEVERB> verbs;
    EXPECT_EQ(OleRegEnumVerbs(verbsClass, &verbs), OLEOBJ_E_NOVERBS) << "a class never recorded";

    // The order given is the order listed, not sorted by number: 0, 1, -3. The last entry carries
    // a menu flag, to show that flags come through.
    OleRegSetVerbs(verbsClass, {{0, QStringLiteral("&Edit"), 0, OLEVERBATTRIB_ONCONTAINERMENU},
                                {1, QStringLiteral("&Open"), 0, OLEVERBATTRIB_ONCONTAINERMENU},
                                {-3, QStringLiteral("Hide"), MF_GRAYED, 0}});
    ASSERT_EQ(OleRegEnumVerbs(verbsClass, &verbs), S_OK);
    OleRegRemoveClass(verbsClass); // later than the enumeration: it still lists what was recorded

    OLEVERB got[4];
    uint32_t fetched = 99;
    // As with the objects above, the count may be left out when a single entry is asked for.
    ASSERT_EQ(verbs->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].name, QStringLiteral("&Edit"));
    CComPtr<IEnumOLEVERB> clone;
    // Stands after the first verb, so its own first step gives Open even though the other
    // enumerator has reached the end.
    ASSERT_EQ(verbs->Clone(&clone), S_OK);
    ASSERT_EQ(verbs->Next(4, got, &fetched), S_FALSE) << "fewer left than asked";
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].lVerb, 1);
    EXPECT_EQ(got[1].lVerb, -3);
    EXPECT_EQ(got[1].fuFlags, MF_GRAYED);

    ASSERT_EQ(clone->Next(1, got, nullptr), S_OK) << "a clone starts where its original stood";
    EXPECT_EQ(got[0].name, QStringLiteral("&Open"));
    // Just one verb is left at this point, so the skip falls short, and Reset has to bring the
    // clone back from the end.
    EXPECT_EQ(clone->Skip(3), S_FALSE);
    ASSERT_EQ(clone->Reset(), S_OK);
    ASSERT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].lVerb, 0);
    CComPtr<IDispatch> notDispatch;
    EXPECT_EQ(clone->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&notDispatch)), E_NOINTERFACE);
}

} // namespace
