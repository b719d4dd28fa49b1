#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <cmath>
#include <limits>

namespace {

class HeaderVariablesByNameTest : public DrawingTest
{
};

int ErrorOf(const std::function<void()>& action)
{
  try {
    action();
  } catch (const OdError& error) {
    return error.code();
  }
  return 0;
}

TEST_F(HeaderVariablesByNameTest, PlainHeaderValuesReadAndWriteByNameWithUndo)
{
  OdDbDatabasePtr db = newDrawing();
  struct Case
  {
    const char16_t* name;
    OdResBufPtr value;
  };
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
    db->startUndoRecord();
    db->setSysVar(name, c.value.get());
    EXPECT_TRUE(*db->getSysVar(name) == *c.value);
    db->undo();
    EXPECT_TRUE(*db->getSysVar(name) == *before);
  }
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
}

TEST_F(HeaderVariablesByNameTest, DatesReferencesAndMemoryOnlyValuesAreNotOfferedByName)
{
  OdDbDatabasePtr db = newDrawing();
  EXPECT_EQ(ErrorOf([&] { db->getSysVar(OdString(u"TDCREATE")); }), 642);
  EXPECT_EQ(ErrorOf([&] { db->getSysVar(OdString(u"CELTYPE")); }), 642);
  // The platform's own entry of that name keeps answering it.
  EXPECT_EQ(db->getSysVar(OdString(u"CVPORT"))->restype(), OdResBuf::kRtInt16);
}

TEST_F(HeaderVariablesByNameTest, ARealThatIsNotFiniteIsRefusedAndNothingChanges)
{
  OdDbDatabasePtr db = newDrawing();
  const OdResBufPtr nan = OdResBuf::newRb(OdResBuf::kRtDouble, std::numeric_limits<double>::quiet_NaN());
  EXPECT_THROW(db->setSysVar(OdString(u"LTSCALE"), nan.get()), OdError_InvalidSysvarValue);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
}

} // namespace
