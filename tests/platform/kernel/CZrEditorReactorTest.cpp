/*
 * Exercises one reactor object that is reached through several base interfaces. Casting to a face
 * and calling through it must land in the override of the same object, and casting from a face
 * must lead back to the whole. An unrelated reactor must yield null casts, and the state byte must
 * belong to one object alone.
 */
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "platform/kernel/CZrEditorReactor.h"

#include "platform/drawing/OdRxObjectImpl.h"

#include <gtest/gtest.h>

namespace {

struct CountingReactor : CZrEditorReactor
{
    int commandsEnded = 0;
    int lispStarts = 0;
    int variableChanges = 0;
    void commandEnded(OdEdCommand*, OdEdCommandContext*) override { ++commandsEnded; }
    void lispWillStart(OdEdCommandContext*, const OdString&) override { ++lispStarts; }
    void sysVarChanged(const OdDbDatabase*, const OdString&) override { ++variableChanges; }
};

TEST(CZrEditorReactor, EveryFaceIsReachedThroughQueryX)
{
    CountingReactor reactor;
    // The casts start from the plain OdRxObject, so the static type gives no help and each face
    // has to be found at run time.
    const OdRxObject* object = reactor.asRxObject();

    OdEdCommandStackReactorPtr commands = OdEdCommandStackReactor::cast(object);
    OdEdLispEngineReactorPtr lisp = OdEdLispEngineReactor::cast(object);
    OdEditorReactorPtr editor = OdEditorReactor::cast(object);
    ASSERT_FALSE(commands.isNull());
    ASSERT_FALSE(lisp.isNull());
    ASSERT_FALSE(editor.isNull());

    commands->commandEnded(nullptr, nullptr);
    lisp->lispWillStart(nullptr, OdString(u"(+ 1 2)"));
    editor->sysVarChanged(nullptr, OdString(u"OSMODE"));
    EXPECT_EQ(reactor.commandsEnded, 1);
    EXPECT_EQ(reactor.lispStarts, 1);
    EXPECT_EQ(reactor.variableChanges, 1);

    // Back from any face to the whole reactor.
    const OdRxObject* commandFace = static_cast<const OdEdCommandStackReactor*>(&reactor);
    // The start is one base of the reactor, whose address may differ from that of the whole
    // object; comparing with &reactor shows that the cast finds its way back.
    OdSmartPtr<CZrEditorReactor> whole = CZrEditorReactor::cast(commandFace);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(whole.get(), &reactor);
    EXPECT_TRUE(object->isKindOf(OdRxEventReactor::desc()));
}

TEST(CZrEditorReactor, OtherObjectsAreNotEditorReactors)
{
    OdStaticRxObject<CZrDocumentManagerReactor> other;
    EXPECT_TRUE(CZrEditorReactor::cast(&other).isNull());
    EXPECT_TRUE(OdEdCommandStackReactor::cast(&other).isNull());
    EXPECT_FALSE(CZrDocumentManagerReactor::cast(&other).isNull());
}

TEST(CZrEditorReactor, StateByteIsPerReactor)
{
    CZrEditorReactor first, second;
    // OR-ing keeps the bits already set; the result is exactly 2 only because the state starts at
    // 0.
    first.SetReactorState(first.GetReactorState() | 2);
    EXPECT_EQ(first.GetReactorState(), 2);
    EXPECT_EQ(second.GetReactorState(), 0);
}

} // namespace
