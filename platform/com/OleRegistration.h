#pragma once

#include "platform/com/Enumerators.h"
#include "platform/com/OleObject.h"

#include <QString>

#include <vector>

// What an installation records of an embedded-object class: its verbs, in
// the order a container lists them, and its status bits per aspect. Objects
// answer EnumVerbs and GetMiscStatus from here.

extern const IID IID_IEnumOLEVERB;

inline constexpr uint32_t MF_GRAYED = 0x1;
inline constexpr uint32_t OLEVERBATTRIB_NEVERDIRTIES = 1;
inline constexpr uint32_t OLEVERBATTRIB_ONCONTAINERMENU = 2;
inline constexpr HRESULT OLEOBJ_E_NOVERBS = HRESULT(0x80040180u);

struct OLEVERB
{
    int32_t lVerb = 0;
    QString name;
    uint32_t fuFlags = 0;
    uint32_t grfAttribs = 0;
};

struct IEnumOLEVERB : EnumeratorInterface<IEnumOLEVERB, OLEVERB>
{
protected:
    ~IEnumOLEVERB() = default;
};

// Records (replaces) a class's verbs and its status bits for one aspect.
void OleRegSetVerbs(const CLSID& clsid, const std::vector<OLEVERB>& verbs);
void OleRegSetMiscStatus(const CLSID& clsid, uint32_t aspect, uint32_t status);
// Forgets everything recorded of the class.
void OleRegRemoveClass(const CLSID& clsid);

// A fresh enumerator over the class's verbs; a class with no verbs recorded
// gives OLEOBJ_E_NOVERBS.
HRESULT OleRegEnumVerbs(const CLSID& clsid, IEnumOLEVERB** verbs);
// The class's status bits for the aspect; a class never recorded gives
// REGDB_E_CLASSNOTREG, an aspect without bits 0.
HRESULT OleRegGetMiscStatus(const CLSID& clsid, uint32_t aspect, uint32_t* status);
