/*
 * Keeps one record of protection settings per drawing, attached to the database object under a
 * fixed key. Reading copies the record out, or hands back default settings when none is attached;
 * writing creates the attachment on first use and then overwrites it in place. A process-wide
 * switch makes reads fail but leaves writes working.
 */
#include "platform/drawing/db/OdSecurityParams.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <atomic>

namespace {

const std::string kSecurityParamsKey = "OdSecurityParams";
std::atomic<bool> g_securityParamsWithheld{false};

// The record kept with its drawing.
class KeptSecurityParams : public OdRxObject
{
public:
    ~KeptSecurityParams() override { params.wipePassword(); }
    OdSecurityParams params;
};

} // namespace

void OdSecurityParams::wipePassword()
{
    // Runs before the string is emptied, since afterwards the length would be 0 and no character
    // would be overwritten.
    for (int i = 0; i < password.getLength(); ++i)
        password.setAt(i, u'\0');
    password.empty();
}

bool securityParams(const OdDbDatabase* database, OdSecurityParams& params)
{
    if (database == nullptr || g_securityParamsWithheld.load())
        return false;
    const auto* kept = static_cast<const KeptSecurityParams*>(database->attachment(kSecurityParamsKey));
    params = kept ? kept->params : OdSecurityParams();
    return true;
}

void setSecurityParams(OdDbDatabase* database, const OdSecurityParams& params, bool setDbMod)
{
    if (database == nullptr)
        return;
    auto* kept = static_cast<KeptSecurityParams*>(database->attachment(kSecurityParamsKey));
    if (kept == nullptr) {
        OdSmartPtr<KeptSecurityParams> made = OdRxObjectImpl<KeptSecurityParams>::createObject();
        database->setAttachment(kSecurityParamsKey, OdRxObjectPtr(made.get()));
        kept = made.get();
    }
    // Wiped first because the assignment replaces the old password, after which this record can no
    // longer reach its characters.
    kept->params.wipePassword();
    kept->params = params;
    if (setDbMod)
        database->setModified(true);
}

void setSecurityParamsWithheld(bool withheld)
{
    g_securityParamsWithheld = withheld;
}
