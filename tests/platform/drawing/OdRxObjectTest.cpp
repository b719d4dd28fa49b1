/*
 * Exercises the counted object base and what is built on it: smart pointers, static objects, class
 * tests and casts, protocol extensions, overrules, class registration and the error classes. The
 * small Probe classes supply objects whose destruction can be counted through g_destroyed, which
 * the fixture sets back to zero before each of its tests. Extensions, overrules and classes are
 * registered in places that outlive a test, so the tests that add them remove them before they
 * end.
 */
#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdRxOverrule.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace rx_object_test {

// Raised by the Probe destructor. A plain int is enough even for the test with threads, because
// the shared Probe stays alive until they have been joined.
int g_destroyed = 0;

// A counted class that reports its destruction.
class Probe : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(Probe);

public:
    // A DerivedProbe runs this destructor too, so it also counts once.
    ~Probe() override { ++g_destroyed; }
    int value = 7;
};
ODRX_CONS_DEFINE_MEMBERS(Probe, OdRxObject)

class DerivedProbe : public Probe
{
    ODRX_DECLARE_MEMBERS(DerivedProbe);
};
ODRX_CONS_DEFINE_MEMBERS(DerivedProbe, Probe)

// An unrelated class, used as a protocol extension of Probe.
class ProbeExtension : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(ProbeExtension);

public:
    int answer() const { return 42; }
};
ODRX_CONS_DEFINE_MEMBERS(ProbeExtension, OdRxObject)

class RxObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(RxObjectTest, CountStartsAtOneAndTheLastReleaseDestroys)
{
    OdSmartPtr<Probe> first = OdRxObjectImpl<Probe>::createObject();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->numRefs(), 1);
    {
        OdSmartPtr<Probe> second = first;
        EXPECT_EQ(first->numRefs(), 2);
        // A raw pointer assigned to a smart pointer gains a reference while the old one is
        // dropped. With the same object on both sides the two cancel out, and the count stays at
        // 2.
        second = first.get(); // the object already held: nothing changes
        EXPECT_EQ(first->numRefs(), 2);
    }
    EXPECT_EQ(first->numRefs(), 1);
    EXPECT_EQ(g_destroyed, 0);
    first.release();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(g_destroyed, 1);
    first.release(); // releasing null is allowed
}

TEST_F(RxObjectTest, CountsStayExactUnderConcurrentHolders)
{
    OdSmartPtr<Probe> shared = OdRxObjectImpl<Probe>::createObject();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                // Construction from a raw pointer adds a reference and release drops it. Four
                // threads make 80000 such pairs, so a count that is not atomic would very likely
                // end away from 1 or destroy the object early.
                OdSmartPtr<Probe> local(shared.get());
                local.release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared->numRefs(), 1);
    EXPECT_EQ(g_destroyed, 0);
}

TEST_F(RxObjectTest, AttachTakesTheReferenceOverAndDetachGivesItUp)
{
    // The temporary pointer gives its reference to raw without lowering the count. From here
    // nobody releases the object until owner takes it over.
    Probe* raw = OdRxObjectImpl<Probe>::createObject().detach();
    EXPECT_EQ(raw->numRefs(), 1);
    {
        // The attach flag keeps the constructor from adding a reference. Without it the count
        // would be 2, and the object would outlive the scope with one reference that nobody owns.
        OdSmartPtr<Probe> owner(raw, kOdRxObjAttach);
        EXPECT_EQ(raw->numRefs(), 1);
    }
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(RxObjectTest, StaticObjectsAreNeverDestroyedByRelease)
{
    {
        OdStaticRxObject<Probe> member;
        {
            OdSmartPtr<Probe> a(&member);
            OdSmartPtr<Probe> b(&member);
            // Two smart pointers hold the object and the count is still 1, so taking and dropping
            // references does not change the count of a static object.
            EXPECT_EQ(member.numRefs(), 1);
        }
        member.release();
        EXPECT_EQ(g_destroyed, 0);
        EXPECT_EQ(member.value, 7);
    }
    EXPECT_EQ(g_destroyed, 1); // only its owner's scope ends it
}

TEST_F(RxObjectTest, AllocationFailureGivesAnEmptyPointer)
{
    {
        // Without an argument the failure begins with the first allocation and lasts for the whole
        // scope, which is why three creations in a row come back empty.
        OdAllocFailureScope failNext;
        EXPECT_TRUE(OdRxObjectImpl<Probe>::createObject().isNull());
        EXPECT_TRUE(OdRxObjectImpl<OdSysVarInfo>::createObject().isNull());
        EXPECT_TRUE(OdResBuf::newRb(5005, OdString(u"x")).isNull());
    }
    {
        // The argument is the number of allocations let through first: with 1, the first creation
        // succeeds and the second one fails.
        OdAllocFailureScope failSecond(1);
        EXPECT_FALSE(OdRxObjectImpl<Probe>::createObject().isNull());
        EXPECT_TRUE(OdRxObjectImpl<Probe>::createObject().isNull());
    }
    // Both scopes have ended, so allocation works again.
    EXPECT_FALSE(OdRxObjectImpl<Probe>::createObject().isNull());
}

TEST_F(RxObjectTest, TypedConstructionQueriesAndThrowsOnTheWrongClass)
{
    OdRxObjectPtr object = OdRxObjectImpl<DerivedProbe>::createObject();
    OdSmartPtr<Probe> asBase = object; // derived passes the base's test
    EXPECT_EQ(asBase->value, 7);
    // object and asBase each hold a reference to the same DerivedProbe.
    EXPECT_EQ(object->numRefs(), 2);

    OdRxObjectPtr unrelated = OdRxObjectImpl<Probe>::createObject();
    try {
        // The conversion asks the object for the wanted class while the pointer is being
        // constructed. The exception carries both classes, so a handler can say what was given and
        // what was expected.
        OdSmartPtr<DerivedProbe> wrong = unrelated;
        FAIL() << "a Probe is not a DerivedProbe";
    } catch (const OdError_NotThatKindOfClass& error) {
        EXPECT_EQ(error.fromClass(), Probe::desc());
        EXPECT_EQ(error.toClass(), DerivedProbe::desc());
    }
    EXPECT_EQ(unrelated->numRefs(), 1); // the failed query leaked no reference
    // cast answers null for a wrong class, whereas x throws. Code that expects a mismatch needs
    // the first.
    EXPECT_TRUE(DerivedProbe::cast(unrelated.get()).isNull());
    EXPECT_THROW(unrelated->x(DerivedProbe::desc()), OdError);
}

TEST_F(RxObjectTest, EveryObjectPassesTheRootClassTest)
{
    OdRxObjectPtr sysVar = OdRxObjectImpl<OdSysVarInfo>::createObject();
    EXPECT_TRUE(sysVar->isKindOf(OdRxObject::desc()));
    EXPECT_TRUE(sysVar->isKindOf(OdSysVarInfo::desc()));
    EXPECT_FALSE(sysVar->isKindOf(Probe::desc()));
    EXPECT_EQ(OdSysVarInfo::desc()->name(), OdString(u"OdSysVarInfo"));
}

TEST_F(RxObjectTest, ProtocolExtensionsAreFoundThroughTheClassChain)
{
    OdSmartPtr<ProbeExtension> extension = OdRxObjectImpl<ProbeExtension>::createObject();
    // addX answers the extension it replaces, and null here shows that none was registered before.
    EXPECT_TRUE(Probe::desc()->addX(ProbeExtension::desc(), extension.get()).isNull());

    OdRxObjectPtr derived = OdRxObjectImpl<DerivedProbe>::createObject();
    // A ProbeExtension is not a base of DerivedProbe, so the class test fails and the registered
    // extensions are asked. DerivedProbe has none of its own, and the search goes on to Probe.
    OdSmartPtr<ProbeExtension> found = derived; // found on the parent class
    EXPECT_EQ(found.get(), extension.get());
    EXPECT_EQ(found->answer(), 42);

    // The class descriptor outlives this test, so the extension has to be taken off again. After
    // that the same query finds nothing.
    OdRxObjectPtr removed = Probe::desc()->delX(ProbeExtension::desc());
    EXPECT_EQ(removed.get(), extension.get());
    EXPECT_TRUE(ProbeExtension::cast(derived.get()).isNull());
}

// An overrule that applies only to probes with a given value.
class ValueOverrule : public OdRxOverrule
{
public:
    explicit ValueOverrule(int value) : m_value(value) {}
    bool isApplicable(const OdRxObject* subject) const override
    {
        // The cast is unchecked. It holds because these overrules are registered on Probe, so the
        // subjects they are asked about are Probes or derived from it.
        return static_cast<const Probe*>(subject)->value == m_value;
    }

private:
    int m_value;
};

TEST_F(RxObjectTest, OverrulesAreConsultedInOrderOnlyWhileOverruling)
{
    OdStaticRxObject<ValueOverrule> first(7);
    OdStaticRxObject<ValueOverrule> last(7);
    OdStaticRxObject<ValueOverrule> other(8);
    // With true an overrule goes to the end of the list, with false to its front. The list grows
    // from last to other, last and then to first, other, last.
    OdRxOverrule::addOverrule(Probe::desc(), &last, true);
    OdRxOverrule::addOverrule(Probe::desc(), &other, false);
    OdRxOverrule::addOverrule(Probe::desc(), &first, false); // placed before the others
    OdRxObjectPtr derived = OdRxObjectImpl<DerivedProbe>::createObject();

    // Registration alone has no effect: while overruling is switched off, the answer is empty.
    EXPECT_TRUE(OdRxOverrule::overrulesFor(derived.get(), OdRxOverrule::desc()).empty());
    OdRxOverrule::setIsOverruling(true);
    const auto found = OdRxOverrule::overrulesFor(derived.get(), OdRxOverrule::desc());
    ASSERT_EQ(found.size(), 2u); // `other` is not applicable to value 7
    EXPECT_EQ(found[0].get(), &first);
    EXPECT_EQ(found[1].get(), &last);

    // The overrules are local objects, so each must leave the class before this function returns,
    // or the class would be left with pointers to dead objects. A second removal of the same one
    // answers false.
    EXPECT_TRUE(OdRxOverrule::removeOverrule(Probe::desc(), &first));
    EXPECT_FALSE(OdRxOverrule::removeOverrule(Probe::desc(), &first));
    OdRxOverrule::removeOverrule(Probe::desc(), &last);
    OdRxOverrule::removeOverrule(Probe::desc(), &other);
    // The switch is shared by the whole program and has to be off again for the tests that follow.
    OdRxOverrule::setIsOverruling(false);
}

TEST_F(RxObjectTest, ClassRegistrationRefusesTakenNamesAndUnknownClasses)
{
    OdRxClass* cls = newOdRxClass(OdString(u"TestOnlyClass"), OdRxObject::desc());
    // Registration enters the new class in the class dictionary under its name, which is how a
    // taken name is noticed below.
    EXPECT_EQ(odrxClassDictionary()->getAt(OdString(u"TestOnlyClass")).get(), cls);
    EXPECT_TRUE(cls->isDerivedFrom(OdRxObject::desc()));
    EXPECT_TRUE(cls->create().isNull()); // no pseudo-constructor: abstract
    try {
        newOdRxClass(OdString(u"TestOnlyClass"), OdRxObject::desc());
        FAIL();
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 313);
    }
    deleteOdRxClass(cls);
    EXPECT_FALSE(odrxClassDictionary()->has(OdString(u"TestOnlyClass")));

    // Constructed directly and not through newOdRxClass, so the class dictionary does not know it
    // and deletion is refused.
    OdStaticRxObject<OdRxClass> stray(OdString(u"Stray"), nullptr, nullptr, 0, 0, 0, OdString(), OdString());
    try {
        deleteOdRxClass(&stray);
        FAIL();
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), 254);
    }
}

TEST_F(RxObjectTest, CreateObjectByClassName)
{
    ASSERT_NE(Probe::desc(), nullptr); // registers the class when this test runs alone
    OdRxObjectPtr probe = odrxCreateObject(OdString(u"Probe"));
    ASSERT_FALSE(probe.isNull());
    EXPECT_EQ(probe->isA(), Probe::desc());
    // An unknown class name throws, so a caller does not get an empty pointer to check.
    EXPECT_THROW(odrxCreateObject(OdString(u"NoSuchClass")), OdError);
}

TEST(OdErrorTest, DescriptionWithoutServicesNamesTheCode)
{
    EXPECT_EQ(OdError(eCantOpenFile).description(), OdString(u"Error 48"));
    EXPECT_EQ(OdError(OdString(u"error in getPoint()")).description(), OdString(u"error in getPoint()"));
    const OdError_InvalidSysvarValue invalid(OdString(u"PICKBOX"));
    EXPECT_EQ(invalid.name(), OdString(u"PICKBOX"));
    // A handler that catches const OdError& sees the error this way, so the variable's name must
    // reach the text through the base class as well.
    const OdError& asBase = invalid;
    EXPECT_NE(asBase.description().find(OdString(u"PICKBOX")), -1);
    EXPECT_EQ(OdError_InvalidIndex().code(), 28);
    const OdEdKeyword keyword(2, OdString(u"Close"));
    EXPECT_EQ(keyword.keywordIndex(), 2);
    EXPECT_EQ(keyword.keyword(), OdString(u"Close"));
}

} // namespace rx_object_test
