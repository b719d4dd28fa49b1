// Picking for add-ons: one entity with the point it was picked at, or a
// nested entity with its block's transformation and the block references
// that hold it. The document's input engine does the picking; PICKAUTO is off
// while it does and comes back on every way out.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QCoreApplication>

#include <memory>

namespace {

// PICKAUTO at 0 for one pick, its old value back afterwards.
class PickAutoOff
{
public:
    // Without host services m_host stays null, and from then on neither Restore nor the destructor
    // touches the variable.
    PickAutoOff()
    {
        CZrSystemServices* services = GetZrSystemServices();
        m_host = services ? services->GetHostAppServices() : nullptr;
        if (m_host == nullptr)
            return;
        m_saved = m_host->getPICKAUTO();
        SetValue(0);
    }
    ~PickAutoOff() { Restore(); }
    // Works once: clearing m_host turns every later call into a no-op. SelectNestedEntityW relies
    // on this when it restores early and the destructor runs afterwards.
    void Restore()
    {
        if (m_host != nullptr)
            SetValue(m_saved);
        m_host = nullptr;
    }
    // A copy would write the saved value back a second time, at the end of its own life.
    PickAutoOff(const PickAutoOff&) = delete;
    PickAutoOff& operator=(const PickAutoOff&) = delete;

private:
    // Needs a non-null m_host. It also runs from the destructor, where an escaping exception would
    // end the process.
    void SetValue(int32_t value)
    {
        try {
            m_host->setPICKAUTO(value);
        } catch (...) {
            // The variable refuses no value of its range; nothing escapes to the add-on.
        }
    }
    CZrHostAppServices* m_host = nullptr;
    int32_t m_saved = 1;
};

// A null or empty prompt gives the translated fallback; a prompt of one blank counts as text and
// is kept.
CZrString PickPrompt(const char16_t* prompt, const char* fallback)
{
    if (prompt != nullptr && *prompt != 0)
        return CZrString(prompt);
    return CZrString(QCoreApplication::translate("CHRTWrapper", fallback));
}

// Lets the unique_ptr delete the selection set on each early return of the pick methods.
struct SetDeleter
{
    void operator()(CZrSelectionSetImplPrivate* set) const { delete set; }
};
using TemporarySet = std::unique_ptr<CZrSelectionSetImplPrivate, SetDeleter>;

} // namespace

// The converted string is a temporary that lives until the call returns, so the pointer stays
// valid throughout the pick. It is never null: a prompt converting to nothing arrives as an empty
// string and gets the fallback.
int32_t CHRTWrapper::SelectEntityA(const char* prompt, hrt_name name, hrt_point point)
{
    return SelectEntityW(reinterpret_cast<const char16_t*>(HrtNarrowToString(prompt).utf16()), name, point);
}

// The caller's name and point are written only after the pick and all conversions have succeeded,
// so a failure leaves both as they were. A null point is allowed and merely skips that result.
int32_t CHRTWrapper::SelectEntityW(const char16_t* prompt, hrt_name name, hrt_point point)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr || name == nullptr)
        return HRT_ERROR;
    TemporarySet set(m_document->CreateSelectionSet(false, false));
    if (!set)
        return HRT_ERROR;
    const CZrString text = PickPrompt(prompt, "Specify entity");
    OdGePoint3d picked;
    bool pointReturned = false;
    int code = HRT_ERROR;
    {
        // The block ends the guard's life right after the pick, so PICKAUTO is back before any
        // result is converted.
        PickAutoOff pickAuto;
        const CZrString prepared = PreparePrompt(text);
        code = engine->Entsel(prepared, set.get(), nullptr, picked, pointReturned, 2, 0x20, nullptr);
    }
    // Passed on unchanged, so that the add-on can tell a cancel from an error.
    if (code != HRT_NORM)
        return code;
    OdGePoint3d ucs;
    const int converted = formatter->PointToUCS(ucs, picked);
    if (converted != HRT_NORM)
        return converted;
    if (set->GetLength() == 0)
        return HRT_ERROR;
    const OdDbObjectId id = set->GetFirstObjectId();
    set->Clear();
    // Filled locally first, so a failed conversion cannot leave half a name with the caller.
    hrt_name found = {0, 0};
    const int named = id.isNull() ? HRT_ERROR : CZrAPI::GetADSName(found, id);
    if (named != HRT_NORM)
        return named;
    name[0] = found[0];
    name[1] = found[1];
    if (point != nullptr) {
        const double values[3] = {ucs.x, ucs.y, ucs.z};
        CZrAPI::GetPointHRT(point, values);
    }
    return HRT_NORM;
}

// Passes 0 for usePoint, but the point must still be non-null, since the shared routine reads it
// before picking.
int32_t CHRTWrapper::PickNestedEntityA(const char* prompt, hrt_name name, hrt_point point, double* matrix,
                                       hrt_resbufA** containers)
{
    return SelectNestedEntityA(prompt, name, point, 0, matrix, containers);
}

int32_t CHRTWrapper::PickNestedEntityW(const char16_t* prompt, hrt_name name, hrt_point point, double* matrix,
                                       hrt_resbufW** containers)
{
    return SelectNestedEntityW(prompt, name, point, 0, matrix, containers);
}

// Always asks for the containers in a local wide list, then converts it if the caller wants them
// and frees it in either case. This happens whatever the code, because a failure midway can leave
// a partly filled list.
int32_t CHRTWrapper::SelectNestedEntityA(const char* prompt, hrt_name name, hrt_point point, int32_t usePoint,
                                         double* matrix, hrt_resbufA** containers)
{
    if (containers != nullptr)
        *containers = nullptr;
    hrt_resbufW* wide = nullptr;
    const int32_t code = SelectNestedEntityW(reinterpret_cast<const char16_t*>(HrtNarrowToString(prompt).utf16()), name,
                                             point, usePoint, matrix, &wide);
    if (wide != nullptr) {
        if (containers != nullptr)
            *containers = HrtConvertListToA(wide);
        HrtFreeListW(wide);
    }
    return code;
}

// Once the arguments pass, matrix and name are set to identity and the null name, so a failed pick
// leaves these defaults rather than old values. The point goes in as the caller's and comes back
// as the picked one, in UCS coordinates.
int32_t CHRTWrapper::SelectNestedEntityW(const char16_t* prompt, hrt_name name, hrt_point point, int32_t usePoint,
                                         double* matrix, hrt_resbufW** containers)
{
    if (containers != nullptr)
        *containers = nullptr;
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr || name == nullptr || matrix == nullptr)
        return HRT_ERROR;
    const OdGeMatrix3d identity;
    CZrAPI::GetMatrixHRT(matrix, identity[0]);
    // Should even the null id fail to convert, the name is zeroed by hand.
    if (CZrAPI::GetADSName(name, OdDbObjectId()) != HRT_NORM) {
        name[0] = 0;
        name[1] = 0;
    }
    TemporarySet set(m_document->CreateSelectionSet(false, false));
    if (!set)
        return HRT_ERROR;
    // Lives to the end of the method, so the early returns below restore PICKAUTO through the
    // destructor.
    PickAutoOff pickAuto;
    const CZrString text = PickPrompt(prompt, "Specify entity: ");
    // The point is read whatever the flag says: the caller always passes one.
    if (point == nullptr)
        return HRT_ERROR;
    OdGePoint3d world;
    if (!WorldPointOf(*formatter, point, world))
        return HRT_ERROR;
    const CZrString prepared = PreparePrompt(text);
    OdGeMatrix3d transform;
    OdArray<OdDbObjectId> path;
    const int code = engine->Nentsel(prepared, set.get(), nullptr, world, usePoint, transform, path, 0, 0, nullptr);
    if (code != HRT_NORM || set->GetLength() == 0) {
        set->Clear();
        // A pick that reports success with nothing picked has no entity to name.
        return code == HRT_NORM ? HRT_ERROR : code;
    }
    // The pick is over, so the variable goes back before the results are worked out.
    pickAuto.Restore();
    OdGePoint3d ucs;
    const int converted = formatter->PointToUCS(ucs, world);
    if (converted != HRT_NORM)
        return converted;
    const double values[3] = {ucs.x, ucs.y, ucs.z};
    CZrAPI::GetPointHRT(point, values);
    OdDbObjectId picked = set->GetFirstObjectId();
    // When the set holds a path for the entity, the last id on it is named instead of the set's
    // own id.
    if (const CZrEntityData* data = set->GetEntityData(picked); data && !data->IsEmpty())
        picked = data->path.back();
    const int named = CZrAPI::GetADSName(name, picked);
    if (named != HRT_NORM) {
        set->Clear();
        return named;
    }
    CZrAPI::GetMatrixHRT(matrix, transform[0]);
    // The containers innermost first; the engine gives them outermost first.
    if (containers != nullptr) {
        // For a path {A, B}, i runs 1, 0 and the list becomes B, A. The index is signed because an
        // unsigned one would never fall below 0. An empty path leaves the list null.
        for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
            hrt_name container = {0, 0};
            const int result = CZrAPI::GetADSName(container, path[static_cast<unsigned>(i)]);
            if (result != HRT_NORM) {
                set->Clear();
                return result;
            }
            if (HrtAppendItemW(*containers, HRTRT_ENAME, container, 0, 0.0) != 0) {
                set->Clear();
                return HRT_ERROR;
            }
        }
    }
    set->Clear();
    return HRT_NORM;
}
