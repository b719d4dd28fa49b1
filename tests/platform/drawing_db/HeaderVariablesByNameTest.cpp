/*
 * Reads and sets header variables by name and checks that the value set is the one read back, that
 * undo returns the one before, and that a refused value changes nothing. Values travel as
 * OdResBuf, whose type code tells reals, integers, texts, points, colours and ids apart. Variables
 * that point at a table record are read as ids; the mapper of their dictionary entry turns an id
 * into a name for showing and a typed name into an id for setting. Every test works on a new
 * drawing of its own.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cmath>
#include <limits>

namespace {

class HeaderVariablesByNameTest : public DrawingTest
{};

// A value for a trace line.
std::string TextOf(const OdResBuf* value)
{
    // Whatever is neither a text nor a real is read as an integer, so this suits just the texts,
    // reals and 16-bit integers that the traced cases hold.
    if (std::holds_alternative<OdString>(value->value()))
        return value->getString().toQString().toStdString();
    if (std::holds_alternative<double>(value->value()))
        return std::to_string(value->getDouble());
    return std::to_string(value->getInt32());
}

TEST_F(HeaderVariablesByNameTest, PlainHeaderValuesReadAndWriteByNameWithUndo)
{
    OdDbDatabasePtr db = newDrawing();
    struct Case
    {
        const char16_t* name;
        OdResBufPtr value;
    };
    // LTSCALE comes in both cases of letters because names are matched without regard to case.
    const Case cases[] = {
        {u"LTSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, 2.5)},
        {u"ltscale", OdResBuf::newRb(OdResBuf::kRtDouble, 3.0)},
        {u"ORTHOMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1))},
        {u"INSBASE", OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3))},
        {u"LIMMAX", OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(420, 297))},
        {u"PROJECTNAME", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Halle"))},
    };
    for (const Case& c : cases) {
        const OdString name(c.name);
        SCOPED_TRACE(name.toQString().toStdString());
        const OdResBufPtr before = db->getSysVar(name);
        // Opened right before the set, so that the undo below takes back this one change and
        // nothing earlier.
        db->startUndoRecord();
        db->setSysVar(name, c.value.get());
        EXPECT_TRUE(*db->getSysVar(name) == *c.value);
        db->undo();
        EXPECT_TRUE(*db->getSysVar(name) == *before);
    }
    // Two rows set LTSCALE, to 2.5 and 3.0; it is back at 1.0 only if both were undone.
    EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
}

TEST_F(HeaderVariablesByNameTest, EveryHeaderVariableKeptInTheFileIsOfferedByName)
{
    OdDbDatabasePtr db = newDrawing();
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    int offered = 0;
    for (int i = 0; i < OdDbHeaderVar::kCount; ++i) {
        const OdDbHeaderVarInfo& info = oddbHeaderVarInfo(i);
        const OdString name(info.name);
        if (info.since == 99)
            continue; // kept in memory only; the platform's own entries answer those names
        ++offered;
        SCOPED_TRACE(info.name);
        // Stops the test at the first missing name, before that name is asked of the drawing.
        ASSERT_TRUE(dictionary->has(name));
        EXPECT_FALSE(db->getSysVar(name).isNull());
    }
    // The six left out are the entries marked 99 above. Adding or removing such an entry changes
    // this number, while an ordinary variable raises both sides alike.
    EXPECT_EQ(offered, OdDbHeaderVar::kCount - 6);
    // The platform's own entry of a name keeps answering it.
    EXPECT_EQ(db->getSysVar(OdString(u"CVPORT"))->restype(), OdResBuf::kRtInt16);
}

// The callers use the result without a null check, so the name must be one the dictionary has.
OdSysVarInfoPtr EntryOf(const char16_t* name)
{
    return OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(name)));
}

// The value as every road shows it: read, then mapped.
OdResBufPtr Shown(OdDbDatabase* db, const char16_t* name)
{
    OdResBufPtr value = db->getSysVar(OdString(name));
    // The mapper rewrites the value in place; its last argument is 0 for showing and 1 for typed
    // input. A variable without a mapper is shown as it was read.
    if (OdSysVarInfoPtr entry = EntryOf(name); entry->mapper)
        entry->mapper(db, value.get(), 0);
    return value;
}

template <class Record>
OdDbObjectId AddRecord(OdDbObjectId table, const char16_t* name)
{
    // The name is set before the record is added, so that the table takes it in under that name.
    OdSmartPtr<Record> record = Record::createObject();
    record->setName(OdString(name));
    return OdDbSymbolTable::cast(table.openObject(OdDb::kForWrite))->add(record.get());
}

TEST_F(HeaderVariablesByNameTest, RecordsReadAsIdsShownByNameAndAreSetByNameWithUndo)
{
    OdDbDatabasePtr db = newDrawing();
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), u"DOORS");
    AddRecord<OdDbTextStyleTableRecord>(db->getTextStyleTableId(), u"Notes");
    AddRecord<OdDbDimStyleTableRecord>(db->getDimStyleTableId(), u"Plans");
    AddRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), u"DASHED");
    struct Case
    {
        const char16_t* name;
        const char16_t* before;
        const char16_t* typed;
        const char16_t* after;
    };
    // The typed name need not match in case, and what is shown afterwards is the record's own
    // spelling: doors gives DOORS, and BYBLOCK gives ByBlock.
    const Case cases[] = {
        {u"CLAYER", u"0", u"doors", u"DOORS"},
        {u"CELTYPE", u"ByLayer", u"DASHED", u"DASHED"},
        {u"CELTYPE", u"ByLayer", u"BYBLOCK", u"ByBlock"},
        {u"TEXTSTYLE", u"Standard", u"Notes", u"Notes"},
        {u"DIMTXSTY", u"Standard", u"Notes", u"Notes"},
        {u"DIMSTYLE", u"Standard", u"Plans", u"Plans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OdString(c.name).toQString().toStdString());
        const OdSysVarInfoPtr entry = EntryOf(c.name);
        // 330 is the type code under which an id travels; the CELTYPE refusal in the next test
        // passes a layer's id with the same code.
        EXPECT_EQ(db->getSysVar(OdString(c.name))->restype(), 330);
        EXPECT_EQ(Shown(db.get(), c.name)->getString(), OdString(c.before));
        db->startUndoRecord();
        // A name as every road gives it: mapped to the record, then set.
        OdResBufPtr typed = OdResBuf::newRb(OdResBuf::kRtString, OdString(c.typed));
        // Before this call the buffer holds a text; afterwards the same buffer holds the id of the
        // record, which is what the setter then gets.
        entry->mapper(db.get(), typed.get(), 1);
        EXPECT_EQ(typed->restype(), 330);
        db->setSysVar(OdString(c.name), typed.get());
        EXPECT_EQ(Shown(db.get(), c.name)->getString(), OdString(c.after));
        db->undo();
        EXPECT_EQ(Shown(db.get(), c.name)->getString(), OdString(c.before));
        // The setter takes the name itself too.
        db->setSysVar(OdString(c.name), OdResBuf::newRb(OdResBuf::kRtString, OdString(c.typed)).get());
        EXPECT_EQ(Shown(db.get(), c.name)->getString(), OdString(c.after));
        // Sets the old name again because no undo follows here. CELTYPE has two rows and both
        // expect ByLayer at the start, so a value left behind by the first would fail the second.
        db->setSysVar(OdString(c.name), OdResBuf::newRb(OdResBuf::kRtString, OdString(c.before)).get());
    }
}

TEST_F(HeaderVariablesByNameTest, ANameOfNoRecordOrARecordOfAnotherTableIsRefusedAndNothingChanges)
{
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId doors = AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), u"DOORS");
    // Kept as an id so that the end of the test can tell that neither refusal moved the current
    // layer.
    const OdDbObjectId layer = db->getCLAYER();
    try {
        db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"NOSUCH")).get());
        // Reached only when the set was accepted. The handler then checks the message, which must
        // name both the variable and the value refused.
        ADD_FAILURE() << "no layer NOSUCH";
    } catch (const OdError_InvalidSysvarValue& refused) {
        const QString said = refused.description().toQString();
        EXPECT_TRUE(said.contains(QLatin1String("CLAYER")) && said.contains(QLatin1String("NOSUCH")))
            << said.toStdString();
    }
    // A layer's id given for the current linetype, and the dates, which the
    // drawing keeps itself.
    EXPECT_THROW(db->setSysVar(OdString(u"CELTYPE"), OdResBuf::newRb(330, doors).get()), OdError_InvalidSysvarValue);
    EXPECT_THROW(db->setSysVar(OdString(u"TDCREATE"), OdResBuf::newRb(OdResBuf::kRtDouble, 2460000.5).get()), OdError);
    EXPECT_EQ(db->getCLAYER(), layer);
    EXPECT_EQ(Shown(db.get(), u"CELTYPE")->getString(), OdString(u"ByLayer"));
}

TEST_F(HeaderVariablesByNameTest, DatesReadAsDayNumbersAndTheHandleSeedAsAHandle)
{
    OdDbDatabasePtr db = newDrawing();
    for (const char16_t* name : {u"TDCREATE", u"TDUPDATE", u"TDINDWG", u"TDUSRTIMER"}) {
        SCOPED_TRACE(OdString(name).toQString().toStdString());
        const OdResBufPtr value = db->getSysVar(OdString(name));
        EXPECT_EQ(value->restype(), OdResBuf::kRtDouble);
        // No setter in the entry marks the variable as one that can be read but not set by name.
        EXPECT_EQ(EntryOf(name)->setter, nullptr);
    }
    OdDbDate now;
    now.getLocalTime();
    // The unit is a day, so the tolerance of 1.0 covers the time between the two readings and a
    // time zone's difference.
    EXPECT_NEAR(db->getSysVar(OdString(u"TDCREATE"))->getDouble(), now.julianFraction(), 1.0);
    const OdResBufPtr seed = db->getSysVar(OdString(u"HANDSEED"));
    EXPECT_EQ(seed->getHandle(), db->handseed());
    EXPECT_EQ(EntryOf(u"HANDSEED")->setter, nullptr);
}

TEST_F(HeaderVariablesByNameTest, TheCurrentColourIsAColourTypedAsDraftersTypeIt)
{
    OdDbDatabasePtr db = newDrawing();
    const OdSysVarInfoPtr entry = EntryOf(u"CECOLOR");
    EXPECT_EQ(db->getSysVar(OdString(u"CECOLOR"))->restype(), OdResBuf::kRtColor);
    struct Case
    {
        OdResBufPtr given;
        const char16_t* shown; // null: refused
    };
    // Text is taken with any case and with spaces, and shown in one form: "rgb: 10, 20, 30"
    // becomes RGB:10,20,30. Refused are a component above 255, an index of 257 or -1, and a
    // colour's English name.
    const Case cases[] = {
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"1")), u"1"},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"byblock")), u"BYBLOCK"},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"rgb: 10, 20, 30")), u"RGB:10,20,30"},
        {OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(256)), u"BYLAYER"},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"RGB:300,0,0")), nullptr},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"257")), nullptr},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"red")), nullptr},
        {OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(-1)), nullptr},
    };
    // The colour last accepted, which must still be current after a refusal. The row with 256 is
    // the last one accepted, so the four refused rows after it must each still show BYLAYER.
    OdString last(u"BYLAYER");
    for (const Case& c : cases) {
        // Taken before the mapper runs, since the mapper may change the value in place and the
        // trace should show what was given.
        SCOPED_TRACE(TextOf(c.given.get()));
        // Stands outside the EXPECT_THROW, so the mapper has to let a bad value through without
        // throwing; the refusal must come from the setter.
        entry->mapper(db.get(), c.given.get(), 1);
        if (c.shown == nullptr) {
            EXPECT_THROW(db->setSysVar(OdString(u"CECOLOR"), c.given.get()), OdError_InvalidSysvarValue);
        } else {
            db->setSysVar(OdString(u"CECOLOR"), c.given.get());
            last = OdString(c.shown);
        }
        OdCmEntityColor now;
        // The variable gives the colour packed in one integer; it is unpacked here so that it can
        // be compared as text.
        now.setColor(static_cast<std::uint32_t>(db->getSysVar(OdString(u"CECOLOR"))->getColor()));
        EXPECT_EQ(odcmColorText(now), last);
    }
}

TEST_F(HeaderVariablesByNameTest, ValuesTheDrawingCannotHoldAreRefusedAndTheValueKept)
{
    OdDbDatabasePtr db = newDrawing();
    struct Case
    {
        const char16_t* name;
        OdResBufPtr value;
        bool held;
    };
    // Limits differ from one variable to the next: zero is refused for LTSCALE but held for
    // DIMSCALE, LUNITS takes 5 but not 9, and CELWEIGHT takes 35 but not 7, though 7 is the
    // smaller.
    const Case cases[] = {
        {u"LTSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, -2.0), false},
        {u"LTSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, 0.0), false},
        {u"CELTSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, 0.0), false},
        {u"TEXTSIZE", OdResBuf::newRb(OdResBuf::kRtDouble, -1.0), false},
        {u"DIMSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, -1.0), false},
        {u"DIMSCALE", OdResBuf::newRb(OdResBuf::kRtDouble, 0.0), true},
        {u"LUNITS", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(9)), false},
        {u"LUNITS", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(5)), true},
        {u"ORTHOMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(2)), false},
        {u"PSLTSCALE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(-1)), false},
        {u"CELWEIGHT", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(7)), false},
        {u"CELWEIGHT", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(35)), true},
    };
    for (const Case& c : cases) {
        const OdString name(c.name);
        SCOPED_TRACE(name.toQString().toStdString() + " " + TextOf(c.value.get()));
        // Read again for each row, because the rows that are held leave their value in the
        // drawing.
        const OdResBufPtr before = db->getSysVar(name);
        if (c.held) {
            db->setSysVar(name, c.value.get());
            EXPECT_TRUE(*db->getSysVar(name) == *c.value);
        } else {
            EXPECT_THROW(db->setSysVar(name, c.value.get()), OdError_InvalidSysvarValue);
            EXPECT_TRUE(*db->getSysVar(name) == *before);
        }
    }
}

TEST_F(HeaderVariablesByNameTest, TheCurrentRecordTravelsInTheDxfHeaderAndATrueColourAsItsNearestIndex)
{
    OdDbDatabasePtr db = newDrawing();
    AddRecord<OdDbLayerTableRecord>(db->getLayerTableId(), u"DOORS");
    db->setSysVar(OdString(u"CLAYER"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"DOORS")).get());
    db->setSysVar(OdString(u"CECOLOR"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"RGB:255,0,0")).get());
    // Shows that the drawing itself holds a true colour, so the index found after reading back can
    // only come from the trip through DXF.
    EXPECT_TRUE(db->getCECOLOR().isByColor());
    OdDbDatabasePtr back = readDxf(dxfOf(db.get()));
    EXPECT_EQ(Shown(back.get(), u"CLAYER")->getString(), OdString(u"DOORS"));
    EXPECT_TRUE(back->getCECOLOR().isByACI());
    // Pure red is exactly index 1, so the nearest index is not in doubt.
    EXPECT_EQ(back->getCECOLOR().colorIndex(), 1);
}

TEST_F(HeaderVariablesByNameTest, ARealThatIsNotFiniteIsRefusedAndNothingChanges)
{
    OdDbDatabasePtr db = newDrawing();
    // NaN compares false with everything, so a test such as "not above zero" written as value <= 0
    // would let it pass. It needs a check of its own.
    const OdResBufPtr nan = OdResBuf::newRb(OdResBuf::kRtDouble, std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(db->setSysVar(OdString(u"LTSCALE"), nan.get()), OdError_InvalidSysvarValue);
    EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
}

} // namespace
