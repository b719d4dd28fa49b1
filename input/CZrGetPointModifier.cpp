#include "input/CZrGetPointModifier.h"

namespace {
constexpr int kNotAvailable = -5001;
} // namespace

int CZrGetPointModifier::ApplyOsnapOverride(const CZrString&, OdGePoint3d&)
{
  return kNotAvailable;
}

int CZrGetPointModifier::PointFilter(int, OdGePoint3d&)
{
  return kNotAvailable;
}

int CZrGetPointModifier::FromBasePoint(OdGePoint3d&)
{
  return kNotAvailable;
}

int CZrGetPointModifier::MidBetweenTwoPoints(OdGePoint3d&)
{
  return kNotAvailable;
}

int CZrGetPointModifier::TemporaryTracking(OdGePoint3d&)
{
  return kNotAvailable;
}

int CZrGetPointModifier::TemporaryPoint(OdGePoint3d&)
{
  return kNotAvailable;
}
