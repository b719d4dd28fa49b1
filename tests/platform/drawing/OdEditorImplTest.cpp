#include "platform/drawing/OdEdLispEngineReactor.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace editor_test {

// Records each variable notification as "<reactor>:<will|did>:<name>" and
// runs an optional action from inside its sysVarWillChange.
class RecordingReactor : public OdEditorReactor
{
public:
    RecordingReactor(std::string tag, std::vector<std::string>& log) : m_tag(std::move(tag)), m_log(log) {}
    std::function<void(const OdString&)> onWillChange;

    void sysVarWillChange(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + ":will:" + name.toUtf8());
        if (onWillChange)
            onWillChange(name);
    }
    void sysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + ":did:" + name.toUtf8());
    }

private:
    std::string m_tag;
    std::vector<std::string>& m_log;
};

using Reactor = OdStaticRxObject<RecordingReactor>;

// Static reactors are declared before the editor so that they outlive the
// editor's list, as the program's member reactors outlive their editor.
class EditorTest : public ::testing::Test
{
protected:
    std::vector<std::string> log;
    Reactor first{"first", log};
    Reactor second{"second", log};
    Reactor third{"third", log};
    Reactor late{"late", log};
    OdEditorImplPtr editor = odedCreateEditor();
};

TEST_F(EditorTest, BroadcastSkipsRemovedReactorsIgnoresAddedOnesAndNests)
{
    editor->addReactor(&first);
    editor->addReactor(&second);
    editor->addReactor(&third);

    // During one pass: the first removes the third and adds a late reactor;
    // the second changes another variable, which broadcasts again inside.
    first.onWillChange = [&](const OdString& name) {
        if (name == OdString(u"ORTHOMODE")) {
            editor->removeReactor(&third);
            editor->addReactor(&late);
        }
    };
    second.onWillChange = [&](const OdString& name) {
        if (name == OdString(u"ORTHOMODE"))
            editor->fire_sysVarWillChange(nullptr, OdString(u"SNAPMODE"));
    };

    editor->fire_sysVarWillChange(nullptr, OdString(u"ORTHOMODE"));

    const std::vector<std::string> expected{
        "first:will:ORTHOMODE", "second:will:ORTHOMODE",
        // nested pass over the list as it is now: third is gone, late is in
        "first:will:SNAPMODE", "second:will:SNAPMODE", "late:will:SNAPMODE",
        // back in the outer pass: third was removed, late was not there at its start
    };
    EXPECT_EQ(log, expected);

    log.clear();
    first.onWillChange = nullptr;
    second.onWillChange = nullptr;
    editor->fire_sysVarChanged(nullptr, OdString(u"ORTHOMODE"));
    EXPECT_EQ(log, (std::vector<std::string>{"first:did:ORTHOMODE", "second:did:ORTHOMODE", "late:did:ORTHOMODE"}));
}

TEST_F(EditorTest, AReactorThatThrowsStopsThePassAndReleasesTheLock)
{
    Reactor& thrower = first;
    Reactor& after = second;
    thrower.onWillChange = [](const OdString&) { throw OdError(eInvalidInput); };
    editor->addReactor(&thrower);
    editor->addReactor(&after);

    EXPECT_THROW(editor->fire_sysVarWillChange(nullptr, OdString(u"GRIDMODE")), OdError);
    EXPECT_EQ(log, (std::vector<std::string>{"first:will:GRIDMODE"}));

    // The lock was released: another thread can take the editor.
    bool otherThreadGotIn = false;
    std::thread other([&] {
        editor->removeReactor(&thrower);
        otherThreadGotIn = true;
    });
    other.join();
    EXPECT_TRUE(otherThreadGotIn);
    log.clear();
    editor->fire_sysVarWillChange(nullptr, OdString(u"GRIDMODE"));
    EXPECT_EQ(log, (std::vector<std::string>{"second:will:GRIDMODE"}));
}

TEST_F(EditorTest, ListHoldsAReferenceAndAddingTwiceRegistersOnce)
{
    OdSmartPtr<RecordingReactor> counted = OdRxObjectImpl<RecordingReactor>::createObject("counted", log);
    editor->addReactor(counted.get());
    editor->addReactor(counted.get());
    EXPECT_EQ(editor->numReactors(), 1u);
    EXPECT_EQ(counted->numRefs(), 2);
    editor->removeReactor(counted.get());
    EXPECT_EQ(counted->numRefs(), 1);
}

// A reactor owned by nothing but the list may remove itself while notified
// (a command ending its own watch): it must live to the end of its own call.
class SelfRemovingReactor : public RecordingReactor
{
public:
    using RecordingReactor::RecordingReactor;
    ~SelfRemovingReactor() override { destroyedLog().push_back("self:destroyed"); }
    std::vector<std::string>*& destroyedTarget() { return m_destroyedLog; }

private:
    std::vector<std::string>& destroyedLog() { return *m_destroyedLog; }
    std::vector<std::string>* m_destroyedLog = nullptr;
};

TEST_F(EditorTest, AReactorHeldOnlyByTheListSurvivesRemovingItself)
{
    SelfRemovingReactor* self = nullptr;
    {
        OdSmartPtr<SelfRemovingReactor> owned = OdRxObjectImpl<SelfRemovingReactor>::createObject("self", log);
        self = owned.get();
        self->destroyedTarget() = &log;
        editor->addReactor(owned.get());
    }
    editor->addReactor(&second);
    self->onWillChange = [&](const OdString&) {
        editor->removeReactor(self);
        log.push_back("self:still here");
    };

    editor->fire_sysVarWillChange(nullptr, OdString(u"OSMODE"));

    EXPECT_EQ(
        log, (std::vector<std::string>{"self:will:OSMODE", "self:still here", "second:will:OSMODE", "self:destroyed"}));
    EXPECT_EQ(editor->numReactors(), 1u);
}

TEST_F(EditorTest, RegisteredEditorIsFoundAndOnlyAnEditorImplCastsToOne)
{
    odedRegisterEditor(editor.get());
    EXPECT_EQ(odedEditor().get(), editor.get());
    EXPECT_EQ(odrxEvent().get(), editor.get());
    // The program's own callers (the properties window, its combo boxes, the
    // DXF reader) take the registered editor through the typed cast.
    EXPECT_EQ(OdEditorImpl::cast(odedEditor().get()).get(), editor.get());
    OdEditorImplPtr impl = odedEditor();
    EXPECT_EQ(impl.get(), editor.get());
    odedRegisterEditor(nullptr);
    EXPECT_TRUE(odedEditor().isNull());

    // Another object is no editor: the cast answers null, a conversion throws.
    OdSmartPtr<RecordingReactor> notAnEditor = OdRxObjectImpl<RecordingReactor>::createObject("x", log);
    EXPECT_TRUE(OdEditorImpl::cast(notAnEditor.get()).isNull());
    EXPECT_THROW(OdEditorImplPtr wrong = OdRxObjectPtr(notAnEditor), OdError_NotThatKindOfClass);
}

// One registered object with two faces: an editor reactor that answers the
// LISP-engine reactor through queryX with a face it holds, as the kernel's
// combined reactor does.
class TwoFacedReactor : public OdEditorReactor
{
public:
    explicit TwoFacedReactor(std::vector<std::string>& log) : m_log(log), m_lispFace(log) {}

    OdRxObject* queryX(const OdRxClass* cls) const override
    {
        if (cls == OdEdLispEngineReactor::desc()) {
            auto* face = const_cast<OdStaticRxObject<LispFace>*>(&m_lispFace);
            face->addRef();
            return face;
        }
        return OdEditorReactor::queryX(cls);
    }
    void sysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back("editor " + name.toUtf8());
    }

private:
    class LispFace : public OdEdLispEngineReactor
    {
    public:
        explicit LispFace(std::vector<std::string>& log) : m_log(log) {}
        void lispWillStart(OdEdCommandContext*, const OdString& text) override
        {
            m_log.push_back("lisp " + text.toUtf8());
        }

    private:
        std::vector<std::string>& m_log;
    };
    std::vector<std::string>& m_log;
    OdStaticRxObject<LispFace> m_lispFace;
};

TEST_F(EditorTest, EachNotificationAsksTheReactorForItsFace)
{
    OdStaticRxObject<TwoFacedReactor> reactor(log);
    OdStaticRxObject<RecordingReactor> editorOnly("plain", log);
    editor->addReactor(&reactor);
    editor->addReactor(&editorOnly);
    editor->fire_lispWillStart(nullptr, OdString(u"(+ 1 2)"));
    editor->fire_sysVarChanged(nullptr, OdString(u"CLAYER"));
    EXPECT_EQ(log, (std::vector<std::string>{"lisp (+ 1 2)", "editor CLAYER", "plain:did:CLAYER"}));
    editor->removeReactor(&reactor);
    editor->removeReactor(&editorOnly);
}

} // namespace editor_test
