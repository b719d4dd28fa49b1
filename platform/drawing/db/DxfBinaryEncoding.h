#pragma once

#include "platform/drawing/db/DxfGroupReader.h"

#include <QByteArray>

#include <cstdint>
#include <string>

// The DXF format's binary encoding holds the same groups as the ASCII one:
// after a 22-byte sentinel, each group is its code (two bytes little-endian;
// in files of R12 and older one byte, where 255 is followed by a two-byte
// code) and its value in the width the code's kind has: NUL-terminated
// strings (handles too), 8-byte reals, 2-, 4- and 8-byte integers, one-byte
// booleans, and binary chunks of a length byte and that many bytes.
//
// Both directions translate to and from the ASCII encoding, so that one
// reader and one writer serve both and the ASCII road stays as fast as it is.

// True when `head` opens with the binary encoding's sentinel.
bool dxfIsBinary(const QByteArray& head);

// The sentinel a binary DXF file opens with.
QByteArray dxfBinarySentinel();

// Gives the groups of a binary DXF, sentinel included, read piece by piece
// from `binary`, as ASCII DXF text. Text past the end-of-file group is not
// read; a file cut inside a group ends with the last whole group, so the
// reader tells a partial file as it does for ASCII.
class DxfBinaryToText
{
public:
    explicit DxfBinaryToText(DxfByteSource binary);

    // Copies up to `max` bytes of text into `into`; 0 at the end.
    qsizetype read(char* into, qsizetype max);
    // How many bytes of the binary have been translated.
    qsizetype consumed() const { return m_consumed; }

private:
    // At least `n` unread bytes in m_in, unless the binary ends first.
    bool ensure(qsizetype n);
    // Translates one group into m_out; false at the end.
    bool translateGroup();
    bool readCode(int& code);
    // Appends the next sizeof(T) bytes as a little-endian number's text.
    template <typename T>
    bool translateNumber();
    const unsigned char* take(qsizetype n);

    DxfByteSource m_source;
    QByteArray m_in;
    qsizetype m_inPos = 0;
    qsizetype m_inEnd = 0;
    qsizetype m_consumed = 0;
    std::string m_out;
    std::size_t m_outPos = 0;
    bool m_started = false;
    bool m_oneByteCodes = false;
    bool m_finished = false;
};

// Translates the ASCII DXF text a writer gives piece by piece into the binary
// encoding, with one-byte group codes for R12 and older.
class DxfTextToBinary
{
public:
    explicit DxfTextToBinary(bool oneByteCodes);

    // The binary of the whole groups `text` completes; the sentinel goes in
    // front of the first piece. A group cut between pieces waits for the next.
    QByteArray translate(const QByteArray& text);
    // True when every group given so far is translated.
    bool complete() const { return m_pending.empty(); }

private:
    void putGroup(QByteArray& out, int code, std::string_view value) const;

    std::string m_pending;
    bool m_oneByteCodes;
    bool m_started = false;
};
