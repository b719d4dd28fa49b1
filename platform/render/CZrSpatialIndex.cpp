#include "platform/render/CZrSpatialIndex.h"
#include "platform/drawing/InParts.h"
#include "platform/render/LayoutExtents.h"

#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrAlloc.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbObjectMemory.h"
#include "platform/drawing/db/OdDbPagesAhead.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QLoggingCategory>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

// Each block's tree as it is built: how many entities, and how many of them
// had to be measured then (the rest the read entered).
Q_LOGGING_CATEGORY(lcSpatialIndex, "orvel.render.index", QtWarningMsg)

namespace {

constexpr std::uint32_t kFanOut = 16;
constexpr std::size_t kTrimAfterEntries = 65536;
// A block of this many entities is measured by several threads.
constexpr std::size_t kEntitiesForThreads = 65536;
// A block of this many entities is drawn unsorted the first time (see Build).
constexpr std::size_t kEntitiesSortedAfterFirstPicture = 4096;
const std::string kAttachmentKey = "CZrSpatialIndex";

// Boxes are kept in single precision to halve the index; rounding outwards
// keeps every stored box around the true one, so no query misses an entity.
float Down(double value)
{
    if (!(value > -FLT_MAX))
        return -FLT_MAX;
    if (value >= FLT_MAX)
        return FLT_MAX;
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value)
        f = std::nextafter(f, -FLT_MAX);
    return f;
}

float Up(double value)
{
    if (!(value < FLT_MAX))
        return FLT_MAX;
    if (value <= -FLT_MAX)
        return -FLT_MAX;
    float f = static_cast<float>(value);
    if (static_cast<double>(f) < value)
        f = std::nextafter(f, FLT_MAX);
    return f;
}

template <class A, class B>
bool Overlaps(const A& a, const B& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

struct QueryBox
{
    float minX, minY, maxX, maxY;
};

QueryBox ToQueryBox(const OdGeExtents3d& box)
{
    return {Down(box.minPoint().x), Down(box.minPoint().y), Up(box.maxPoint().x), Up(box.maxPoint().y)};
}

bool HasFiniteBox(const OdGeExtents3d& box)
{
    if (!box.isValidExtents())
        return false;
    for (double v : {box.minPoint().x, box.minPoint().y, box.maxPoint().x, box.maxPoint().y})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

CZrSpatialIndex& CZrSpatialIndex::Of(OdDbDatabase* database)
{
    if (OdRxObject* kept = database->attachment(kAttachmentKey))
        return *static_cast<CZrSpatialIndex*>(kept);
    OdSmartPtr<CZrSpatialIndex> index = OdRxObjectImpl<CZrSpatialIndex>::createObject(database);
    if (index.isNull())
        throw std::bad_alloc();
    CZrSpatialIndex& result = *index;
    database->addReactor(index.get());
    database->setAttachment(kAttachmentKey, OdRxObjectPtr(index.get()));
    return result;
}

CZrSpatialIndex* CZrSpatialIndex::Existing(OdDbDatabase* database)
{
    OdRxObject* kept = database ? database->attachment(kAttachmentKey) : nullptr;
    return kept ? static_cast<CZrSpatialIndex*>(kept) : nullptr;
}

CZrSpatialIndex::CZrSpatialIndex(OdDbDatabase* database) : m_database(database) {}

CZrSpatialIndex::~CZrSpatialIndex()
{
    Settle();
    if (m_database)
        m_database->removeReactor(this);
}

void CZrSpatialIndex::goodbye(const OdDbDatabase*)
{
    Settle();
    m_database = nullptr;
    ++m_changes;
    m_trees.clear();
    m_packed.clear();
    m_pending.clear();
    m_asRead.clear();
    m_readBits.clear();
}

CZrSpatialIndex::Entry CZrSpatialIndex::BoxEntry(std::uint32_t number, const OdGeExtents3d& box)
{
    return Entry(Down(box.minPoint().x), Down(box.minPoint().y), Up(box.maxPoint().x), Up(box.maxPoint().y), number,
                 Shape::Other);
}

OdDbObjectId CZrSpatialIndex::IdOf(std::uint32_t number) const
{
    return m_database->objectIdAt(number);
}

void CZrSpatialIndex::SetPacked(std::uint32_t number, bool packed)
{
    if (number / 64 >= m_packed.size()) {
        if (!packed)
            return;
        m_packed.resize(std::max<std::size_t>(number / 64 + 1, (m_database->objectNumberCount() + 63) / 64));
    }
    const std::uint64_t bit = std::uint64_t{1} << (number % 64);
    m_packed[number / 64] = packed ? m_packed[number / 64] | bit : m_packed[number / 64] & ~bit;
}

void CZrSpatialIndex::DropTrees()
{
    Settle();
    m_trees.clear();
    m_packed.clear();
}

namespace {

// A line drawn as its layer draws it: the layer's linetype at the scale of 1
// and the layer's line weight. Only such a line is drawn from the index,
// whose look knows a line's layer and colour index and nothing else (a true
// colour is drawn from the entity).
bool DrawnAsItsLayer(const OdDbEntity* line, const OdDbObjectId& byLayer)
{
    const OdDbObjectId linetype = line->linetypeId();
    return (linetype.isNull() || linetype == byLayer) && line->linetypeScale() == 1.0 &&
           line->lineWeight() == OdDb::kLnWtByLayer && !line->hasTrueColor();
}

} // namespace

void CZrSpatialIndex::DescribeLine(Entry& entry, const OdDbEntity* entity)
{
    if (entity->isA() != OdDbLine::desc() || !entity->visibility() ||
        !DrawnAsItsLayer(entity, m_database ? m_database->getLinetypeByLayerId() : OdDbObjectId()))
        return;
    const auto* line = static_cast<const OdDbLine*>(entity);
    if (line->thickness() != 0.0)
        return;
    const OdGePoint3d a = line->startPoint();
    const OdGePoint3d b = line->endPoint();
    // The box must be the ends' own box, so the ends can be read back from it.
    if (entry.minX != Down(std::min(a.x, b.x)) || entry.maxX != Up(std::max(a.x, b.x)) ||
        entry.minY != Down(std::min(a.y, b.y)) || entry.maxY != Up(std::max(a.y, b.y)))
        return;
    SetLineLook(entry, ShapeOfLine(a, b), entity->layerId(), entity->colorIndex());
}

CZrSpatialIndex::Shape CZrSpatialIndex::ShapeOfLine(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return (a.x <= b.x) == (a.y <= b.y) ? Shape::RisingLine : Shape::FallingLine;
}

void CZrSpatialIndex::SetLineLook(Entry& entry, Shape shape, const OdDbObjectId& layer, std::int16_t colour)
{
    const auto key = std::make_pair(static_cast<const void*>(layer.stub()), colour);
    auto found = m_lookIndex.find(key);
    if (found == m_lookIndex.end()) {
        if (m_looks.size() > kMostLooks)
            return; // drawn from the entity instead
        found = m_lookIndex.emplace(key, std::uint32_t(m_looks.size())).first;
        m_looks.push_back({layer, colour});
    }
    entry.look = found->second;
    entry.shape = std::uint32_t(shape);
}

void CZrSpatialIndex::Note(const OdDbObject* object)
{
    // While the drawing is read its objects are appended half made: the read
    // tells each entity once it is whole (entitiesRead).
    if (m_database && m_database->isLoading()) {
        ++m_changes;
        return;
    }
    // The active viewport's record follows every zoom and pan of the view; it
    // holds no entity, and what of it shows in a picture (the render mode)
    // the view keys itself. Counted, it would make every pan draw all again.
    if (object && !OdDbViewportTableRecord::cast(object).isNull())
        return;
    ++m_changes;
    // A block whose entity changed after the read is measured afresh.
    if (!m_asRead.empty() && object && OdDbEntity::cast(object)) {
        m_asRead.erase(object->ownerId());
        if (m_asRead.empty())
            m_readBits = {};
    }
    // Nothing is indexed before the first query, and only entities ever are.
    if (m_trees.empty() || !object || !OdDbEntity::cast(object) || object->objectId().isNull())
        return;
    m_pending.try_emplace(object->objectId(), object->ownerId());
}

void CZrSpatialIndex::entitiesRead(const OdDbDatabase*, const OdDbEntity* const* entities, std::size_t count)
{
    if (!m_database)
        return;
    // The entity has just been read, so what it holds is at hand: entering
    // a plain line costs the read a few rounded numbers, where the first
    // picture would have to fetch every line again from memory.
    OdDbObjectId blockId;
    AsRead* block = nullptr;
    std::pair<const void*, std::int16_t> lastLook{nullptr, 0};
    std::uint32_t lastNumber = 0;
    bool knowsLast = false;
    const OdDbObjectId byLayer = m_database->getLinetypeByLayerId();
    for (std::size_t i = 0; i < count; ++i) {
        const OdDbEntity* entity = entities[i];
        if (entity->isA() != OdDbLine::desc())
            continue;
        const auto* line = static_cast<const OdDbLine*>(entity);
        const OdGePoint3d a = line->startPoint(), b = line->endPoint();
        OdGeExtents3d box(a, a);
        box.addPoint(b);
        if (line->thickness() != 0.0 || !HasFiniteBox(box) || entity->ownerId().isNull())
            continue; // measured when first asked
        if (!block || entity->ownerId() != blockId) {
            blockId = entity->ownerId();
            block = &m_asRead[blockId];
        }
        const std::uint32_t number = m_database->objectNumber(entity->objectId());
        Entry entry = BoxEntry(number, box);
        if (line->visibility() && DrawnAsItsLayer(line, byLayer)) {
            // Lines come in runs of one layer and colour: the look is found once a run.
            const auto key = std::make_pair(static_cast<const void*>(line->layerId().stub()), line->colorIndex());
            if (!knowsLast || key != lastLook) {
                Entry probe;
                probe.shape = std::uint32_t(Shape::Other);
                SetLineLook(probe, Shape::RisingLine, line->layerId(), line->colorIndex());
                knowsLast = ShapeOf(probe) != Shape::Other;
                lastLook = key;
                lastNumber = probe.look;
            }
            if (knowsLast) {
                entry.look = lastNumber;
                entry.shape = std::uint32_t(ShapeOfLine(a, b));
            }
        }
        // The model space takes room for the whole drawing with its first line;
        // a block definition, often one of hundreds with a few lines each, only
        // once it proves large.
        if (block->entries.size() == block->entries.capacity()) {
            block->ForgetAhead(); // the room is about to move
            if (block->entries.size() >= kEntitiesForThreads || blockId == m_database->getModelSpaceId())
                RoomForTheRead(block->entries);
        }
        if (block->entries.size() >= block->residentTo)
            ResidentAhead(*block);
        block->entries.push_back(entry);
        block->extents.addPoint(box.minPoint());
        block->extents.addPoint(box.maxPoint());
        if (number / 64 >= m_readBits.size())
            m_readBits.resize(std::max<std::size_t>(number / 64 + 1, (m_database->objectNumberCount() + 63) / 64));
        m_readBits[number / 64] |= std::uint64_t{1} << (number % 64);
    }
}

void CZrSpatialIndex::RoomForTheRead(std::vector<Entry>& entries) const
{
    // Growing a large block's entries by doubling writes each page twice over,
    // and a fresh page costs far more than the entry written in it. The handle
    // seed bounds the file's objects: room for that many is taken at once
    // (pages not written take no memory), within reason.
    constexpr std::uint64_t kMostRoom = std::uint64_t{1} << 24;
    const std::uint64_t seed = std::min(m_database->handseed().value(), kMostRoom);
    if (seed <= entries.size())
        return;
    try {
        entries.reserve(std::size_t(seed));
    } catch (const std::bad_alloc&) {
        // Grows as it comes.
    }
}

void CZrSpatialIndex::AsRead::ForgetAhead()
{
    if (ahead && ahead->room)
        odForgetPagesAhead(ahead->room);
    if (ahead)
        ahead->room = nullptr;
}

void CZrSpatialIndex::ResidentAhead(AsRead& block)
{
    // A step at a time, doubling up to a size the processor's cache holds, so
    // a small block takes little room ahead and the pages the system has just
    // cleared are still in the cache when the entries are written. Once the
    // steps are that large, the step after is made ready on the pages' helper
    // thread meanwhile; where the helper is behind, the step is made here.
    constexpr std::size_t kFirstStep = std::size_t{4} << 10;
    constexpr std::size_t kLargestStep = std::size_t{128} << 10;
    constexpr std::size_t kReadyAheadStep = std::size_t{64} << 10; // no more room unused than the steps leave
    std::vector<Entry>& entries = block.entries;
    if (entries.capacity() * sizeof(Entry) < kLargestStep) {
        // Small room, grown by doubling: its few pages fault in as they come.
        block.residentTo = entries.capacity();
        return;
    }
    Entry* const room = entries.data();
    if (block.ahead && block.ahead->room == room) {
        const char* ready = block.ahead->ready.load(std::memory_order_acquire);
        const std::size_t readyTo =
            ready ? std::size_t(ready - reinterpret_cast<const char*>(room)) / sizeof(Entry) : 0;
        block.residentTo = std::max(block.residentTo, std::min(readyTo, entries.capacity()));
    }
    if (entries.size() >= block.residentTo) {
        const std::size_t from = entries.size();
        std::size_t to = 0;
        if (block.ahead && block.ahead->room == room && block.ahead->askedTo > from) {
            to = block.ahead->askedTo; // the helper is behind: what it was asked for is made here too, and no more
        } else {
            block.residentStep = std::clamp(block.residentStep * 2, kFirstStep, kLargestStep);
            to = std::min(entries.capacity(), from + block.residentStep / sizeof(Entry));
        }
        odMakeResident(entries.data() + from, (to - from) * sizeof(Entry));
        block.residentTo = to;
    }
    if (block.residentStep < kLargestStep || block.residentTo >= entries.capacity())
        return;
    if (!block.ahead)
        block.ahead = std::make_unique<AsRead::Ahead>();
    AsRead::Ahead& ahead = *block.ahead;
    if (ahead.room != room) {
        ahead.room = room;
        ahead.askedTo = 0;
        ahead.ready.store(nullptr, std::memory_order_relaxed);
    }
    if (ahead.askedTo > block.residentTo)
        return;
    const std::size_t next = std::min(entries.capacity(), block.residentTo + kReadyAheadStep / sizeof(Entry));
    char* const start = reinterpret_cast<char*>(room);
    if (odAskPagesAhead(room, start + block.residentTo * sizeof(Entry), start + next * sizeof(Entry), &ahead.ready))
        ahead.askedTo = next;
}

bool CZrSpatialIndex::TakeAsRead(const OdDbObjectId& blockId, const OdDbEntityIdList& ids, std::vector<Entry>& entries,
                                 OdGeExtents3d& extents, std::vector<OdDbObjectId>& others)
{
    const auto found = m_asRead.find(blockId);
    if (found == m_asRead.end())
        return false;
    std::size_t entered = 0;
    for (const OdDbObjectId& id : ids) {
        if (IsRead(m_database->objectNumber(id)))
            ++entered;
        else
            others.push_back(id);
    }
    AsRead read = std::move(found->second);
    m_asRead.erase(found);
    read.ForgetAhead(); // the entries' room goes to the tree
    if (m_asRead.empty())
        m_readBits = {};
    // Every entry must still stand for one of the block's entities; a block
    // changed in a way no event told is measured whole.
    if (entered != read.entries.size()) {
        others.clear();
        return false;
    }
    entries = std::move(read.entries);
    if (read.extents.isValidExtents()) {
        extents.addPoint(read.extents.minPoint());
        extents.addPoint(read.extents.maxPoint());
    }
    return true;
}

void CZrSpatialIndex::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
    Note(object);
}
void CZrSpatialIndex::objectUnAppended(const OdDbDatabase*, const OdDbObject* object)
{
    Note(object);
}
void CZrSpatialIndex::objectReAppended(const OdDbDatabase*, const OdDbObject* object)
{
    Note(object);
}
void CZrSpatialIndex::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
    Note(object);
}
void CZrSpatialIndex::objectErased(const OdDbDatabase*, const OdDbObject* object, bool)
{
    Note(object);
}

CZrSpatialIndex::BlockTree& CZrSpatialIndex::TreeOf(const OdDbObjectId& blockId, bool mayStayUnsorted)
{
    Settle();
    ApplyPending();
    auto found = m_trees.find(blockId);
    if (found == m_trees.end()) {
        found = m_trees.try_emplace(blockId).first;
        Build(blockId, found->second);
    }
    BlockTree& tree = found->second;
    if (tree.unsorted && !mayStayUnsorted)
        Sort(tree);
    return tree;
}

void CZrSpatialIndex::Settle()
{
    if (m_sorter.joinable())
        m_sorter.join();
}

void CZrSpatialIndex::SortInBackground()
{
    Settle();
    std::vector<BlockTree*> unsorted;
    for (auto& [blockId, tree] : m_trees)
        if (tree.unsorted)
            unsorted.push_back(&tree);
    if (unsorted.empty())
        return;
    try {
        // Until it is joined the thread alone touches these trees: every
        // use of a tree settles first, and database events only note.
        m_sorter = std::thread([this, unsorted] {
            for (BlockTree* tree : unsorted) {
                try {
                    Sort(*tree);
                } catch (...) {
                    // Memory ran out, say: the tree stays unsorted, and
                    // walks go through its entries until it is sorted
                    // when next asked.
                }
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: each is sorted when next asked.
    }
}

void CZrSpatialIndex::Build(const OdDbObjectId& blockId, BlockTree& tree)
{
    std::vector<Entry> entries;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    if (block.isNull())
        return;
    const OdDbEntityIdList& ids = block->entityIds();
    // The block's extents are measured on the way, as LayoutExtents would.
    tree.extents = OdGeExtents3d();
    tree.extentsAt = m_changes;
    const auto enter = [&](const OdDbObjectId& id, const OdDbEntity* entity) {
        const std::uint32_t number = m_database->objectNumber(id);
        OdGeExtents3d box;
        const OdResult measured = entity->getGeomExtents(box);
        if (measured == eOk && box.isValidExtents() && CountsInExtents(entity)) {
            tree.extents.addPoint(box.minPoint());
            tree.extents.addPoint(box.maxPoint());
        }
        if (measured == eOk && HasFiniteBox(box)) {
            entries.push_back(BoxEntry(number, box));
            DescribeLine(entries.back(), entity);
        } else
            tree.unbounded.push_back(number);
    };
    std::vector<OdDbObjectId> others;
    std::size_t measured = ids.size();
    if (TakeAsRead(blockId, ids, entries, tree.extents, others)) {
        // The read entered the plain lines; the rest are measured here.
        measured = others.size();
        entries.reserve(entries.size() + others.size());
        for (const OdDbObjectId& id : others)
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get()); !entity.isNull())
                enter(id, entity.get());
    } else if (ids.size() >= kEntitiesForThreads && PartsForLargeWork() > 1) {
        // The plain lines of a large block are measured by several threads
        // while this one waits; everything else is measured here after them.
        for (const OdDbObjectId& id : EnterPlainLines(ids, entries, tree.extents))
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get()); !entity.isNull())
                enter(id, entity.get());
    } else {
        entries.reserve(ids.size()); // the tree keeps this vector: no room to spare
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            if (OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get()); !entity.isNull())
                enter(it->objectId(), entity.get());
    }
    // A block's first picture is drawn from its entries as they came (a
    // pass over them costs far less than sorting them first: for 10k lines
    // the sort was 3.8 M instructions on the window's thread before the
    // drawing's first picture, the pass under 0.2 M); the tree is sorted when
    // a query needs it or in the background after the picture. A small block
    // (a block definition, say) is sorted at once: a thread to sort it costs
    // more than the sort.
    const bool large = entries.size() >= kEntitiesSortedAfterFirstPicture;
    Pack(tree, std::move(entries), !large);
    // Opening every entity of a large block leaves holes in the heap behind
    // the kept tree; give them back.
    if (measured >= kTrimAfterEntries)
        zrShrinkAllPools();
    m_measured += measured;
    qCInfo(lcSpatialIndex, "index: a block of %zu entities, %zu measured when first asked", ids.size(), measured);
}

std::vector<OdDbObjectId> CZrSpatialIndex::EnterPlainLines(const OdDbEntityIdList& ids, std::vector<Entry>& entries,
                                                           OdGeExtents3d& extents)
{
    // Each thread measures runs of the ids and writes a plain line's entry
    // straight into the place of its id among the entries: a million lines
    // are not first gathered in per-thread lists and copied after, which
    // would hold them twice at the moment the drawing's memory is highest.
    // A line's layer and colour are numbered among the thread's own first
    // (the index's looks grow on this thread only) and renumbered after.
    // Each entity is opened by one thread only, and a plain line's box is its
    // ends' box, read without the measuring the application may do for other
    // entities.
    struct Share
    {
        std::map<std::pair<const void*, std::int16_t>, std::uint32_t> lookNumbers;
        std::vector<Look> shareLooks;
        std::vector<std::uint32_t> numbered; // the index's look of each of shareLooks, or kNoLook
        std::vector<OdDbObjectId> others;
        OdGeExtents3d extents; // of its lines
    };
    struct Run
    {
        std::size_t share = 0;
        std::size_t lines = 0; // entries written at the run's start, in order
    };
    constexpr std::uint32_t kNoLook = ~std::uint32_t{0};
    constexpr std::size_t kRun = 8192;
    const std::size_t parts = PartsForLargeWork();
    const std::size_t base = entries.size();
    std::vector<Share> shares(parts);
    std::vector<Run> runs((ids.size() + kRun - 1) / kRun);
    entries.resize(base + ids.size()); // left unset: each run fills its own
    const OdDbObjectId byLayer = m_database->getLinetypeByLayerId();
    RunInRuns(parts, ids.size(), kRun, [&](std::size_t part, std::size_t begin, std::size_t end) {
        Share& share = shares[part];
        Run& run = runs[begin / kRun];
        run.share = part;
        Entry* into = entries.data() + base + begin;
        for (std::size_t i = begin; i < end; ++i) {
            OdDbObjectPtr object = ids[i].openObject();
            if (object.isNull())
                continue; // erased
            const auto* line = object->isA() == OdDbLine::desc() ? static_cast<const OdDbLine*>(object.get()) : nullptr;
            const OdGePoint3d a = line ? line->startPoint() : OdGePoint3d(),
                              b = line ? line->endPoint() : OdGePoint3d();
            OdGeExtents3d box(a, a);
            box.addPoint(b);
            if (!line || line->thickness() != 0.0 || !HasFiniteBox(box)) {
                share.others.push_back(ids[i]);
                continue;
            }
            share.extents.addPoint(box.minPoint());
            share.extents.addPoint(box.maxPoint());
            Entry& entry = into[run.lines++];
            entry = BoxEntry(m_database->objectNumber(ids[i]), box);
            // A hidden line is drawn from its entity; a visible one notes
            // the share's number of its look until renumbered.
            if (line->visibility() && DrawnAsItsLayer(line, byLayer)) {
                const auto key = std::make_pair(static_cast<const void*>(line->layerId().stub()), line->colorIndex());
                const std::uint32_t look =
                    share.lookNumbers.try_emplace(key, std::uint32_t(share.shareLooks.size())).first->second;
                if (look == share.shareLooks.size())
                    share.shareLooks.push_back({line->layerId(), line->colorIndex()});
                entry.look = look;
                entry.shape = std::uint32_t(ShapeOfLine(a, b));
            }
        }
    });
    // The shares' look numbers as the index's (on this thread: the index's
    // looks grow); a look that finds no number leaves its lines to be drawn
    // from their entities.
    std::vector<OdDbObjectId> others;
    for (Share& share : shares) {
        share.numbered.resize(share.shareLooks.size(), kNoLook);
        for (std::size_t k = 0; k < share.shareLooks.size(); ++k) {
            Entry probe;
            probe.shape = std::uint32_t(Shape::Other);
            SetLineLook(probe, Shape::RisingLine, share.shareLooks[k].layer, share.shareLooks[k].colour);
            if (ShapeOf(probe) != Shape::Other)
                share.numbered[k] = probe.look;
        }
        if (share.extents.isValidExtents()) {
            extents.addPoint(share.extents.minPoint());
            extents.addPoint(share.extents.maxPoint());
        }
        others.insert(others.end(), share.others.begin(), share.others.end());
        share.others = {};
    }
    RunInRuns(parts, runs.size(), 1, [&](std::size_t, std::size_t begin, std::size_t) {
        const Run& run = runs[begin];
        const std::vector<std::uint32_t>& numbered = shares[run.share].numbered;
        Entry* const first = entries.data() + base + begin * kRun;
        for (Entry* entry = first; entry != first + run.lines; ++entry) {
            if (ShapeOf(*entry) == Shape::Other)
                continue;
            const std::uint32_t look = numbered[entry->look];
            if (look == kNoLook)
                entry->shape = std::uint32_t(Shape::Other);
            else
                entry->look = look;
        }
    });
    // Runs that held other entities leave gaps: the lines close up in order.
    std::size_t filled = base;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Entry* from = entries.data() + base + r * kRun;
        if (entries.data() + filled != from)
            std::move(from, from + runs[r].lines, entries.data() + filled);
        filled += runs[r].lines;
    }
    entries.resize(filled);
    return others;
}

// Sort-tile-recursive packing: leaves of kFanOut neighbours, tiled first by
// X then by Y, and each level above grouping kFanOut consecutive nodes.
void CZrSpatialIndex::Pack(BlockTree& tree, std::vector<Entry> entries, bool sortNow)
{
    for (const Entry& e : tree.packed)
        SetPacked(e.number, false);
    tree.nodes.clear();
    tree.levels.clear();
    tree.stale = 0;
    tree.loose.clear();
    for (const Entry& e : entries)
        SetPacked(e.number, true);
    tree.packed = std::move(entries);
    tree.unsorted = !tree.packed.empty();
    if (sortNow)
        Sort(tree);
}

void CZrSpatialIndex::Sort(BlockTree& tree)
{
    tree.nodes.clear();
    tree.levels.clear();
    // Unsorted (walked entry by entry) until the whole tree stands: a sort
    // that fails on the way leaves every entry in place, only reordered.
    tree.unsorted = true;
    try {
        SortEntriesAndLink(tree);
    } catch (...) {
        tree.nodes.clear();
        tree.nodes.shrink_to_fit();
        tree.levels.clear();
        throw;
    }
    tree.unsorted = false;
}

void CZrSpatialIndex::SortEntriesAndLink(BlockTree& tree)
{
    std::vector<Entry>& entries = tree.packed;
    const std::size_t n = entries.size();
    if (n == 0)
        return;
    auto centreX = [](const Entry& e) { return double(e.minX) + double(e.maxX); };
    auto centreY = [](const Entry& e) { return double(e.minY) + double(e.maxY); };
    const auto byX = [&](const Entry& a, const Entry& b) { return centreX(a) < centreX(b); };
    const auto byY = [&](const Entry& a, const Entry& b) { return centreY(a) < centreY(b); };
    // A large block is sorted on several threads, in place: the entries are
    // split into runs by X (each split halving a range about its middle
    // entry, the halves split side by side), the runs sorted each on its own,
    // then the slices. Merging sorted runs instead would need a second copy
    // of all the entries while the drawing's memory is at its highest.
    const std::size_t parts = n >= kEntitiesForThreads ? PartsForLargeWork() : 1;
    const auto at = [&](std::size_t i) { return entries.begin() + std::ptrdiff_t(std::min(n, i)); };
    const std::size_t run = (n + parts - 1) / parts;
    for (std::size_t width = std::bit_ceil(parts); width > 1; width /= 2) {
        RunInParts((parts + width - 1) / width, [&](std::size_t range) {
            const std::size_t first = range * width;
            if (first + width / 2 < parts)
                std::nth_element(at(first * run), at((first + width / 2) * run), at((first + width) * run), byX);
        });
    }
    RunInParts(parts, [&](std::size_t part) { std::sort(at(part * run), at((part + 1) * run), byX); });
    const std::size_t leaves = (n + kFanOut - 1) / kFanOut;
    const std::size_t slices = std::max<std::size_t>(1, std::size_t(std::ceil(std::sqrt(double(leaves)))));
    const std::size_t perSlice = slices * kFanOut;
    RunInParts(parts, [&](std::size_t part) {
        for (std::size_t start = part * perSlice; start < n; start += parts * perSlice)
            std::sort(at(start), at(start + perSlice), byY);
    });
    const std::size_t leafNodes = (n + kFanOut - 1) / kFanOut;
    tree.nodes.reserve(leafNodes + leafNodes / (kFanOut - 1) + 8);

    constexpr Node kEmpty{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    auto grow = [](Node& node, const auto& box) {
        node.minX = std::min(node.minX, box.minX);
        node.minY = std::min(node.minY, box.minY);
        node.maxX = std::max(node.maxX, box.maxX);
        node.maxY = std::max(node.maxY, box.maxY);
    };
    tree.levels.assign(1, 0);
    for (std::size_t i = 0; i < n; i += kFanOut) {
        Node node = kEmpty;
        for (std::size_t k = i; k < std::min<std::size_t>(n, i + kFanOut); ++k)
            grow(node, tree.packed[k]);
        tree.nodes.push_back(node);
    }
    tree.levels.push_back(std::uint32_t(tree.nodes.size()));
    while (tree.levels.back() - tree.levels[tree.levels.size() - 2] > 1) {
        const std::size_t levelStart = tree.levels[tree.levels.size() - 2];
        const std::size_t levelEnd = tree.levels.back();
        for (std::size_t i = levelStart; i < levelEnd; i += kFanOut) {
            Node node = kEmpty;
            for (std::size_t k = i; k < std::min<std::size_t>(levelEnd, i + kFanOut); ++k)
                grow(node, tree.nodes[k]);
            tree.nodes.push_back(node);
        }
        tree.levels.push_back(std::uint32_t(tree.nodes.size()));
    }
}

void CZrSpatialIndex::ApplyPending()
{
    if (m_pending.empty())
        return;
    const std::unordered_map<OdDbObjectId, OdDbObjectId> pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& [id, filedUnder] : pending) {
        if (BlockDefinitionChanged(id)) {
            // A block reference's box depends on the block's contents; editing a
            // definition is rare, so every tree is simply built again when asked.
            DropTrees();
            return;
        }
        // Take the entity out of wherever it was filed ...
        if (auto tree = m_trees.find(filedUnder); tree != m_trees.end()) {
            BlockTree& t = tree->second;
            const std::uint32_t number = m_database->objectNumber(id);
            if (t.loose.erase(number) == 0) {
                auto unbounded = std::find(t.unbounded.begin(), t.unbounded.end(), number);
                if (unbounded != t.unbounded.end())
                    t.unbounded.erase(unbounded);
                else if (IsPacked(number)) {
                    SetPacked(number, false);
                    ++t.stale;
                }
            }
        }
        // ... and file it again as it is now.
        Place(id);
    }
    for (auto& [blockId, tree] : m_trees) {
        const std::size_t changed = tree.loose.size() + tree.stale;
        if (changed <= std::max<std::size_t>(256, tree.packed.size() / 4))
            continue;
        std::vector<Entry> entries;
        entries.reserve(tree.packed.size() - tree.stale + tree.loose.size());
        for (const Entry& e : tree.packed)
            if (IsPacked(e.number))
                entries.push_back(e);
        for (const auto& [number, e] : tree.loose)
            entries.push_back(e);
        Pack(tree, std::move(entries));
    }
}

bool CZrSpatialIndex::BlockDefinitionChanged(const OdDbObjectId& id) const
{
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead, true).get());
    if (entity.isNull())
        return false;
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().openObject().get());
    return !owner.isNull() && !owner->isLayout();
}

void CZrSpatialIndex::Place(const OdDbObjectId& id)
{
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
    if (entity.isNull())
        return; // erased or undone away
    const OdDbObjectId owner = entity->ownerId();
    auto tree = m_trees.find(owner);
    if (tree == m_trees.end())
        return; // its block is indexed from scratch when first asked
    const std::uint32_t number = m_database->objectNumber(id);
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) == eOk && HasFiniteBox(box)) {
        Entry entry = BoxEntry(number, box);
        DescribeLine(entry, entity.get());
        tree->second.loose[number] = entry;
    } else
        tree->second.unbounded.push_back(number);
}

template <typename Visit>
void CZrSpatialIndex::Walk(const OdDbObjectId& blockId, const OdGeExtents3d& box, Visit visit)
{
    if (!m_database || !box.isValidExtents())
        return;
    WalkTree(TreeOf(blockId), box, visit);
}

template <typename Visit>
void CZrSpatialIndex::WalkTree(const BlockTree& tree, const OdGeExtents3d& box, Visit visit) const
{
    const QueryBox query = ToQueryBox(box);
    if (tree.unsorted) {
        for (const Entry& e : tree.packed)
            if (Overlaps(e, query) && (tree.stale == 0 || IsPacked(e.number)))
                visit(IdOf(e.number), &e);
    } else if (!tree.nodes.empty()) {
        struct Place
        {
            std::uint32_t node;
            std::uint32_t level; // 0 for a leaf
        };
        std::vector<Place> stack{{std::uint32_t(tree.nodes.size() - 1), std::uint32_t(tree.levels.size() - 2)}};
        while (!stack.empty()) {
            const Place place = stack.back();
            stack.pop_back();
            if (!Overlaps(tree.nodes[place.node], query))
                continue;
            const std::size_t nth = (place.node - tree.levels[place.level]) * std::size_t{kFanOut};
            if (place.level > 0) {
                const std::uint32_t below = tree.levels[place.level - 1];
                const std::size_t end = std::min<std::size_t>(below + nth + kFanOut, tree.levels[place.level]);
                for (std::size_t k = below + nth; k < end; ++k)
                    stack.push_back({std::uint32_t(k), place.level - 1});
                continue;
            }
            const std::size_t end = std::min(nth + kFanOut, tree.packed.size());
            for (std::size_t k = nth; k < end; ++k) {
                const Entry& e = tree.packed[k];
                if (Overlaps(e, query) && (tree.stale == 0 || IsPacked(e.number)))
                    visit(IdOf(e.number), &e);
            }
        }
    }
    for (const auto& [number, e] : tree.loose)
        if (Overlaps(e, query))
            visit(IdOf(number), &e);
    for (std::uint32_t number : tree.unbounded)
        visit(IdOf(number), nullptr);
}

void CZrSpatialIndex::Query(const OdDbObjectId& blockId, const OdGeExtents3d& box, const Visitor& visit)
{
    Walk(blockId, box, [&](const OdDbObjectId& id, const Entry*) { visit(id); });
}

void CZrSpatialIndex::QueryForDrawing(const OdDbObjectId& blockId, const OdGeExtents3d& box,
                                      const DrawingVisitor& visit)
{
    Walk(blockId, box, [&](const OdDbObjectId& id, const Entry* e) {
        if (!e || ShapeOf(*e) == Shape::Other) {
            visit(id, nullptr);
            return;
        }
        const Look& look = m_looks[e->look];
        const bool rising = ShapeOf(*e) == Shape::RisingLine;
        const PlainLine line{
            e->minX, rising ? e->minY : e->maxY, e->maxX, rising ? e->maxY : e->minY, look.layer, look.colour, e->look};
        visit(id, &line);
    });
}

template <typename Walker>
void CZrSpatialIndex::InBatches(Walker walk, const DrawingBatchVisitor& visit) const
{
    constexpr std::size_t kBatch = 512;
    DrawingItem batch[kBatch];
    std::size_t filled = 0;
    walk([&](const OdDbObjectId& id, const Entry* e) {
        DrawingItem& item = batch[filled++];
        item.id = id;
        item.bounded = e != nullptr;
        item.plain = e && ShapeOf(*e) != Shape::Other;
        if (e) {
            const bool falling = ShapeOf(*e) == Shape::FallingLine;
            item.x0 = e->minX;
            item.y0 = falling ? e->maxY : e->minY;
            item.x1 = e->maxX;
            item.y1 = falling ? e->minY : e->maxY;
            item.look = e->look;
        }
        if (filled == kBatch) {
            visit(batch, filled);
            filled = 0;
        }
    });
    if (filled != 0)
        visit(batch, filled);
}

void CZrSpatialIndex::QueryForDrawingInBatches(const OdDbObjectId& blockId, const OdGeExtents3d& box,
                                               const DrawingBatchVisitor& visit)
{
    if (!m_database || !box.isValidExtents())
        return;
    // A picture passes over a tree not yet sorted entry by entry, as the
    // first picture of a block does (see Build); the view has it sorted in
    // the background once the picture is drawn.
    const BlockTree& tree = TreeOf(blockId, true);
    InBatches([&](const auto& each) { WalkTree(tree, box, each); }, visit);
}

bool CZrSpatialIndex::MeasuredExtents(const OdDbObjectId& blockId, OdGeExtents3d& extents)
{
    if (!m_database)
        return false;
    const BlockTree& tree = TreeOf(blockId, true);
    if (tree.extentsAt != m_changes)
        return false;
    extents = tree.extents;
    return true;
}

bool CZrSpatialIndex::BuiltOrEnteredWhileRead(const OdDbObjectId& blockId) const
{
    return m_database && (m_trees.count(blockId) != 0 || m_asRead.count(blockId) != 0);
}

void CZrSpatialIndex::Prepare(const OdDbObjectId& blockId)
{
    if (m_database)
        TreeOf(blockId, true);
}

void CZrSpatialIndex::QueryPreparedForDrawing(const OdDbObjectId& blockId, const OdGeExtents3d& box,
                                              const DrawingBatchVisitor& visit) const
{
    if (!m_database || !box.isValidExtents() || !m_pending.empty())
        return;
    const auto found = m_trees.find(blockId);
    if (found == m_trees.end())
        return;
    InBatches([&](const auto& each) { WalkTree(found->second, box, each); }, visit);
}

CZrSpatialIndex::PlainLine CZrSpatialIndex::LookAt(std::uint32_t look) const
{
    return look < m_looks.size() ? PlainLine{0, 0, 0, 0, m_looks[look].layer, m_looks[look].colour, look}
                                 : PlainLine{0, 0, 0, 0, OdDbObjectId(), 256, look};
}

std::vector<OdDbObjectId> CZrSpatialIndex::Query(const OdDbObjectId& blockId, const OdGeExtents3d& box)
{
    std::vector<OdDbObjectId> ids;
    Query(blockId, box, [&](const OdDbObjectId& id) { ids.push_back(id); });
    return ids;
}

std::unordered_map<OdDbObjectId, OdGeExtents3d> CZrSpatialIndex::Boxes(const OdDbObjectId& blockId)
{
    BlockTree& tree = TreeOf(blockId, true);
    auto asBox = [](const Entry& e) {
        return OdGeExtents3d(OdGePoint3d(e.minX, e.minY, 0), OdGePoint3d(e.maxX, e.maxY, 0));
    };
    std::unordered_map<OdDbObjectId, OdGeExtents3d> boxes;
    // An entity changed since packing is answered by its loose entry; of the
    // packed ones, only those still valid count.
    for (const auto& [number, e] : tree.loose)
        boxes.emplace(IdOf(number), asBox(e));
    for (const Entry& e : tree.packed)
        if (IsPacked(e.number) && !tree.loose.count(e.number))
            boxes.emplace(IdOf(e.number), asBox(e));
    return boxes;
}

std::size_t CZrSpatialIndex::Count(const OdDbObjectId& blockId)
{
    BlockTree& tree = TreeOf(blockId, true);
    return tree.packed.size() - tree.stale + tree.loose.size() + tree.unbounded.size();
}

std::size_t CZrSpatialIndex::EstimateIn(const OdDbObjectId& blockId, const OdGeExtents3d& box)
{
    const std::size_t all = Count(blockId);
    const BlockTree& tree = TreeOf(blockId, true);
    if (tree.nodes.empty() || !box.isValidExtents())
        return all;
    const Node& root = tree.nodes.back();
    const double width = double(root.maxX) - double(root.minX), height = double(root.maxY) - double(root.minY);
    const double overX = std::min<double>(root.maxX, box.maxPoint().x) - std::max<double>(root.minX, box.minPoint().x);
    const double overY = std::min<double>(root.maxY, box.maxPoint().y) - std::max<double>(root.minY, box.minPoint().y);
    if (!(width > 0) || !(height > 0))
        return all;
    if (!(overX > 0) || !(overY > 0))
        return 0;
    return std::size_t(double(all) * std::min(1.0, overX / width) * std::min(1.0, overY / height));
}

namespace {

// A hash container's buckets and nodes (a node holds the value and a link).
template <typename Container>
std::size_t HashedBytes(const Container& container)
{
    return container.bucket_count() * sizeof(void*) +
           container.size() * (sizeof(typename Container::value_type) + 2 * sizeof(void*));
}

} // namespace

std::size_t CZrSpatialIndex::MemoryBytes()
{
    Settle();
    std::size_t bytes = sizeof(*this) + HashedBytes(m_trees) + m_packed.capacity() * sizeof(std::uint64_t) +
                        HashedBytes(m_pending) + m_looks.capacity() * sizeof(Look) +
                        m_lookIndex.size() * (sizeof(decltype(m_lookIndex)::value_type) + 4 * sizeof(void*));
    bytes += HashedBytes(m_asRead) + m_readBits.capacity() * sizeof(std::uint64_t);
    for (const auto& [block, read] : m_asRead)
        bytes += read.entries.capacity() * sizeof(Entry);
    for (const auto& [block, tree] : m_trees)
        bytes += tree.packed.capacity() * sizeof(Entry) + tree.nodes.capacity() * sizeof(Node) +
                 tree.levels.capacity() * sizeof(std::uint32_t) + HashedBytes(tree.loose) +
                 tree.unbounded.capacity() * sizeof(std::uint32_t);
    return bytes;
}
