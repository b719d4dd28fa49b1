#pragma once

namespace OdDb {
// Drawing versions; the number of the native version is 29.
enum DwgVersion : int
{
    kDHL_MC0_0 = 0,
    vAC12 = 16,
    vAC13 = 19,
    vAC14 = 21,
    vAC15 = 23,
    vAC18 = 25,
    vAC21 = 27,
    vAC24 = 29,
    vAC27 = 31,
    vAC32 = 33,
    kDHL_CURRENT = 29
};
// The DXF $ACADVER text of a version; versions below 16 are the native one.
const char* dxfVersionString(DwgVersion version);
DwgVersion dwgVersionFromDxfString(const char* acadver);
enum MaintReleaseVer : int
{
    kMRelease0 = 0
};
// How a drawing is saved: 0 DWG (also used for templates), 1 DXF, 2 binary DXF.
enum SaveType : int
{
    kDwg = 0,
    kDxf = 1,
    kDxb = 2
};
enum MeasurementValue : int
{
    kEnglish = 0,
    kMetric = 1
};
// Line weights in hundredths of a millimetre, and the three indirect ones.
enum LineWeight : int
{
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3
};
// How objects of unknown classes are shown.
enum ProxyImage : int
{
    kProxyNotShow = 0,
    kProxyShow = 1,
    kProxyBoundingBox = 2
};
// How far two curves are taken when they are intersected.
enum Intersect : int
{
    kOnBothOperands = 0,
    kExtendThis = 1,
    kExtendArg = 2,
    kExtendBoth = 3
};
// The object snaps an entity answers; the numbers are the snap modes of the
// input engine (its OSMODE bit is 1 << (mode - 1)).
enum OsnapMode : int
{
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIntersec = 6,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
    kOsModeApint = 12,
    kOsModeExt = 13,
    kOsModePar = 14
};
} // namespace OdDb
