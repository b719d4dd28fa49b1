// End-to-end: a client of the real program makes named selection sets of the
// start-up drawing and fills them by mode and filter.
#include "tests/automation/SelectionSetsSession.h"

namespace {

// Follows named selection sets through their whole life from a client: added to the collection,
// filled by mode and filter, used to erase, and deleted. The fixture's lines lie at y 0, 5 and 10
// from x 0 to 10, with the circle at (30, 0), and the expected counts follow from these positions.
// Filters are built as two parallel arrays by the two helpers, one for codes and one for values.
// The steps build on each other, so their order cannot be changed freely.
class SelectionSetsEndToEnd : public SelectionSetsSession
{
protected:
    void SetUp() override { StartOnLinesAndCircle(QStringLiteral("sets.dxf"), 5, 30); }
};

QJsonObject Codes(std::initializer_list<int> codes)
{
    QJsonArray items;
    for (int code : codes)
        items.append(code);
    return {{"vt", 0x2002}, {"v", items}};
}

QJsonObject Values(std::initializer_list<QJsonObject> values)
{
    QJsonArray items;
    for (const QJsonObject& value : values)
        items.append(value);
    return {{"vt", 0x200C}, {"v", items}};
}

TEST_F(SelectionSetsEndToEnd, SetsAreMadeByNameFilledByModeAndFilterAndDeleted)
{
    EXPECT_EQ(Count(sets), 0);
    const qint64 first = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("A")}));
    const qint64 second = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("A")}));
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(Count(sets), 2) << "one name, two sets";
    EXPECT_EQ(Count(first), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(second, "Name")).toString(), "A");
    // Indexes start at 0, so 1 is the second set.
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(client.Call(sets, "Item", {Int(1)})), "Name"))
                  .toString(),
              "A");
    // A set cannot be fetched by its name, which need not be unique.
    EXPECT_EQ(ChannelClient::Hr(client.Call(sets, "Item", {Text("A")})), ChannelClient::kTypeMismatch);

    // Every entity, then only the lines.
    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "Select", {Int(5)})), 0);
    EXPECT_EQ(Count(first), 4);
    EXPECT_EQ(ChannelClient::Hr(
                  client.Call(second, "Select", {Int(5), Missing(), Missing(), Codes({0}), Values({Text("LINE")})})),
              0);
    EXPECT_EQ(Count(second), 3);

    // Each call is refused for a different reason. They all run on the set holding the three
    // lines, and the Erase further down relies on those lines still being there.
    const struct
    {
        QJsonArray args;
        qint64 hr;
        const char* what;
    } refused[] = {
        {{Int(5), Missing(), Missing(), Codes({70}), Values({Text("abc")})},
         ChannelClient::kTypeMismatch,
         "a text for a number"},
        {{Int(5), Missing(), Missing(), Codes({0})}, ChannelClient::kInvalidArgument, "codes without values"},
        {{Int(0)}, ChannelClient::kInvalidArgument, "a window without its corners"},
        {{Int(2)}, ChannelClient::kFail, "a fence belongs to SelectByPolygon"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ChannelClient::Hr(client.Call(second, "Select", c.args)), c.hr) << c.what;

    // A window by coordinate text, with a point filter: the lines starting at y >= 5.
    const qint64 window = ChannelClient::ObjectOf(client.Call(sets, "Add", {Text("W")}));
    // Code -4 carries the comparison for the point code after it: x and z are free and y must be
    // at least 5. The window from (-1, -1) to (11, 11) holds all three lines but not the circle,
    // and the filter drops the line at y 0, leaving two.
    EXPECT_EQ(ChannelClient::Hr(client.Call(
                  window, "Select",
                  {Int(0), Text("-1,-1,0"), Text("11,11,0"), Codes({-4, 10}), Values({Text("*,>=,*"), Text("0,5")})})),
              0);
    EXPECT_EQ(Count(window), 2);
    EXPECT_EQ(ChannelClient::Hr(client.Call(window, "Highlight", {QJsonObject{{"vt", 11}, {"v", true}}})), 0);

    // Erasing the lines leaves only the circle in the drawing.
    EXPECT_EQ(ChannelClient::Hr(client.Call(second, "Erase")), 0);
    EXPECT_EQ(Count(second), 0);
    // The set stays bound after Erase and can be filled again.
    EXPECT_EQ(ChannelClient::Hr(client.Call(second, "Select", {Int(5)})), 0);
    EXPECT_EQ(Count(second), 1);

    // A deleted set is unbound; its collection counts one set less.
    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "Delete")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Get(first, "Count")), ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "Select", {Int(5)})), ChannelClient::kFail);
    // Deleting an already unbound set succeeds, whereas its other members fail.
    EXPECT_EQ(ChannelClient::Hr(client.Call(first, "Delete")), 0);
    // Three sets were added, A twice and W once; the second Delete takes nothing more away.
    EXPECT_EQ(Count(sets), 2);
    program.terminate();
}

} // namespace
