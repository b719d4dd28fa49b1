// The DXF reader on arbitrary bytes: a drawing or a refusal, never a crash, a hang or a leak.
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        odInitialize(nullptr);
        return true;
    }();
    (void)initialised;
    static OdStaticRxObject<OdDbHostAppServices> services;

    std::vector<std::uint8_t> bytes(data, data + size); // the stream wants writable memory
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
    try {
        OdDbDatabasePtr db = services.readFile(stream.get());
        // What was read must write again.
        if (!db.isNull()) {
            OdSmartPtr<OdMemoryStream> out = OdMemoryStream::createNew();
            db->writeFile(out.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        }
    } catch (const OdError&) {
        // A refusal with an error is the reader's answer to bad input.
    }
    return 0;
}
