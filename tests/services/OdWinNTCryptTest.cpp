#include "services/OdWinNTCrypt.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"

#include <gtest/gtest.h>

#include <array>

namespace {

OdSecurityParams Rc4Params(const char16_t* password, std::uint32_t keyBits)
{
    OdSecurityParams params;
    params.password = OdString(password);
    params.nProvType = 13;
    params.provName = OdString(u"Base provider");
    params.nAlgId = OdWinNTCrypt::kAlgorithmRc4;
    params.nKeyLength = keyBits;
    return params;
}

OdCryptPtr NewCrypt()
{
    return OdCrypt::cast(OdWinNTCrypt::desc()->create().get());
}

class DrawingCryptTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterDrawingCrypt(); }
    void TearDown() override
    {
        if (OdWinNTCrypt::desc())
            UnregisterDrawingCrypt();
    }
};

TEST(DrawingCryptBlocks, TheDigestAndTheCipherMatchThePublishedVectors)
{
    // RFC 1321.
    EXPECT_EQ(OdWinNTCrypt::Md5(QByteArray()).toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(OdWinNTCrypt::Md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    // The password's UTF-16 code units, little-endian, no terminator.
    EXPECT_EQ(OdWinNTCrypt::PasswordDigest(OdString(u"abc")), OdWinNTCrypt::Md5(QByteArray("a\0b\0c\0", 6)));

    // RFC 6229: the first 16 bytes of the key stream for a 40- and a 128-bit key.
    struct Case
    {
        const char* key;
        const char* stream;
    };
    for (const Case& c : {Case{"0102030405", "b2396305f03dc027ccc3524a0a1118a8"},
                          Case{"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97"}}) {
        std::array<std::uint8_t, 16> buffer{};
        ASSERT_TRUE(OdWinNTCrypt::Rc4(QByteArray::fromHex(c.key), buffer.data(), 16));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 16).toHex(), QByteArray(c.stream));
    }
}

TEST_F(DrawingCryptTest, InstancesInitialisedAlikeDecryptEachOthersBuffers)
{
    OdCryptPtr writer = NewCrypt();
    OdCryptPtr reader = NewCrypt();
    ASSERT_FALSE(writer.isNull());
    ASSERT_TRUE(writer->initialize(Rc4Params(u"SECRET", 128)));
    ASSERT_TRUE(reader->initialize(Rc4Params(u"SECRET", 128)));

    QByteArray text("drawing section bytes");
    auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
    ASSERT_TRUE(writer->encryptData(bytes, std::uint32_t(text.size())));
    EXPECT_NE(text, QByteArray("drawing section bytes"));

    // The key is the digest's first 16 bytes with no salt, and each call
    // starts the key stream afresh.
    QByteArray expected("drawing section bytes");
    OdWinNTCrypt::Rc4(OdWinNTCrypt::PasswordDigest(OdString(u"SECRET")),
                      reinterpret_cast<std::uint8_t*>(expected.data()), std::uint32_t(expected.size()));
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(reader->decryptData(bytes, std::uint32_t(text.size())));
    EXPECT_EQ(text, QByteArray("drawing section bytes"));
}

TEST_F(DrawingCryptTest, KeyLengthsEmptyPasswordsAndRefusals)
{
    OdCryptPtr crypt = NewCrypt();
    std::array<std::uint8_t, 8> buffer{};
    // Never initialised: no key, so nothing is enciphered.
    EXPECT_FALSE(crypt->encryptData(buffer.data(), 8));
    EXPECT_FALSE(crypt->decryptData(buffer.data(), 8));

    // An empty password hashes zero bytes and still gives a key.
    ASSERT_TRUE(crypt->initialize(Rc4Params(u"", 40)));
    ASSERT_TRUE(crypt->encryptData(buffer.data(), 8));
    std::array<std::uint8_t, 8> expected{};
    OdWinNTCrypt::Rc4(OdWinNTCrypt::Md5(QByteArray()).left(5), expected.data(), 8);
    EXPECT_EQ(buffer, expected);

    OdSecurityParams other = Rc4Params(u"SECRET", 128);
    other.nAlgId = 0x6610; // AES-256 is not what the drawing format uses
    EXPECT_FALSE(crypt->initialize(other));
    // A failed initialisation leaves no key from the earlier one.
    EXPECT_FALSE(crypt->encryptData(buffer.data(), 8));
    EXPECT_FALSE(crypt->initialize(Rc4Params(u"SECRET", 136)));
    EXPECT_FALSE(crypt->initialize(Rc4Params(u"SECRET", 44)));
}

TEST_F(DrawingCryptTest, ADrawingsFreshSettingsGiveTheFortyBitKey)
{
    // The service reads the record the drawing keeps: a fresh one names the
    // cipher and the key length of the drawing format.
    OdSecurityParams params;
    params.password = OdString(u"SECRET");
    OdCryptPtr crypt = NewCrypt();
    ASSERT_TRUE(crypt->initialize(params));
    std::array<std::uint8_t, 8> buffer{};
    std::array<std::uint8_t, 8> expected{};
    ASSERT_TRUE(crypt->encryptData(buffer.data(), 8));
    OdWinNTCrypt::Rc4(OdWinNTCrypt::PasswordDigest(OdString(u"SECRET")).left(5), expected.data(), 8);
    EXPECT_EQ(buffer, expected);
}

TEST(DrawingCryptRegistration, TheServiceExistsOnlyBetweenRegistrationAndRemoval)
{
    const OdString service(u"OdCrypt");
    EXPECT_FALSE(odrxServiceDictionary()->has(service));
    RegisterDrawingCrypt();
    EXPECT_TRUE(odrxServiceDictionary()->has(service));
    EXPECT_EQ(odrxServiceDictionary()->getAt(service).get(), static_cast<OdRxObject*>(OdWinNTCrypt::desc()));
    EXPECT_TRUE(OdWinNTCrypt::desc()->isDerivedFrom(OdCrypt::desc()));
    try {
        RegisterDrawingCrypt();
        ADD_FAILURE() << "a second registration must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(int(error.code()), 313);
    }
    UnregisterDrawingCrypt();
    EXPECT_FALSE(odrxServiceDictionary()->has(service));
    try {
        UnregisterDrawingCrypt();
        ADD_FAILURE() << "a second removal must throw";
    } catch (const OdError& error) {
        EXPECT_EQ(int(error.code()), 254);
    }
}

} // namespace
