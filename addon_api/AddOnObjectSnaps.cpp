// Object snaps for add-ons: mode strings to masks, and the snap point of a
// mask or of mode words near a point, searched in the aperture box.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "input/CZrUserIOImpl.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrCurvePointsHelper.h"
#include "documents/ProgramDatabase.h"

#include <QString>

#include <array>
#include <cmath>

namespace {

constexpr int16_t kFromMode = 0x0800;
constexpr int16_t kNoneMode = 0x1000;
constexpr int16_t kAddOnApparent = 0x0400;
constexpr int kOsmodeApparent = 0x0800;
constexpr int kLongestWord = 255;

struct ModeBits
{
    const char* word;
    int16_t bits;
};

// The first four characters of a word's global form decide its mode.
constexpr std::array<ModeBits, 16> kModeTable = {{
    {"_end", 0x0001},
    {"_mid", 0x0002},
    {"_cen", 0x0004},
    {"_nod", 0x0008},
    {"_pnt", 0x0008},
    {"_qua", 0x0010},
    {"_int", 0x0020},
    {"_ins", 0x0040},
    {"_per", 0x0080},
    {"_tan", 0x0100},
    {"_nea", 0x0200},
    {"_nxt", 0x0200},
    {"_nex", 0x0200},
    {"_app", 0x0400},
    {"_imp", 0x0400},
    {"_fro", 0x0800},
}};

struct LocalWord
{
    const char* local;
    const char* global;
};

// The words a user types, tried in order; a word beginning with one of them
// stands for its global form.
constexpr std::array<LocalWord, 13> kFirstLocalWords = {{
    {"cen", "_cen"},
    {"ins", "_ins"},
    {"mid", "_mid"},
    {"nea", "_nea"},
    {"nod", "_nod"},
    {"int", "_int"},
    {"per", "_per"},
    {"qua", "_qua"},
    {"tan", "_tan"},
    {"end", "_end"},
    {"appint", "_appint"},
    {"from", "_from"},
    {"none", "_none"},
}};
constexpr std::array<LocalWord, 3> kSecondLocalWords = {{{"nxt", "_nxt"}, {"pnt", "_pnt"}, {"imp", "_imp"}}};

template <size_t N>
void ReplaceLocalWord(QString& word, const std::array<LocalWord, N>& words)
{
    for (const LocalWord& entry : words) {
        const QString local = QString::fromLatin1(entry.local);
        if (word.startsWith(local, Qt::CaseInsensitive)) {
            word = QString::fromLatin1(entry.global) + word.mid(local.size());
            return;
        }
    }
}

// One word's bits: 0 for a word that names no mode; kNoneMode for "none".
int16_t WordBits(QString word)
{
    ReplaceLocalWord(word, kFirstLocalWords);
    ReplaceLocalWord(word, kSecondLocalWords);
    const QString head = word.left(4);
    if (head.compare(QStringLiteral("_non"), Qt::CaseInsensitive) == 0)
        return kNoneMode;
    for (const ModeBits& entry : kModeTable)
        if (head.compare(QString::fromLatin1(entry.word), Qt::CaseInsensitive) == 0)
            return entry.bits;
    return 0;
}

// The add-on mask as the snap search reads it (OSMODE bits).
int OsmodeOf(int16_t mask)
{
    int mode = mask & 0x03FF;
    if (mask & kAddOnApparent)
        mode |= kOsmodeApparent;
    return mode;
}

} // namespace

int32_t CHRTWrapper::ParseOsnapModesA(const char* modes, int16_t* mask)
{
    if (modes == nullptr)
        return ParseOsnapModesW(nullptr, mask);
    const QString wide = HrtNarrowToString(modes);
    return ParseOsnapModesW(reinterpret_cast<const char16_t*>(wide.utf16()), mask);
}

int32_t CHRTWrapper::ParseOsnapModesW(const char16_t* modes, int16_t* mask)
{
    ResetErrno();
    if (modes == nullptr || mask == nullptr)
        return HRT_ERROR;
    *mask = 0;
    const QString text = HrtWideToString(modes);
    qsizetype at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    if (at == text.size())
        return HRT_NORM;
    int16_t bits = 0;
    QString word;
    for (;; ++at) {
        const bool end = at >= text.size();
        const QChar c = end ? QChar(u',') : text[at];
        if (c == u' ') {
            *mask = 0;
            return HRT_ERROR;
        }
        if (c != u',') {
            // A word longer than any mode word names no mode.
            if (word.size() >= kLongestWord) {
                *mask = 0;
                return HRT_ERROR;
            }
            word += c;
            continue;
        }
        const int16_t found = WordBits(word);
        if (found == kNoneMode) {
            *mask = kNoneMode;
            return HRT_NORM;
        }
        if (found == 0) {
            *mask = 0;
            return HRT_ERROR;
        }
        bits = static_cast<int16_t>(bits | found);
        word.clear();
        if (end)
            break;
    }
    *mask = (bits & kFromMode) ? kFromMode : bits;
    return HRT_NORM;
}

int32_t CHRTWrapper::OsnapA(const hrt_point point, const char* modes, hrt_point out)
{
    const QString wide = HrtNarrowToString(modes);
    return OsnapW(point, modes ? reinterpret_cast<const char16_t*>(wide.utf16()) : nullptr, out);
}

int32_t CHRTWrapper::OsnapW(const hrt_point point, const char16_t* modes, hrt_point out)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // Each word is parsed alone, so a blank after a comma does not spoil the
    // list; the first word that snaps wins.
    const QStringList words = HrtWideToString(modes).split(u',');
    for (const QString& word : words) {
        int16_t mask = 0;
        const int32_t parsed = ParseOsnapModesW(reinterpret_cast<const char16_t*>(word.utf16()), &mask);
        if (parsed != HRT_NORM || mask == 0 || mask == kFromMode) {
            SetErrno(AddOnErrno::kBadOsnapMode);
            return HRT_ERROR;
        }
        if (OsnapByMask(point, mask, out) == HRT_NORM)
            return HRT_NORM;
        ResetErrno();
    }
    return HRT_ERROR;
}

int32_t CHRTWrapper::OsnapByMask(const hrt_point point, int16_t mask, hrt_point out)
{
    ResetErrno();
    CZrUserIOImpl* engine = InputEngine();
    CZrUnitsFormatter* formatter = Formatter();
    if (engine == nullptr || formatter == nullptr || point == nullptr || out == nullptr)
        return HRT_ERROR;
    if (mask & kNoneMode)
        return HRT_ERROR;
    OdGePoint3d world;
    if (!WorldPointOf(*formatter, point, world))
        return HRT_ERROR;
    CZrSystemServices* services = GetZrSystemServices();
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    const int aperture = host ? host->getAPERTURE() : 10;
    CZrView* view = engine->GetActiveView();
    const double radius = aperture * view->PixelSize();
    const std::vector<OdDbFullSubentPath> paths = engine->EntitiesInPickBox(world, radius);
    if (paths.empty())
        return HRT_ERROR;
    CZrDatabase* database = ProgramDatabaseOf(m_document->GetZrDatabase().get());
    const OdGePoint3d last = database ? database->GetLASTPOINT() : OdGePoint3d();
    ZrOsnapNode node;
    if (ZrCurvePointsHelper::GetClosestOsnapPoint(view->GetViewingMatrix(), OsmodeOf(mask), paths, node, nullptr, world,
                                                  last, radius, OsnapReach::AnyPointOfTheEntities) != 0)
        return HRT_ERROR;
    // The snap point itself lies in the aperture box: a mode whose points are
    // all elsewhere on the entity leaves the search to the next mode.
    if (std::fabs(node.point.x - world.x) > radius || std::fabs(node.point.y - world.y) > radius)
        return HRT_ERROR;
    OdGePoint3d ucs;
    if (formatter->PointToUCS(ucs, node.point) != HRT_NORM)
        return HRT_ERROR;
    const double values[3] = {ucs.x, ucs.y, ucs.z};
    CZrAPI::GetPointHRT(out, values);
    return HRT_NORM;
}
