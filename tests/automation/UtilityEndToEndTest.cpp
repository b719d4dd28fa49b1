// End-to-end: a client of the real program converts angles, distances, points
// and arrays through a drawing's Utility object.
#include "tests/support/AutomationClient.h"

#include <cmath>

namespace {

// Calls a drawing's Utility object from a client and checks the converted values and the error
// codes. The first test goes through points, angles, texts, coordinate systems and typed arrays
// while the drawing is open, then closes it and repeats some calls to show that the same object
// now fails. The second covers the prompting members, limited to calls that return without anyone
// answering at the keyboard.
class UtilityEndToEnd : public AutomationSessionTest
{
protected:
    // A reply without an array gives an empty one, so a failed call shows up as a mismatch in the
    // comparison.
    QJsonArray ArrayOf(const QJsonObject& reply) { return ChannelClient::ValueOf(reply).toArray(); }
};

TEST_F(UtilityEndToEnd, ConversionsUseTheDrawingAndFailOnceItIsClosed)
{
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    ASSERT_NE(utility, 0);

    // Five units along angle 0 add 5 to x, and z passes through unchanged.
    EXPECT_EQ(ArrayOf(client.Call(utility, "PolarPoint", {Doubles({1, 2, 3}), Real(0), Real(5)})),
              (QJsonArray{6.0, 2.0, 3.0}));
    const QJsonObject angle = client.Call(utility, "AngleFromXAxis", {Doubles({0, 0, 0}), Doubles({1, -1, 0})});
    EXPECT_NEAR(ChannelClient::ValueOf(angle).toDouble(), M_PI / 4, 1e-12);
    // Ninety degrees come back in radians.
    EXPECT_NEAR(ChannelClient::ValueOf(client.Call(utility, "AngleToReal", {Text("90"), Int(0)})).toDouble(), M_PI / 2,
                1e-12);
    const QJsonObject unreadable = client.Call(utility, "AngleToReal", {Text("abc"), Int(0)});
    EXPECT_EQ(ChannelClient::Hr(unreadable), ChannelClient::kInvalidArgument);
    // The last argument is the number of decimals, so 1.5 is padded to "1.50".
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(utility, "RealToString", {Real(1.5), Int(2), Int(2)})).toString(),
              "1.50");
    EXPECT_NEAR(ChannelClient::ValueOf(client.Call(utility, "DistanceToReal", {Text("2.25"), Int(4)})).toDouble(), 2.25,
                1e-12);

    // Equal systems give the argument back as it came, even a text.
    const QJsonObject same =
        client.Call(utility, "TranslateCoordinates", {Text("not a point"), Int(1), Int(1), Int(0)});
    // The text could not be read as a point, so getting it back shows that the argument is not
    // converted when both systems are equal.
    EXPECT_EQ(ChannelClient::ValueOf(same).toString(), "not a point");
    EXPECT_EQ(ArrayOf(client.Call(utility, "TranslateCoordinates", {Doubles({1, 2, 3}), Int(1), Int(0), Int(0)})),
              (QJsonArray{1.0, 2.0, 3.0}));
    // The coordinates are valid here and in the next call; it is the target system that makes them
    // fail, with the general failure code and not the invalid-argument one.
    EXPECT_EQ(
        ChannelClient::Hr(client.Call(utility, "TranslateCoordinates", {Doubles({1, 2, 3}), Int(0), Int(3), Int(0)})),
        ChannelClient::kFail);
    EXPECT_EQ(
        ChannelClient::Hr(client.Call(utility, "TranslateCoordinates", {Doubles({1, 2, 3}), Int(0), Int(5), Int(0)})),
        ChannelClient::kFail);

    // An object system's X axis is its arbitrary axis: for the normal (1,0,0), world Y.
    const QJsonObject ocs =
        client.Call(utility, "TranslateCoordinates", {Doubles({1, 0, 0}), Int(4), Int(0), Int(0), Doubles({1, 0, 0})});
    // For this normal the arbitrary axis is world Z crossed with the normal, (0,0,1) x (1,0,0) =
    // (0,1,0), so one unit along the object system's X ends at world (0,1,0).
    EXPECT_EQ(ChannelClient::Hr(ocs), 0);
    const QJsonArray ocsPoint = ArrayOf(ocs);
    // Must stop on a wrong size, because the next lines index three elements.
    ASSERT_EQ(ocsPoint.size(), 3);
    EXPECT_NEAR(ocsPoint[0].toDouble(), 0.0, 1e-12);
    EXPECT_NEAR(ocsPoint[1].toDouble(), 1.0, 1e-12);
    EXPECT_NEAR(ocsPoint[2].toDouble(), 0.0, 1e-12);
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "TranslateCoordinates",
                                            {Doubles({1, 0, 0}), Int(4), Int(0), Int(0), Doubles({0, 0, 0})})),
              ChannelClient::kInvalidArgument)
        << "a zero normal has no plane";
    // The plan view of model space: display and world coordinates agree.
    EXPECT_EQ(ArrayOf(client.Call(utility, "TranslateCoordinates", {Doubles({1, 2, 3}), Int(2), Int(0), Int(0)})),
              (QJsonArray{1.0, 2.0, 3.0}));

    // Typed arrays: each value converted, from a lower bound of 0.
    const QJsonObject texts{{"vt", 0x200C},
                            {"v", QJsonArray{Text("1"), Text("2"), Text("3"), Text("4"), Text("5"), Text("6")}}};
    // The first argument is left out and the array is read from the call's result.
    const QJsonObject typed = client.Call(utility, "CreateTypedArray", {Missing(), Int(5), texts});
    EXPECT_EQ(ChannelClient::Hr(typed), 0);
    // The array flag 0x2000 joined with the requested element type 5.
    EXPECT_EQ(typed["result"].toObject()["vt"].toInt(), 0x2005);
    EXPECT_EQ(ArrayOf(typed), (QJsonArray{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
    // The element type itself is refused here, although the values are already texts.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "CreateTypedArray", {Missing(), Int(8), texts})),
              ChannelClient::kInvalidArgument);
    const QJsonObject words{{"vt", 0x200C}, {"v", QJsonArray{Text("one")}}};
    // Type 5 is allowed, but "one" is no number, so the COM type-mismatch code comes back and not
    // the invalid-argument one used for a refused type.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "CreateTypedArray", {Missing(), Int(5), words})), 0x80020005);
    // Not implemented while the drawing is open, but a general failure for the same call after
    // closing: the check for the drawing comes first.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "IsURL", {Text("http://example.invalid")})),
              ChannelClient::kNotImplemented);

    // Without its drawing the object does nothing.
    const qint64 documents = ChannelClient::ObjectOf(client.Get(app, "Documents"));
    ASSERT_EQ(ChannelClient::Hr(client.Call(documents, "Close")), 0);
    // The same arguments gave a point at the start of the test, so only the closed drawing can be
    // the cause.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "PolarPoint", {Doubles({1, 2, 3}), Real(0), Real(5)})),
              ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "AngleToString", {Real(1), Int(0), Int(2)})),
              ChannelClient::kFail);
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "IsURL", {Text("http://example.invalid")})), ChannelClient::kFail);
    program.terminate();
}

TEST_F(UtilityEndToEnd, PromptsRefuseBadArgumentsBeforeAskingAnything)
{
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    ASSERT_NE(utility, 0);
    // Refused before anything is asked.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "GetInteger", {Missing()})), ChannelClient::kInvalidArgument);
    // Refused although a prompt text is given: the omitted first argument is enough.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "GetPoint", {Missing(), Text("Point: ")})),
              ChannelClient::kInvalidArgument);
    // The one accepted call of the three; it returns success at once, without waiting for input.
    EXPECT_EQ(ChannelClient::Hr(client.Call(utility, "InitializeUserInput", {Int(1), Text("Alone")})), 0);

    program.terminate();
}

} // namespace
