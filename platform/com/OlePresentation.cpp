/*
 * Supplies task memory on the C heap, answers the Windows metafile form with the enhanced bits
 * unchanged, and lays out an object descriptor as one block whose texts are found by offsets from
 * its start.
 */
#include "platform/com/OlePresentation.h"

#include <QDataStream>
#include <QIODevice>

#include <cstdlib>
#include <cstring>

const IID IID_IViewObject = GUID::Parse("{0000010D-0000-0000-C000-000000000046}");
const IID IID_IViewObject2 = GUID::Parse("{00000127-0000-0000-C000-000000000046}");

void* CoTaskMemAlloc(size_t size)
{
    // malloc may answer null for zero bytes, so a request for 0 asks for 1 and null means only
    // failure.
    return std::malloc(size ? size : 1);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}

uint32_t GetWinMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* bits, int32_t, void*)
{
    return GetEnhMetaFileBits(metafile, size, bits);
}

namespace {

QByteArray Utf16WithZero(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

} // namespace

QByteArray ObjectDescriptorBytes(const ObjectDescriptor& descriptor)
{
    // 4 for the size, 16 class, 4 aspect, 8 extent, 8 point, 4 status and 8 for two offsets make
    // 52. With the full name "Doc" (8 bytes with its zero) and an empty source (2 bytes), the
    // offsets are 52 and 60 and the size 62.
    constexpr uint32_t kFixedPart = 52;
    const QByteArray full = Utf16WithZero(descriptor.fullUserTypeName);
    const QByteArray source = Utf16WithZero(descriptor.sourceOfCopy);
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(kFixedPart + full.size() + source.size());
    out << descriptor.clsid.data1 << descriptor.clsid.data2 << descriptor.clsid.data3;
    out.writeRawData(reinterpret_cast<const char*>(descriptor.clsid.data4), 8);
    out << descriptor.drawAspect << descriptor.width << descriptor.height << descriptor.x << descriptor.y
        << descriptor.status << quint32(kFixedPart) << quint32(kFixedPart + full.size());
    out.writeRawData(full.constData(), int(full.size()));
    out.writeRawData(source.constData(), int(source.size()));
    return block;
}
