/*
 * Gathers, while a command runs, the persistent reactors of the objects modified or erased in its
 * drawing, and passes each to FollowAssociation once the command is over. commandWillStart pushes
 * a frame for a command and End pops one, so the two must stay paired. A listener is attached only
 * when no outer frame already watches the same drawing, so changes made by nested commands collect
 * in the outer frame. Cancelled and failed commands go through End just as finished ones do.
 */
#include "modules/annotate/DimensionAssociationWatch.h"

#include "modules/annotate/DimensionAssociation.h"
#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObject.h"

#include <algorithm>
#include <vector>

namespace {

// The objects told of the changes one command made to a drawing: the
// persistent reactors of every object that changed.
class ToldOfChanges : public OdDbDatabaseReactor
{
public:
    void Watch(OdDbDatabase* database)
    {
        m_database = database;
        m_database->addReactor(this);
    }
    // Stops listening and answers what was heard.
    std::vector<OdDbObjectId> Stop()
    {
        // A drawing that has said goodbye has already cleared the pointer, so it is not called
        // again here.
        if (m_database)
            m_database->removeReactor(this);
        m_database = nullptr;
        return std::move(m_told);
    }
    bool Alive() const { return m_database != nullptr; }

    void objectModified(const OdDbDatabase*, const OdDbObject* object) override { Heard(*object); }
    // An erased entity unties what is tied to it.
    void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { Heard(*object); }
    // Once the drawing goes, its ids are of no use; clearing the pointer makes Alive() false, and
    // End then skips the frame.
    void goodbye(const OdDbDatabase*) override
    {
        m_database = nullptr;
        m_told.clear();
    }

private:
    void Heard(const OdDbObject& object)
    {
        // An id is kept once, in the order first heard: an entity modified ten times still has its
        // dimension measured again only once.
        for (const OdDbObjectId& id : object.getPersistentReactors())
            if (std::find(m_told.begin(), m_told.end(), id) == m_told.end())
                m_told.push_back(id);
    }

    OdDbDatabase* m_database = nullptr;
    std::vector<OdDbObjectId> m_told;
};

bool UndoesOrRedoes(const OdEdCommand* command)
{
    const OdString name = command->globalName();
    for (const char16_t* undo : {u"UNDO", u"U", u"REDO", u"MREDO"})
        if (name.iCompare(OdString(undo)) == 0)
            return true;
    return false;
}

OdDbDatabase* DatabaseOf(OdEdCommandContext* context)
{
    auto* databaseContext = dynamic_cast<OdDbCommandContext*>(context);
    // An error here means an unwatched command instead of an exception thrown into the command
    // stack.
    try {
        return databaseContext ? databaseContext->database() : nullptr;
    } catch (const OdError&) {
        return nullptr;
    }
}

class AssociationWatch : public OdEdCommandStackReactor
{
public:
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override
    {
        Frame frame;
        OdDbDatabase* database = command ? DatabaseOf(context) : nullptr;
        const bool watched = std::any_of(m_frames.begin(), m_frames.end(), [&](const Frame& outer) {
            return outer.changes && outer.changes->Alive() && outer.database == database;
        });
        if (database && !watched) {
            frame.database = database;
            // Undo is still listened to, so that a command nested in it finds the drawing watched
            // and does not follow either.
            frame.follows = !UndoesOrRedoes(command);
            frame.changes = OdRxObjectImpl<ToldOfChanges>::createObject();
            frame.changes->Watch(database);
        }
        // Pushed even when empty: with ZOOM run inside LINE, ZOOM's end must pop its own frame and
        // leave LINE's listening.
        m_frames.push_back(std::move(frame));
    }
    void commandEnded(OdEdCommand*, OdEdCommandContext*) override { End(); }
    void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { End(); }
    void commandFailed(OdEdCommand*, OdEdCommandContext*) override { End(); }

private:
    struct Frame
    {
        OdDbDatabase* database = nullptr;
        bool follows = false;
        OdSmartPtr<ToldOfChanges> changes;
    };

    void End()
    {
        // An end may come without its start, as when the watch is added while a command is
        // running.
        if (m_frames.empty())
            return;
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        if (frame.changes.isNull() || !frame.changes->Alive())
            return;
        // Listening stops before the dimensions are changed, so those changes are not heard as new
        // ones.
        const std::vector<OdDbObjectId> told = frame.changes->Stop();
        if (!frame.follows)
            return;
        for (const OdDbObjectId& id : told) {
            try {
                FollowAssociation(id);
            } catch (const OdError&) {
                // A dimension that cannot follow keeps its last picture; the
                // command's own work stands.
            }
        }
    }

    // One frame for every running command, the innermost last: a command
    // started inside another (transparently, from a script or a LISP
    // expression) ends before it.
    std::vector<Frame> m_frames;
};

} // namespace

OdSmartPtr<OdEdCommandStackReactor> CreateDimensionAssociationWatch()
{
    return OdRxObjectImpl<AssociationWatch>::createObject();
}
