#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>

class OdDbDatabase;

// A drawing's protection settings: password encryption and digital signature.
// The password is kept only in memory and never written to a drawing file.
struct OdSecurityParams
{
    std::uint32_t nFlags = 0;
    OdString password;
    std::uint32_t nProvType = 0;
    OdString provName;
    std::uint32_t nAlgId = 0x6801;
    std::uint32_t nKeyLength = 40;
    OdString sSubject;
    OdString sIssuer;
    OdString sSerialNum;
    OdString sComment;
    OdString sTimeServer;

    // Overwrites the password's characters before they are let go.
    void wipePassword();
};

// The database's record (a fresh one until one is set); false when the
// database gives none.
bool securityParams(const OdDbDatabase* database, OdSecurityParams& params);
// Replaces the database's record; `setDbMod` marks the drawing changed.
void setSecurityParams(OdDbDatabase* database, const OdSecurityParams& params, bool setDbMod = true);
// For tests: makes every database give no record while on.
void setSecurityParamsWithheld(bool withheld);
