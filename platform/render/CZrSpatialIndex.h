#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

class OdDbDatabase;
class OdDbEntity;
class OdDbEntityIdList;

// The one spatial index of a drawing, shared by the view, object snaps and
// selection: for every block (model space, paper space, a block definition)
// the boxes of the entities it owns, so "what lies near here" costs a walk
// down a tree instead of a scan of the whole drawing.
//
// Each block's tree is built on its first query and then kept current by the
// database's reactor events. An index made before the drawing is read (see
// SpatialIndexWhileReading) takes each plain line's entry as the read
// finishes it, so the first query of a large drawing finds its lines entered
// and measures only the rest. After that, an appended, modified, erased or undone object
// is only noted, and its box is read again at the next query (an object may
// be half changed while the event fires). Changed entities live in a short
// list beside the packed tree until there are enough of them to pack again.
//
// Boxes are compared in X and Y only: every query in the program is a plan
// one (a pick box, a window, a view). Entities without finite extents (an
// endless line, an empty text) are answered by every query, so callers test
// them exactly themselves.
class CZrSpatialIndex : public OdDbDatabaseReactor
{
public:
    using Visitor = std::function<void(const OdDbObjectId& id)>;

    // The drawing's index, made on first use and owned by the drawing.
    static CZrSpatialIndex& Of(OdDbDatabase* database);
    // The drawing's index if it has one, else null (none is made).
    static CZrSpatialIndex* Existing(OdDbDatabase* database);

    // Calls `visit` once for each live entity owned by `blockId` whose box
    // overlaps `box` in X and Y, in no particular order.
    void Query(const OdDbObjectId& blockId, const OdGeExtents3d& box, const Visitor& visit);

    // What the index keeps of a line without thickness, so a large drawing
    // can be drawn from the index in plan without opening every line: its
    // ends (to single precision, rounded outwards by at most a unit in the
    // last place), layer and colour index. `look` numbers the pair of layer
    // and colour: the same pair has the same number for the index's life, so
    // a caller can work out what a pair looks like once.
    struct PlainLine
    {
        float x0, y0, x1, y1;
        OdDbObjectId layer;
        std::int16_t colour;
        std::uint32_t look;
    };
    using DrawingVisitor = std::function<void(const OdDbObjectId& id, const PlainLine* line)>;
    // Query for drawing: as Query, with the line for every visible plain line
    // and null for every other entity.
    void QueryForDrawing(const OdDbObjectId& blockId, const OdGeExtents3d& box, const DrawingVisitor& visit);
    // The same in batches of a few hundred entities a call, `plain` telling
    // whether the item is a plain line from (x0, y0) to (x1, y1): a large
    // drawing's lines cost no call each. For other entities with a box
    // (`bounded`), the two points are the box's low and high corners.
    struct DrawingItem
    {
        OdDbObjectId id;
        float x0, y0, x1, y1;
        std::uint32_t look; // of a plain line: LookAt gives its layer and colour
        bool plain;
        bool bounded;
    };
    using DrawingBatchVisitor = std::function<void(const DrawingItem* items, std::size_t count)>;
    // A block's first query for drawing may pass over its entries unsorted
    // (see SortInBackground).
    void QueryForDrawingInBatches(const OdDbObjectId& blockId, const OdGeExtents3d& box,
                                  const DrawingBatchVisitor& visit);
    // Drawing from several threads at once: Prepare brings a block's tree up
    // to date (on the drawing's own thread), after which queries of the
    // prepared tree only read, and may run side by side until the drawing
    // changes or SortInBackground is called. A tree not prepared, or changed
    // since, answers nothing. A large block's tree may be prepared before it
    // is sorted: a drawing query then passes over all its entries, which
    // for one picture costs far less than the sorting.
    void Prepare(const OdDbObjectId& blockId);
    // Sorts the trees still unsorted on a thread of its own, so that the
    // first picture of a large drawing waits for no sorting and the next
    // query finds the tree sorted (it waits for the thread if it is not yet).
    void SortInBackground();
    void QueryPreparedForDrawing(const OdDbObjectId& blockId, const OdGeExtents3d& box,
                                 const DrawingBatchVisitor& visit) const;
    // The layer and colour (in a line without ends) of a look number.
    PlainLine LookAt(std::uint32_t look) const;
    std::uint32_t LookCount() const { return std::uint32_t(m_looks.size()); }
    std::vector<OdDbObjectId> Query(const OdDbObjectId& blockId, const OdGeExtents3d& box);
    // The extents of a block's entities, as LayoutExtents measures them,
    // taken while its tree was built (which this does if need be): false once
    // anything in the drawing changed since. A large drawing is fitted in its
    // window without being measured apart from its index.
    bool MeasuredExtents(const OdDbObjectId& blockId, OdGeExtents3d& extents);
    // Whether the block's tree is built, or the read entered its lines: its
    // extents then cost no more than the tree its first picture builds.
    bool BuiltOrEnteredWhileRead(const OdDbObjectId& blockId) const;
    // The box the index holds for each entity of `blockId` that has one. All at
    // once: a lookup of one entity's box passes over the block's packed entries.
    std::unordered_map<OdDbObjectId, OdGeExtents3d> Boxes(const OdDbObjectId& blockId);
    // Number of entities indexed for the block (a tree is built if needed).
    std::size_t Count(const OdDbObjectId& blockId);
    // About how many of them lie in `box`, as if they were spread evenly over
    // the block's whole box.
    std::size_t EstimateIn(const OdDbObjectId& blockId, const OdGeExtents3d& box);
    // Grows with every change to any object of the drawing but the view
    // records (a viewport table record): a picture drawn at one value shows
    // the drawing as it still is while the value stays.
    std::uint64_t Changes() const { return m_changes; }
    // How many entities building the trees has measured (opened and asked
    // their box) so far: those the read entered are not among them.
    std::size_t EntitiesMeasured() const { return m_measured; }
    // The memory the index holds for all its blocks, in bytes: what drawing a
    // large drawing from it costs beside the drawing itself.
    std::size_t MemoryBytes();

    // Database events.
    void objectAppended(const OdDbDatabase*, const OdDbObject* object) override;
    void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override;
    void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override;
    void goodbye(const OdDbDatabase*) override;
    void entitiesRead(const OdDbDatabase*, const OdDbEntity* const* entities, std::size_t count) override;

    ~CZrSpatialIndex() override;

protected:
    explicit CZrSpatialIndex(OdDbDatabase* database);

private:
    enum class Shape : std::uint8_t
    {
        Other,
        RisingLine,  // from (minX, minY) to (maxX, maxY)
        FallingLine, // from (minX, maxY) to (maxX, minY)
    };
    // A million lines mean a million entries: an entry names its entity by
    // the drawing's four-byte object number, and packs the look and shape.
    struct Entry
    {
        // Left unset when made without values: a million of them made room
        // for, and filled on several threads, are not first cleared on one.
        Entry() noexcept {}
        Entry(float lowX, float lowY, float highX, float highY, std::uint32_t objectNumber, Shape lineShape) noexcept
            : minX(lowX), minY(lowY), maxX(highX), maxY(highY), number(objectNumber), look(0),
              shape(std::uint32_t(lineShape))
        {}
        float minX, minY, maxX, maxY;
        std::uint32_t number;    // the entity's object number in the drawing
        std::uint32_t look : 30; // m_looks index of a line's layer and colour
        std::uint32_t shape : 2; // a Shape
    };
    static constexpr std::uint32_t kMostLooks = (std::uint32_t{1} << 30) - 1;
    struct Look
    {
        OdDbObjectId layer;
        std::int16_t colour;
    };
    // The box around a node's children, or a leaf's entries; which those
    // are follows from the node's place (BlockTree::levels).
    struct Node
    {
        float minX, minY, maxX, maxY;
    };
    // A block's entities: the packed tree, and what changed since packing.
    // Packed entries no longer valid are told by m_packed, not kept here.
    struct BlockTree
    {
        std::vector<Entry> packed; // entries in tree order
        std::vector<Node> nodes;   // level by level from the leaves, root last
        // Where each level begins in nodes, the leaves' first, then the end.
        // The kth node of a level holds the kth kFanOut nodes of the level
        // below, a leaf the kth kFanOut entries: no node keeps where its
        // children are, a third of its room.
        std::vector<std::uint32_t> levels;
        std::size_t stale = 0;                          // packed entries no longer valid
        std::unordered_map<std::uint32_t, Entry> loose; // changed since packing, by number
        std::vector<std::uint32_t> unbounded;           // no finite box
        bool unsorted = false;                          // packed in no order yet, without nodes
        OdGeExtents3d extents;                          // as LayoutExtents measures them ...
        std::uint64_t extentsAt = 0;                    // ... when m_changes had this value
    };

    static Entry BoxEntry(std::uint32_t number, const OdGeExtents3d& box);
    static Shape ShapeOf(const Entry& entry) { return static_cast<Shape>(entry.shape); }
    // Notes in `entry` what drawing needs of a visible plain line.
    void DescribeLine(Entry& entry, const OdDbEntity* entity);
    static Shape ShapeOfLine(const OdGePoint3d& a, const OdGePoint3d& b);
    void SetLineLook(Entry& entry, Shape shape, const OdDbObjectId& layer, std::int16_t colour);
    // Enters the plain lines among `ids` (a large block's entities) into
    // `entries`, measured on several threads; answers the ids of the other
    // live entities, left to the caller.
    std::vector<OdDbObjectId> EnterPlainLines(const OdDbEntityIdList& ids, std::vector<Entry>& entries,
                                              OdGeExtents3d& extents);
    template <typename Visit>
    void Walk(const OdDbObjectId& blockId, const OdGeExtents3d& box, Visit visit);
    template <typename Visit>
    void WalkTree(const BlockTree& tree, const OdGeExtents3d& box, Visit visit) const;
    template <typename Walker>
    void InBatches(Walker walk, const DrawingBatchVisitor& visit) const;
    // The plain lines of a block as the read gave them: a block's first tree
    // takes them when they are still all it has of them.
    struct AsRead
    {
        std::vector<Entry> entries;
        OdGeExtents3d extents;      // of their boxes
        std::size_t residentTo = 0; // entries' room made resident ahead of the read
        std::size_t residentStep = 0;
        // The room after that which the pages' helper thread was asked to make
        // ready (OdDbPagesAhead.h), for the entries' room at `room`.
        struct Ahead
        {
            const Entry* room = nullptr;
            std::size_t askedTo = 0;
            std::atomic<char*> ready{nullptr};
        };
        std::unique_ptr<Ahead> ahead;

        AsRead() = default;
        AsRead(AsRead&&) = default;
        AsRead& operator=(AsRead&&) = delete;
        // The helper is done with the entries' room before it goes.
        ~AsRead() { ForgetAhead(); }
        void ForgetAhead();
    };
    // Takes the block's entries as read into `entries` (and their extents
    // into `extents`), with the ids of its entities still to measure in
    // `others`; false when the read left nothing usable for the block.
    bool TakeAsRead(const OdDbObjectId& blockId, const OdDbEntityIdList& ids, std::vector<Entry>& entries,
                    OdGeExtents3d& extents, std::vector<OdDbObjectId>& others);
    // Room for a block's entries as read, all made at once, and made resident
    // a step ahead of the entries written into it.
    void RoomForTheRead(std::vector<Entry>& entries) const;
    static void ResidentAhead(AsRead& block);
    bool IsRead(std::uint32_t number) const
    {
        return number / 64 < m_readBits.size() && (m_readBits[number / 64] >> (number % 64) & 1) != 0;
    }
    // The block's tree, built if need be and sorted unless `mayStayUnsorted`.
    BlockTree& TreeOf(const OdDbObjectId& blockId, bool mayStayUnsorted = false);
    void Build(const OdDbObjectId& blockId, BlockTree& tree);
    // Makes `entries` the tree's packed ones, sorted into a tree now or left
    // as they are for Sort.
    void Pack(BlockTree& tree, std::vector<Entry> entries, bool sortNow = true);
    void Sort(BlockTree& tree);
    void SortEntriesAndLink(BlockTree& tree); // Sort's work, which may throw
    // Waits for the background sorting, if any: every use of a tree first settles.
    void Settle();
    void ApplyPending();
    void DropTrees();
    // Counts the change and notes an entity for placing again.
    void Note(const OdDbObject* object);
    void Place(const OdDbObjectId& id);
    bool BlockDefinitionChanged(const OdDbObjectId& id) const;
    OdDbObjectId IdOf(std::uint32_t number) const;
    // Whether the packed entry of an object number is still valid.
    bool IsPacked(std::uint32_t number) const
    {
        return number / 64 < m_packed.size() && (m_packed[number / 64] >> (number % 64) & 1) != 0;
    }
    void SetPacked(std::uint32_t number, bool packed);

    OdDbDatabase* m_database;
    std::unordered_map<OdDbObjectId, BlockTree> m_trees;
    // One bit an object number: set while the entity's entry in its block's
    // packed tree is valid. An entity is filed under its owner, so no map from
    // entity to block is needed.
    std::vector<std::uint64_t> m_packed;
    // Entities changed since the last query, each with the owner it had when
    // first noted: the block whose tree may hold it.
    std::unordered_map<OdDbObjectId, OdDbObjectId> m_pending;
    std::uint64_t m_changes = 0;
    std::vector<Look> m_looks;
    std::map<std::pair<const void*, std::int16_t>, std::uint32_t> m_lookIndex;
    std::thread m_sorter; // SortInBackground's
    // The read's entries by block, and one bit an object number for the
    // entities among them; dropped for a block once one of its entities
    // changes after the read (its extents may then be others).
    std::unordered_map<OdDbObjectId, AsRead> m_asRead;
    std::vector<std::uint64_t> m_readBits;
    std::size_t m_measured = 0;
};
