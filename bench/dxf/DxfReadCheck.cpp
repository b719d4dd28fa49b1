// Reads a DXF file the way the program's open does (on this thread, the
// text split ahead), says how long and with what error, and writes it back
// when asked: `dxf_read_check IN [OUT] [RUNS]`.
#include "platform/drawing/OdFileBuf.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {
// Says each warning of the read, so that two builds' can be compared.
class SayingServices : public OdDbHostAppServices
{
public:
    void warning(const OdString& message) override
    {
        std::printf("warning: %s\n", message.toQString().toUtf8().constData());
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    odInitialize(nullptr);
    OdStaticRxObject<SayingServices> services;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    OdDbDatabasePtr db;
    for (int r = 0; r < runs; ++r) {
        db = OdDbDatabasePtr();
        timespec c0, c1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const auto t0 = std::chrono::steady_clock::now();
        try {
            db = services.readFile(OdString(QString::fromLocal8Bit(argv[1])));
        } catch (const OdError_DxfRead& e) {
            std::printf("error %d line %d\n", int(e.code()), e.line());
            return 1;
        } catch (const OdError& e) {
            std::printf("error %d\n", int(e.code()));
            return 1;
        }
        const auto t1 = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        std::printf("read %.2f ms cpu %.2f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
    if (argc > 2 && argv[2][0]) {
        OdWrFileBufPtr stream = OdRxObjectImpl<OdWrFileBuf>::createObject();
        stream->open(OdString(QString::fromLocal8Bit(argv[2])), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways);
        db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        stream->close();
    }
    return 0;
}
