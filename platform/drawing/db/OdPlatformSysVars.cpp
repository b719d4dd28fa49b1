// The platform's own entries of "ODDB_SYSVARDICT": each reads and writes the
// real state of the database it is given.

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdRxSystemServices.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/OdTimeStamp.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbDictionaryMapping.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/drawing/db/SheetModelViewport.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <iterator>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace {
using Getter = OdSysVarInfo::Getter;
using Setter = OdSysVarInfo::Setter;
using Mapper = OdSysVarInfo::Mapper;

// Opens the active viewport's record or throws, so callers can use the result without a null
// check: eInvalidInput means no database, eNotApplicable means that the active id does not open as
// a viewport record. Setters must ask for kForWrite, because the default mode only reads.
OdDbViewportTableRecordPtr activeViewport(const OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
    if (!db)
        throw OdError(eInvalidInput);
    OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::cast(db->activeViewportId().openObject(mode));
    if (vp.isNull())
        throw OdError(eNotApplicable);
    return vp;
}

// Called first in the setters, so that a missing value is refused with eInvalidInput before the
// database is touched.
void needValue(const OdResBuf* rb)
{
    if (!rb)
        throw OdError(eInvalidInput);
}

// A drafting aid kept in the active viewport rather than in the header: the
// editor's reactors hear of a change of it as of a header variable's.
void setViewportFlag(OdDbDatabase* db, const char16_t* name, const OdResBuf* rb,
                     bool (OdDbViewportTableRecord::*get)() const, void (OdDbViewportTableRecord::*set)(bool))
{
    needValue(rb);
    // Any non-zero value means on, so 1 and 5 both switch the aid on.
    const bool on = rb->getInt16() != 0;
    OdDbViewportTableRecordPtr viewport = activeViewport(db, OdDb::kForWrite);
    // Writing the value the viewport already has ends here, so reactors are not told of a change
    // that does not happen.
    if (((*viewport).*get)() == on)
        return;
    // The smart pointer keeps the editor alive while the raw pointer below is used for both
    // notifications, even if a reactor registers another editor in between.
    const OdEditorPtr holder = odedEditor();
    // The notifications belong to OdEditorImpl. With no editor, or with one of another class, the
    // flag is still set but nothing is fired.
    auto* editor = dynamic_cast<OdEditorImpl*>(holder.get());
    if (editor)
        editor->fire_sysVarWillChange(db, OdString(name));
    ((*viewport).*set)(on);
    if (editor)
        editor->fire_sysVarChanged(db, OdString(name));
}

// Takes an int for the callers' convenience and narrows it to 16 bits, so the value has to fit:
// 70000 would come out as 4464.
OdResBufPtr shortRb(int value)
{
    return OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(value));
}
OdResBufPtr realRb(double value)
{
    return OdResBuf::newRb(OdResBuf::kRtDouble, value);
}
OdResBufPtr point2dRb(const OdGePoint2d& p)
{
    return OdResBuf::newRb(OdResBuf::kRtPoint, p);
}
OdResBufPtr point3dRb(const OdGePoint3d& p)
{
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, p);
}
OdResBufPtr stringRb(const OdString& s)
{
    return OdResBuf::newRb(OdResBuf::kRtString, s);
}

// Answers an empty name without a database, so the DWG entries built on it report an unnamed
// drawing in that case where the viewport entries throw.
OdString fileNameOf(const OdDbDatabase* db)
{
    return db ? db->getFilename() : OdString();
}

// One row of the hand-written table. A null setter marks the variable as read-only, and a null
// mapper means that its value is shown and entered just as the getter and setter handle it.
struct Entry
{
    const char16_t* name;
    Getter getter;
    Setter setter;
    Mapper mapper = nullptr;
};

// CTAB shows the layout's name: the layout dictionary maps it.
void ctabMapper(OdDbDatabase* db, OdResBuf* rb, int direction)
{
    // Without a database there is no layout dictionary to look in, so the buffer stays as it is.
    if (db)
        map_type_DICT_ITEM_ID(db->getLayoutDictionaryId(false), rb, direction);
}

// The variables that need more than a plain header accessor. The lambdas capture nothing:
// everything they work on comes from the database passed in, the host services or the system. A
// row that leaves out the fourth value gets the null mapper from Entry.
const Entry kEntries[] = {
    {u"BACKZ", [](const OdDbDatabase* db) { return realRb(activeViewport(db)->view().backClip); }, nullptr},
    {u"CTAB", [](const OdDbDatabase* db) { return OdResBuf::newRb(330, db->currentLayoutId()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         // Accepts a layout's name or its id. Text is looked up among the layouts of this
         // database; other values are read as an object id with the database's help, which also
         // allows for a handle.
         const OdDbObjectId layout =
             std::holds_alternative<OdString>(rb->value()) ? db->findLayoutNamed(rb->getString()) : rb->getObjectId(db);
         // Through the layout manager when there is one, so that its reactors
         // hear of the switch as of any other.
         OdDbHostAppServices* services = db->appServices();
         OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr;
         // The manager is used only for a layout that is not null. A null id goes to the
         // database's own setCurrentLayout, and whichever path is taken, its answer decides
         // whether the value is refused below.
         const bool ok =
             layouts && !layout.isNull() ? layouts->setCurrentLayoutId(layout) == eOk : db->setCurrentLayout(layout);
         if (!ok)
             throw OdError_InvalidSysvarValue(OdString(u"CTAB"));
     },
     &ctabMapper},
    {u"CPLOTSTYLE", [](const OdDbDatabase* db) { return stringRb(db->getCPLOTSTYLE()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         db->setCPLOTSTYLE(rb->getString());
     }},
    {u"CVPORT", [](const OdDbDatabase* db) { return shortRb(db->getCVPORT()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         // SwitchSheetViewport answers true when it has dealt with the number itself. Only when it
         // answers false does the number go to the header value, so the two meanings never apply
         // to the same write.
         needValue(rb);
         // On a sheet the number chooses where work happens: the paper or
         // model space through one of its floating viewports.
         if (!SwitchSheetViewport(db, rb->getInt16()))
             db->setCVPORT(rb->getInt16());
     }},
    {u"DWGNAME",
     [](const OdDbDatabase* db) {
         // Gives the file name without its folder: "/plans/house.dxf" reads as "house.dxf". A
         // drawing without a file name gets a fixed default name in place of an empty text.
         const QString name = fileNameOf(db).toQString();
         return stringRb(name.isEmpty() ? OdString(u"Drawing1.dxf") : OdString(QFileInfo(name).fileName()));
     },
     nullptr},
    {u"DWGPREFIX",
     [](const OdDbDatabase* db) {
         const QString name = fileNameOf(db).toQString();
         // An unnamed drawing is placed in the process's current directory, so the answer changes
         // if that directory does.
         const QString folder = name.isEmpty() ? QDir::currentPath() : QFileInfo(name).absolutePath();
         // The result ends in one slash, so that a file name can be appended directly. "/plans"
         // becomes "/plans/", while the root folder "/" already ends in one and is not doubled.
         return stringRb(OdString(folder.endsWith(u'/') ? folder : folder + u'/'));
     },
     nullptr},
    {u"DWGTITLED", [](const OdDbDatabase* db) { return shortRb(fileNameOf(db).isEmpty() ? 0 : 1); }, nullptr},
    {u"FRONTZ", [](const OdDbDatabase* db) { return realRb(activeViewport(db)->view().frontClip); }, nullptr},
    {u"GRIDMODE", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->isGridEnabled() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         // GRIDMODE and SNAPMODE go through setViewportFlag, which tells the editor's reactors.
         // The other viewport setters in this table write to the record directly.
         setViewportFlag(db, u"GRIDMODE", rb, &OdDbViewportTableRecord::isGridEnabled,
                         &OdDbViewportTableRecord::setGridEnabled);
     }},
    {u"GRIDUNIT", [](const OdDbDatabase* db) { return point2dRb(activeViewport(db)->gridIncrements()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         // The temporary smart pointer holds the record open for writing until the end of the
         // statement, which is long enough for the one call made on it.
         activeViewport(db, OdDb::kForWrite)->setGridIncrements(rb->getPoint2d());
     }},
    {u"SNAPANG", [](const OdDbDatabase* db) { return realRb(activeViewport(db)->snapAngle()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setSnapAngle(rb->getDouble());
     }},
    {u"SNAPBASE", [](const OdDbDatabase* db) { return point2dRb(activeViewport(db)->snapBase()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setSnapBase(rb->getPoint2d());
     }},
    {u"SNAPISOPAIR", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->snapPair()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setSnapPair(rb->getInt16());
     }},
    {u"SNAPMODE", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->isSnapEnabled() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         setViewportFlag(db, u"SNAPMODE", rb, &OdDbViewportTableRecord::isSnapEnabled,
                         &OdDbViewportTableRecord::setSnapEnabled);
     }},
    {u"SNAPSTYL", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->isIsometricSnapEnabled() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setIsometricSnapEnabled(rb->getInt16() != 0);
     }},
    {u"SNAPUNIT", [](const OdDbDatabase* db) { return point2dRb(activeViewport(db)->snapIncrements()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setSnapIncrements(rb->getPoint2d());
     }},
    // The host's code page: the one the system's locale gives.
    {u"SYSCODEPAGE",
     [](const OdDbDatabase*) {
         // Does not look at the database, as the answer belongs to the machine. Without system
         // services the platform's default code page is reported.
         OdRxSystemServices* services = odSystemServices();
         return shortRb(services ? services->systemCodePage() : CP_DEFAULT_PLATFORM);
     },
     nullptr},
    {u"TARGET", [](const OdDbDatabase* db) { return point3dRb(activeViewport(db)->view().target); }, nullptr},
    {u"UCSFOLLOW", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->isUcsFollowModeOn() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setUcsFollowModeOn(rb->getInt16() != 0);
     }},
    {u"UCSICON", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->iconFlags()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setIconFlags(rb->getInt16());
     }},
    {u"UCSVP", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->isUcsSavedWithViewport() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         activeViewport(db, OdDb::kForWrite)->setUcsPerViewport(rb->getInt16() != 0);
     }},
    {u"VIEWCTR",
     [](const OdDbDatabase* db) {
         // The view keeps a 2D centre, but the variable is a 3D point, so z is filled in as 0: a
         // centre of (4, 7) reads as (4, 7, 0).
         const OdGePoint2d c = activeViewport(db)->view().centerPoint;
         return point3dRb(OdGePoint3d(c.x, c.y, 0.0));
     },
     nullptr},
    {u"VIEWDIR",
     [](const OdDbDatabase* db) {
         // The direction is a vector, while the buffer helper takes a point, so the three
         // components are copied over unchanged.
         const OdGeVector3d d = activeViewport(db)->view().viewDirection;
         return point3dRb(OdGePoint3d(d.x, d.y, d.z));
     },
     nullptr},
    {u"VIEWMODE", [](const OdDbDatabase* db) { return shortRb(activeViewport(db)->view().viewMode); }, nullptr},
    {u"VIEWSIZE", [](const OdDbDatabase* db) { return realRb(activeViewport(db)->view().height); }, nullptr},
    {u"VIEWTWIST", [](const OdDbDatabase* db) { return realRb(activeViewport(db)->view().viewTwist); }, nullptr},
    {u"WORLDUCS",
     [](const OdDbDatabase* db) {
         // Judged from the origin and the two axes, not from the name of the UCS; the third axis
         // follows from the other two. With the origin at (5, 0, 0) the answer is 0 even if both
         // axes are those of the world.
         const bool world = db->getUCSORG() == OdGePoint3d(0, 0, 0) && db->getUCSXDIR() == OdGePoint3d(1, 0, 0) &&
                            db->getUCSYDIR() == OdGePoint3d(0, 1, 0);
         return shortRb(world ? 1 : 0);
     },
     nullptr},
    {u"LOGINNAME",
     [](const OdDbDatabase*) {
         // Three sources are tried in turn: USER, then LOGNAME, then the account database. An
         // empty variable counts as missing. If none of them gives a name, the result is an empty
         // string.
         QString user = qEnvironmentVariable("USER");
         if (user.isEmpty())
             user = qEnvironmentVariable("LOGNAME");
         if (user.isEmpty()) {
             // A program started without a login's environment (by a service,
             // say) still has an account: its name is the login name.
             passwd entry{};
             // getpwuid_r returns 0 also when there is no entry for the user, and then leaves this
             // pointer null. That is why both the return value and the pointer are tested.
             passwd* found = nullptr;
             // Holds the text that the entry's fields point to, so the name has to be copied into
             // the QString before this block ends.
             char buffer[4096];
             if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
                 user = QString::fromLocal8Bit(found->pw_name);
         }
         return stringRb(OdString(user));
     },
     nullptr},
    {u"DATE",
     [](const OdDbDatabase*) {
         // The current local time is taken anew on each read and given as a day number whose
         // fraction is the time of day: a fraction of .25 is a quarter of a day.
         OdDbDate now;
         now.getLocalTime();
         return realRb(now.julianFraction());
     },
     nullptr},
    {u"PERSPECTIVE", [](const OdDbDatabase* db) { return shortRb((activeViewport(db)->view().viewMode & 1) ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         OdDbViewportTableRecordPtr vp = activeViewport(db, OdDb::kForWrite);
         OdDbViewParameters view = vp->view();
         // Changes only the lowest bit and keeps the other mode bits: switching on turns 4 into 5,
         // and switching off turns 5 back into 4. The cast is needed because the bit operations
         // give an int.
         view.viewMode = static_cast<std::int16_t>(rb->getInt16() != 0 ? (view.viewMode | 1) : (view.viewMode & ~1));
         // The view was taken as a copy, so the change reaches the record only when the whole set
         // of parameters is put back.
         vp->setView(view);
     }},
    {u"IMAGEFRAME", [](const OdDbDatabase* db) { return shortRb(db->getIMAGEFRAME()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         db->setIMAGEFRAME(rb->getInt16());
     }},
    {u"OLEFRAME", [](const OdDbDatabase* db) { return shortRb(db->getOLEFRAME()); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         db->setOLEFRAME(rb->getInt16());
     }},
    // The next handle the drawing will give, read-only: the drawing alone
    // hands handles out.
    {u"HANDSEED", [](const OdDbDatabase* db) { return OdResBuf::newRb(5, db->handseed()); }, nullptr},
    // Read-only, as the program expects of it.
    {u"MENUNAME", [](const OdDbDatabase* db) { return stringRb(db->getMENUNAME()); }, nullptr},
    // A few of the host variables the platform mirrors, through the host
    // services of the database.
    {u"ATTREQ",
     [](const OdDbDatabase* db) { return shortRb(db->appServices() && db->appServices()->getATTREQ() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         // The value lives in the host services, not in the drawing. Without services a write is
         // accepted and has no effect, and reading gives 0.
         needValue(rb);
         if (db->appServices())
             db->appServices()->setATTREQ(rb->getInt16() != 0);
     }},
    {u"PICKBOX",
     [](const OdDbDatabase* db) { return shortRb(db->appServices() ? db->appServices()->getPICKBOX() : 3); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         // As with ATTREQ, a write without host services is dropped; reading then gives 3.
         needValue(rb);
         if (db->appServices())
             db->appServices()->setPICKBOX(rb->getInt16());
     }},
    {u"FILEDIA",
     [](const OdDbDatabase* db) { return shortRb(db->appServices() && db->appServices()->getFILEDIA() ? 1 : 0); },
     [](OdDbDatabase* db, const OdResBuf* rb) {
         needValue(rb);
         if (db->appServices())
             db->appServices()->setFILEDIA(rb->getInt16() != 0);
     }},
    // The platform's re-initialisation switch: nothing to re-initialise here,
    // so it always reads 0 and accepts what it is given.
    {u"RE-INIT", [](const OdDbDatabase*) { return shortRb(0); },
     [](OdDbDatabase*, const OdResBuf* rb) { needValue(rb); }},
};
} // namespace

namespace {

// The drawing's header variables are the platform's variables too: every
// header value is readable by name, and every one but the dates settable,
// through the database's own accessors (which check the value, record undo
// and tell the reactors). A reference to a table record reads as the
// record's id, which its mapper turns into the record's name; a colour reads
// as a colour, which its mapper makes from a colour text or an index.
template <OdDbHeaderKind K>
constexpr bool kNamesRecord =
    K == OdDbHeaderKind::LayerRef || K == OdDbHeaderKind::LinetypeRef || K == OdDbHeaderKind::TextStyleRef ||
    K == OdDbHeaderKind::DimStyleRef || K == OdDbHeaderKind::UcsRef;

// What a record of each kind is called in a refusal.
const char16_t* recordNoun(OdDbHeaderKind kind)
{
    // Called only for the kinds that kNamesRecord accepts, so the default branch stands for
    // UcsRef. A further record kind needs a case of its own here, or its refusals would speak of a
    // UCS.
    switch (kind) {
    case OdDbHeaderKind::LayerRef:
        return u"layer";
    case OdDbHeaderKind::LinetypeRef:
        return u"linetype";
    case OdDbHeaderKind::TextStyleRef:
        return u"text style";
    case OdDbHeaderKind::DimStyleRef:
        return u"dimension style";
    default:
        return u"UCS";
    }
}

// Packs the whole colour value into the buffer, not just an index, so colorOf can rebuild the same
// colour from it with setColor.
OdResBufPtr colorRb(const OdCmColor& color)
{
    return OdResBuf::newRb(OdResBuf::kRtColor, static_cast<std::int32_t>(color.color()));
}

// A colour from a colour text, a colour or an index; false for anything else.
bool colorOf(const OdResBuf& rb, OdCmColor& color)
{
    // The colour is built up in this local, and the caller's variable is assigned only at the end,
    // so a false answer leaves it unchanged.
    OdCmEntityColor entity;
    switch (rb.restype()) {
    case OdResBuf::kRtColor:
        entity.setColor(static_cast<std::uint32_t>(rb.getColor()));
        break;
    case OdResBuf::kRtString:
        if (!odcmColorFromText(rb.getString(), entity))
            return false;
        break;
    case OdResBuf::kRtInt16:
    case OdResBuf::kRtInt32:
    case 280: {
        // Type 280 holds an 8-bit number and is read with its own getter; the 16-bit and 32-bit
        // types share getInt32.
        const std::int32_t index = rb.restype() == 280 ? rb.getInt8() : rb.getInt32();
        // Both ends belong to the range: 0 and 256 are accepted, -1 and 257 are refused. The check
        // comes before the cast to 16 bits, which could otherwise fold a large number into the
        // range.
        if (index < 0 || index > 256)
            return false;
        entity.setColorIndex(static_cast<std::int16_t>(index));
        break;
    }
    default:
        return false;
    }
    color = OdCmColor(entity);
    return true;
}

// Reading leaves the colour as it is; writing makes one of a text or an
// index, and leaves what is no colour for the setter to refuse.
void colorMapper(OdDbDatabase*, OdResBuf* rb, int direction)
{
    OdCmColor color;
    // The colour is worked out completely before the buffer is changed, since colorOf reads the
    // same buffer. Direction 1 is the writing one; with direction 0 nothing happens.
    if (rb && direction == 1 && colorOf(*rb, color)) {
        rb->setRestype(OdResBuf::kRtColor);
        rb->setColor(static_cast<std::int32_t>(color.color()));
    }
}

// A handle counts as an id here because getObjectId can resolve it once it is given a database.
bool holdsId(const OdResBuf& rb)
{
    return std::holds_alternative<OdDbObjectId>(rb.value()) || std::holds_alternative<OdDbHandle>(rb.value());
}

// The record a value names in the table of kind K: by name (any case) or by
// id, which must be a record of that table. A null id when none.
template <OdDbHeaderKind K>
OdDbObjectId recordOf(const OdDbDatabase* db, const OdResBuf& rb)
{
    const OdDbObjectId table = db->headerRecordTableId(K);
    // An empty name is answered with a null id at once and never reaches the table.
    if (rb.restype() == OdResBuf::kRtString)
        return rb.getString().isEmpty() ? OdDbObjectId() : db->getSymbolTableRecordId(table, rb.getString());
    if (!holdsId(rb))
        return OdDbObjectId();
    // getObjectId takes a database that is not const, although this lookup does not set out to
    // change it; hence the cast.
    const OdDbObjectId id = rb.getObjectId(const_cast<OdDbDatabase*>(db));
    OdDbObjectPtr record = id.openObject();
    // Opening the record is not enough: its owner must be the table of kind K. The id of a
    // linetype given for a layer variable opens well, but has another owner and is answered with a
    // null id.
    return !record.isNull() && record->ownerId() == table ? id : OdDbObjectId();
}

// Translates between the id a variable stores and the name a user sees. Direction 0 replaces an id
// or handle with the record's name, direction 1 replaces a name with the id. A buffer already in
// the wanted form passes through unchanged.
template <OdDbHeaderKind K>
void recordMapper(OdDbDatabase* db, OdResBuf* rb, int direction)
{
    if (!db || !rb)
        return;
    if (direction == 0 && holdsId(*rb)) {
        OdSmartPtr<OdDbSymbolTableRecord> record =
            OdDbSymbolTableRecord::cast(rb->getObjectId(db).openObject(OdDb::kForRead));
        rb->setRestype(OdResBuf::kRtString);
        // An id that does not open as a table record, a null one for instance, is shown as an
        // empty name, so the buffer still ends up as text.
        rb->setString(record.isNull() ? OdString() : record->getName());
    } else if (direction == 1 && rb->restype() == OdResBuf::kRtString) {
        const OdDbObjectId id = recordOf<K>(db, *rb);
        // An unknown name stays in the buffer as text. The setter then fails to find it too, and
        // can quote it in its refusal.
        if (!id.isNull()) {
            rb->setRestype(330);
            rb->setObjectId(id);
        }
    }
}

// Picks the mapper at compile time from the kind alone. Kinds that are neither record references
// nor colours get none, since they read and write in the same form.
template <OdDbHeaderKind K>
Mapper headerMapper()
{
    if constexpr (kNamesRecord<K>)
        return &recordMapper<K>;
    else if constexpr (K == OdDbHeaderKind::Color)
        return &colorMapper;
    else
        return nullptr;
}

// The counterpart of headerValueOf: turns a header value of kind K into a result buffer. Kinds not
// named in the chain are object ids and leave as type 330, which the record mapper can then turn
// into a name.
template <OdDbHeaderKind K>
OdResBufPtr headerValueRb(const typename OdDbHeaderValueType<K>::type& value)
{
    if constexpr (K == OdDbHeaderKind::Int16)
        return shortRb(value);
    else if constexpr (K == OdDbHeaderKind::Double)
        return realRb(value);
    else if constexpr (K == OdDbHeaderKind::String)
        return stringRb(value);
    else if constexpr (K == OdDbHeaderKind::Point2d)
        return point2dRb(value);
    else if constexpr (K == OdDbHeaderKind::Point3d)
        return point3dRb(value);
    else if constexpr (K == OdDbHeaderKind::Date)
        return realRb(value.julianFraction()); // the day number with the time of day
    else if constexpr (K == OdDbHeaderKind::Color)
        return colorRb(value);
    else
        return OdResBuf::newRb(330, value);
}

// Reads a buffer as the value type of kind K, or throws. Colours and records are resolved here
// again, so a setter called directly with a text works even when no mapper has run before it.
template <OdDbHeaderKind K>
typename OdDbHeaderValueType<K>::type headerValueOf(const OdDbDatabase* db, const OdResBuf& rb, const char16_t* name)
{
    if constexpr (K == OdDbHeaderKind::Int16)
        return rb.getInt16();
    else if constexpr (K == OdDbHeaderKind::Double)
        return rb.getDouble();
    else if constexpr (K == OdDbHeaderKind::String)
        return rb.getString();
    else if constexpr (K == OdDbHeaderKind::Point2d)
        return rb.getPoint2d();
    else if constexpr (K == OdDbHeaderKind::Point3d)
        return rb.getPoint3d();
    else if constexpr (K == OdDbHeaderKind::Color) {
        OdCmColor color;
        // Covers texts that name no colour, indexes outside 0 to 256 and buffers of other types,
        // all with the same refusal.
        if (!colorOf(rb, color))
            throw OdError_InvalidSysvarValue(OdString(name), OdString(u"not a colour"));
        return color;
    } else if constexpr (kNamesRecord<K>) {
        const OdDbObjectId id = recordOf<K>(db, rb);
        if (id.isNull()) {
            // Only a text can be quoted. For a refused layer name the message reads: no layer is
            // named "WALLS"; for an id that does not fit, the quotes stay empty.
            const QString given = rb.restype() == OdResBuf::kRtString ? rb.getString().toQString() : QString();
            throw OdError_InvalidSysvarValue(
                OdString(name),
                OdString(QStringLiteral("no %1 is named \"%2\"").arg(QString::fromUtf16(recordNoun(K)), given)));
        }
        return id;
    } else {
        // Reached by kinds without a rule above, such as an object id that is not a reference to a
        // named record. Their variables can be read, but setting them is refused.
        throw OdError(eNotApplicable);
    }
}

// A real that is not finite would end up in the drawing's file.
template <OdDbHeaderKind K>
void refuseNonFinite(const typename OdDbHeaderValueType<K>::type& value, const char16_t* name)
{
    // Refuses infinities and NaN for the Double kind; for other kinds the body is empty. The
    // headerSet_ functions call it before the database's setter, so a refused number changes
    // nothing.
    if constexpr (K == OdDbHeaderKind::Double) {
        if (!std::isfinite(value))
            throw OdError_InvalidSysvarValue(OdString(name));
    }
}

// Making a named UCS current brings its origin and axes with it: the name
// alone would leave the drawing's UCS contradicting it.
void applyUcs(OdDbDatabase* db, bool paper, const OdDbObjectId& id)
{
    // An id that does not open as a UCS record leaves origin and axes as they are.
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(id.openObject());
    if (ucs.isNull())
        return;
    const OdGeVector3d x = ucs->xAxis();
    const OdGeVector3d y = ucs->yAxis();
    // Paper space and model space each keep their own origin and axes, so only the set that
    // belongs to the changed variable is written.
    if (paper) {
        db->setPUCSORG(ucs->origin());
        db->setPUCSXDIR(OdGePoint3d(x.x, x.y, x.z));
        db->setPUCSYDIR(OdGePoint3d(y.x, y.y, y.z));
    } else {
        db->setUCSORG(ucs->origin());
        db->setUCSXDIR(OdGePoint3d(x.x, x.y, x.z));
        db->setUCSYDIR(OdGePoint3d(y.x, y.y, y.z));
    }
}

template <OdDbHeaderKind K>
void afterHeaderSet(OdDbDatabase* db, const char16_t* name, const typename OdDbHeaderValueType<K>::type& value)
{
    // The first letter of the variable's name tells the two spaces apart: a name beginning with P
    // sets the paper space UCS, any other the model space one. A new variable of this kind has to
    // follow that pattern. For other kinds nothing is done.
    if constexpr (K == OdDbHeaderKind::UcsRef)
        applyUcs(db, name[0] == u'P', value);
}

// Returns the pointer it was given, so that a getter can check and use the database in one
// expression.
const OdDbDatabase* checkedDatabase(const OdDbDatabase* db)
{
    if (!db)
        throw OdError(eInvalidInput);
    return db;
}

// Makes a getter and a setter for each line of the variable list. The setter does its checks first
// and stores last, so a refused value leaves the drawing unchanged; the UCS follow-up comes after
// the name is stored. These functions are not templates, so the compiler checks both branches of
// the if constexpr: even a date, whose setter only throws, needs a set accessor in the database.
// Joining u"" with #NAME gives the name as a UTF-16 literal.
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE)                                                          \
    OdResBufPtr headerGet_##NAME(const OdDbDatabase* db)                                                               \
    {                                                                                                                  \
        return headerValueRb<OdDbHeaderKind::KIND>(checkedDatabase(db)->get##NAME());                                  \
    }                                                                                                                  \
    void headerSet_##NAME(OdDbDatabase* db, const OdResBuf* rb)                                                        \
    {                                                                                                                  \
        needValue(rb);                                                                                                 \
        checkedDatabase(db);                                                                                           \
        if constexpr (OdDbHeaderKind::KIND == OdDbHeaderKind::Date) {                                                  \
            throw OdError(eIsWriteProtected);                                                                          \
        } else {                                                                                                       \
            const auto value = headerValueOf<OdDbHeaderKind::KIND>(db, *rb, u"" #NAME);                                \
            refuseNonFinite<OdDbHeaderKind::KIND>(value, u"" #NAME);                                                   \
            db->set##NAME(value);                                                                                      \
            afterHeaderSet<OdDbHeaderKind::KIND>(db, u"" #NAME, value);                                                \
        }                                                                                                              \
    }
#include "platform/drawing/db/OdDbHeaderVariables.def"

// One row of the generated table. Unlike Entry it has no default for the mapper, as headerMapper
// supplies one or null for every kind.
struct HeaderEntry
{
    const char16_t* name;
    // False for list lines whose SINCE is 99. Such a variable keeps its row, so the table still
    // matches the list, but it is not entered into the dictionary.
    bool byName;
    Getter getter;
    // Null for dates, which marks them as read-only in the same way as in the first table.
    Setter setter;
    Mapper mapper;
};

// Every saved header variable, by name; the dates are read-only (the
// drawing keeps them itself).
const HeaderEntry kHeaderEntries[] = {
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE)                                                          \
    {u"" #NAME, SINCE != 99, headerGet_##NAME,                                                                         \
     OdDbHeaderKind::KIND == OdDbHeaderKind::Date ? nullptr : headerSet_##NAME, headerMapper<OdDbHeaderKind::KIND>()},
#include "platform/drawing/db/OdDbHeaderVariables.def"
};
// Stops the build if the number of rows differs from the number of header variables the database
// counts.
static_assert(std::size(kHeaderEntries) == OdDbHeaderVar::kCount);

} // namespace

// Fills the dictionary in two passes, and their order matters: the second pass skips names that
// are already present, so the hand-written entries win only because they go in first.
void oddbInstallPlatformSysVars(OdRxDictionary* dictionary)
{
    if (!dictionary)
        throw OdError(eInvalidInput);
    for (const Entry& e : kEntries) {
        // Each variable gets an information object of its own, which the dictionary then holds
        // under the variable's name.
        OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
        info->getter = e.getter;
        info->setter = e.setter;
        info->mapper = e.mapper;
        dictionary->putAt(OdString(e.name), info);
    }
    // The entries above describe their variables more exactly; a header value of
    // the same name does not replace them.
    for (const HeaderEntry& e : kHeaderEntries) {
        // The test also passes over names that were in the dictionary before this call, so an
        // entry someone else made under a header variable's name is kept. The first pass makes no
        // such test.
        if (!e.byName || dictionary->has(OdString(e.name)))
            continue;
        OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
        info->getter = e.getter;
        info->setter = e.setter;
        info->mapper = e.mapper;
        dictionary->putAt(OdString(e.name), info);
    }
}
