/*
 * Checks authenticated encryption at two levels. The static SealWithNonce and Open take a raw key
 * and nonce and are held to fixed vectors in both directions. The shared object's Encipher and
 * Decipher take a key of any text here and no nonce, so they are tested by round trip and by
 * refusal of altered input.
 */
#include "platform/kernel/CZrCryptLib.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The published AES-256-GCM test vectors (test cases 13 to 15 of the GCM
// specification), without additional data.
TEST(CZrCryptLibTest, TheCipherMatchesThePublishedGcmVectors)
{
    struct Case
    {
        const char* key;
        const char* nonce;
        const char* plain;
        // The tag is the last 16 bytes: in the second case 16 bytes of plain text give 32 sealed
        // bytes, written as 64 hex digits.
        const char* sealed; // cipher text, then the tag
    };
    const Case cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000",
         "00000000000000000000000000000000", "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de"
         "657ba637b391aafd255",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7"
         "a0abcc9f662898015adb094dac5d93471bdec1a502270e3cc6c"},
    };
    for (const Case& c : cases) {
        QByteArray sealed;
        ASSERT_TRUE(CZrCryptLib::SealWithNonce(Hex(c.key), Hex(c.nonce), Hex(c.plain), &sealed));
        // toHex() gives lower-case digits without separators, so the table must be written the
        // same way or equal bytes would compare unequal.
        EXPECT_EQ(sealed.toHex(), QByteArray(c.sealed));
        QByteArray opened;
        ASSERT_TRUE(CZrCryptLib::Open(Hex(c.key), Hex(c.nonce), Hex(c.sealed), &opened));
        EXPECT_EQ(opened, Hex(c.plain));
    }
}

TEST(CZrCryptLibTest, OnlyWhatWasEncipheredWithTheKeyDeciphers)
{
    const QByteArray key = "{6F1C2A94-3E5B-4D07-9A8C-1B2E4F60D7A3}";
    QByteArray first;
    QByteArray second;
    ASSERT_TRUE(GetCZrCryptLib()->Encipher(key, "alice", &first));
    ASSERT_TRUE(GetCZrCryptLib()->Encipher(key, "alice", &second));
    EXPECT_NE(first, second); // a fresh nonce every time
    EXPECT_FALSE(first.contains("alice"));

    QByteArray plain;
    EXPECT_TRUE(GetCZrCryptLib()->Decipher(key, first, &plain));
    EXPECT_EQ(plain, QByteArray("alice"));

    QByteArray changed = first;
    // Flips one bit of the middle byte and keeps the length, so the refusal must come from the
    // content.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    EXPECT_FALSE(GetCZrCryptLib()->Decipher(key, changed, &plain));
    // plain still held "alice" from the successful call above, so this shows that a failed
    // Decipher empties its output.
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(GetCZrCryptLib()->Decipher("another key", first, &plain));
    // A plain user name, as a hand-written file holds it.
    EXPECT_FALSE(GetCZrCryptLib()->Decipher(key, QByteArray::fromBase64("alice"), &plain));
    EXPECT_FALSE(GetCZrCryptLib()->Decipher(key, QByteArray(), &plain));
}

} // namespace
