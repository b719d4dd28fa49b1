// End-to-end: a client of the real program reaches the entities of its
// selection sets as the drawing platform's automation objects, hands entity
// objects back to sets, picks at a point and reads the document's main set.
#include "tests/automation/SelectionSetsSession.h"

#include <QJsonDocument>

namespace {

// Drives selection sets from a client outside the program, with entities passed as object numbers
// over the channel. The fixture opens a drawing of three lines and a circle; each test fills a set
// with mode 5, which takes the whole drawing, or by a pick, then reads entities back by index or
// enumeration. Entities obtained from one set are put into others, and changes made through one
// set are observed in another. The main set and filters by handle or id are covered on the same
// drawing.
QJsonObject ObjectArray(std::initializer_list<qint64> objects)
{
    QJsonArray items;
    for (qint64 object : objects)
        items.append(object);
    return {{"vt", 0x2009}, {"v", items}};
}

class SelectionSetEntitiesEndToEnd : public SelectionSetsSession
{
protected:
    // The lines lie at y 0, 50 and 100 and the circle at (300, 0), far enough apart that a pick at
    // (5, 0) can meet only the first line.
    void SetUp() override { StartOnLinesAndCircle(QStringLiteral("entities.dxf"), 50, 300); }

    // Keeps the order of the objects, so the result can be compared with a set's own order.
    QStringList HandlesOf(const QList<qint64>& objects)
    {
        QStringList handles;
        for (qint64 object : objects)
            handles.append(TextOf(object, "Handle"));
        return handles;
    }
};

TEST_F(SelectionSetEntitiesEndToEnd, EntitiesComeOutAsObjectsAndGoBackIntoSets)
{
    const qint64 all = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("ALL")}));
    ASSERT_EQ(ChannelClient::Hr(client.Call(all, "Select", {Int(5)})), 0);
    ASSERT_EQ(Count(all), 4);

    // Each entity answers its class, handle and id, by name over IDispatch.
    const qint64 first = ChannelClient::ObjectOf(client.Call(all, "Item", {Int(0)}));
    // The channel reports 0 when a reply holds no object, and later calls on 0 would only hide the
    // cause.
    ASSERT_NE(first, 0);
    EXPECT_EQ(TextOf(first, "ObjectName"), "OdDbLine");
    EXPECT_FALSE(TextOf(first, "Handle").isEmpty());
    EXPECT_GT(ChannelClient::ValueOf(client.Get(first, "ObjectID")).toInteger(), 0);
    EXPECT_NE(ChannelClient::ObjectOf(client.Get(first, "Application")), 0);
    EXPECT_FALSE(TextOf(first, "Layer").isEmpty()) << "an entity answers its properties";
    const QString second = TextOf(ChannelClient::ObjectOf(client.Call(all, "Item", {Int(1)})), "Handle");
    // A text made of digits is accepted as an index, so "1" gives the same entity as the number 1.
    EXPECT_EQ(TextOf(ChannelClient::ObjectOf(client.Call(all, "Item", {Text("1")})), "Handle"), second);
    EXPECT_NE(second, TextOf(first, "Handle"));
    // With four entities the valid indexes are 0 to 3, so -1 and 4 are the nearest refused values
    // on each side.
    EXPECT_EQ(ChannelClient::Hr(client.Call(all, "Item", {Int(-1)})), ChannelClient::kInvalidArgument);
    EXPECT_EQ(ChannelClient::Hr(client.Call(all, "Item", {Int(4)})), ChannelClient::kInvalidArgument);
    EXPECT_NE(ChannelClient::ObjectOf(client.Get(all, "Application")), 0);
    EXPECT_NE(ChannelClient::ObjectOf(client.Get(sets, "Application")), 0);

    // The enumeration shows the same entities in the set's order.
    const QStringList handles = HandlesOf(client.Elements(all));
    ASSERT_EQ(handles.size(), 4);
    EXPECT_EQ(handles.at(1), second);

    // Entity objects go into another set, one at a time or as an array.
    const qint64 picked = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("PICKED")}));
    // Taken while the set is still empty, to be read only after entities have come and gone.
    const qint64 before = ChannelClient::ObjectOf(client.Get(picked, "_NewEnum"));
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "AddItems", {ObjectArgument(first)})), 0);
    EXPECT_EQ(Count(picked), 1);
    const qint64 third = ChannelClient::ObjectOf(client.Call(all, "Item", {Int(2)}));
    const qint64 circle = ChannelClient::ObjectOf(client.Call(all, "Item", {Int(3)}));
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "AddItems", {ObjectArray({third, circle})})), 0);
    EXPECT_EQ(Count(picked), 3);
    // The same entity wrapped in an array of variants is refused; only a single object or an array
    // of objects is accepted.
    const QJsonObject variants{{"vt", 0x200C}, {"v", QJsonArray{QJsonObject{{"vt", 9}, {"object", first}}}}};
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "AddItems", {variants})), ChannelClient::kInvalidArgument);
    // The collection is a valid automation object but offers no entity interface, hence the COM
    // "no such interface" result and not an invalid argument.
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "AddItems", {ObjectArgument(sets)})), 0x80004002) << "no entity";
    // Unlike AddItems, RemoveItems does not take a single object, only an array.
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "RemoveItems", {ObjectArgument(first)})),
              ChannelClient::kInvalidArgument);
    // The set held first, third and circle, so removing two of them leaves just the third.
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "RemoveItems", {ObjectArray({first, circle})})), 0);
    EXPECT_EQ(Count(picked), 1);
    // An enumerator made before the set changed keeps what it saw.
    EXPECT_TRUE(client.Next(before, 16)["values"].toArray().isEmpty());
    EXPECT_EQ(HandlesOf(client.Elements(picked)), QStringList{TextOf(third, "Handle")});

    // The collection enumerates its set objects.
    EXPECT_EQ(client.Elements(sets).size(), 2);

    // An entity erased through one set leaves the other at its Update.
    EXPECT_EQ(ChannelClient::Hr(client.Call(picked, "Erase")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(all, "Update")), 0);
    EXPECT_EQ(Count(all), 3);
    program.terminate();
}

TEST_F(SelectionSetEntitiesEndToEnd, PicksAtAPointWithFiltersAndReadsTheMainSet)
{
    const qint64 at = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("AT")}));
    // A filter is two parallel arrays, codes and values: code 0 with "CIRCLE" accepts entities of
    // that type only.
    const QJsonObject circles[] = {{{"vt", 0x2002}, {"v", QJsonArray{0}}},
                                   {{"vt", 0x200C}, {"v", QJsonArray{Text("CIRCLE")}}}};
    // Finding nothing is a success with an empty set, not an error.
    EXPECT_EQ(ChannelClient::Hr(client.Call(at, "SelectAtPoint", {Text("5,0"), circles[0], circles[1]})), 0);
    EXPECT_EQ(Count(at), 0) << "the filter keeps the line out";
    // The same point without the filter finds the line from (0, 0) to (10, 0), which shows that
    // the filter caused the empty result above.
    EXPECT_EQ(ChannelClient::Hr(client.Call(at, "SelectAtPoint", {Text("5,0")})), 0);
    ASSERT_EQ(Count(at), 1);
    EXPECT_EQ(TextOf(ChannelClient::ObjectOf(client.Call(at, "Item", {Int(0)})), "ObjectName"), "OdDbLine");
    EXPECT_EQ(ChannelClient::Hr(client.Call(at, "SelectAtPoint", {Text("not a point")})),
              ChannelClient::kInvalidArgument);

    // The main set is handed out fresh on every call and never deleted by it.
    const qint64 pickfirst = ChannelClient::ObjectOf(client.Get(doc, "PickfirstSelectionSet"));
    ASSERT_NE(pickfirst, 0);
    EXPECT_EQ(Count(pickfirst), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(pickfirst, "Select", {Int(5)})), 0);
    // A newly fetched object sees the four entities selected through the earlier one, so both
    // stand for the same underlying set.
    EXPECT_EQ(Count(ChannelClient::ObjectOf(client.Get(doc, "PickfirstSelectionSet"))), 4);
    EXPECT_EQ(ChannelClient::Hr(client.Call(pickfirst, "Delete")), 0);
    // Delete unbinds only this client object; the main set itself still holds its four entities,
    // as the next fetch shows.
    EXPECT_EQ(ChannelClient::Hr(client.Get(pickfirst, "Count")), ChannelClient::kFail);
    EXPECT_EQ(Count(ChannelClient::ObjectOf(client.Get(doc, "PickfirstSelectionSet"))), 4);
    EXPECT_EQ(Count(sets), 1) << "the main set is not one of the collection's";
    EXPECT_EQ(ChannelClient::Hr(client.Get(doc, "ActiveSelectionSet")), ChannelClient::kFail);
    program.terminate();
}

TEST_F(SelectionSetEntitiesEndToEnd, FiltersNameObjectsByHandleOrObjectID)
{
    const qint64 all = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("ALL")}));
    ASSERT_EQ(ChannelClient::Hr(client.Call(all, "Select", {Int(5)})), 0);
    const qint64 second = ChannelClient::ObjectOf(client.Call(all, "Item", {Int(1)}));
    const QString handle = TextOf(second, "Handle");
    // The same entity is now known by two keys, its handle as text and its id as a number, and the
    // cases below try both.
    const qint64 number = ChannelClient::ValueOf(client.Get(second, "ObjectID")).toInteger();
    const qint64 owner = ChannelClient::ValueOf(client.Get(second, "OwnerID")).toInteger();
    ASSERT_GT(owner, 0);
    // Wraps even a single id in an array of 32-bit integers, the form in which a filter accepts
    // ids.
    const auto ids = [](std::initializer_list<qint64> values) {
        QJsonArray items;
        for (qint64 value : values)
            items.append(value);
        return QJsonObject{{"vt", 0x2003}, {"v", items}};
    };

    // Code 5 is the entity's handle; 330 its owner, which every entity here shares.
    const struct
    {
        int code;
        // The form matters as well as the content: the owner's id matches inside an array but is
        // refused as a plain integer, and a real number is refused for a handle. Handles match in
        // lower case too.
        QJsonObject value;
        qint64 hr;
        // 0 for the refused filters, since each case starts with a new, empty set and a refusal
        // adds nothing.
        int count;
    } cases[] = {
        {5, Text(handle), 0, 1},
        {5, Text(handle.toLower()), 0, 1},
        {5, ids({number}), 0, 1},
        {330, ids({owner}), 0, 4},
        {5, Real(1.5), ChannelClient::kInvalidArgument, 0},
        {330, Int(int(owner)), ChannelClient::kInvalidArgument, 0},
    };
    // Every case gets a set of its own, deleted at the end of the round, so no count carries over
    // to the next.
    for (const auto& one : cases) {
        const qint64 filtered = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("F")}));
        const QJsonObject type{{"vt", 0x2002}, {"v", QJsonArray{one.code}}};
        const QJsonObject data{{"vt", 0x200C}, {"v", QJsonArray{one.value}}};
        const std::string what = QString::number(one.code).toStdString() + " " +
                                 QJsonDocument(one.value).toJson(QJsonDocument::Compact).toStdString();
        // The two omitted arguments hold the places of the window corners, so that the filter
        // arrays arrive as the fourth and fifth.
        EXPECT_EQ(ChannelClient::Hr(client.Call(filtered, "Select", {Int(5), Missing(), Missing(), type, data})),
                  one.hr)
            << what;
        EXPECT_EQ(Count(filtered), one.count) << what;
        // A count of one could still be the wrong entity, so its handle is compared as well.
        if (one.count == 1) {
            EXPECT_EQ(TextOf(ChannelClient::ObjectOf(client.Call(filtered, "Item", {Int(0)})), "Handle"), handle)
                << what;
        }
        client.Call(filtered, "Delete");
    }

    // The entity's document is the one the client reached it through.
    const qint64 document = ChannelClient::ObjectOf(client.Get(second, "Document"));
    ASSERT_NE(document, 0);
    // Compares the full names, not the object numbers the channel gave out.
    EXPECT_EQ(TextOf(document, "FullName"), TextOf(doc, "FullName"));
    EXPECT_NE(ChannelClient::ObjectOf(client.Get(second, "Database")), 0);
    program.terminate();
}

} // namespace
