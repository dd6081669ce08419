/*
 * Feeds pictures built in memory, whole, wrapped or damaged, to ImageDefended and checks that each
 * is either decoded in full or refused with the image left empty. A table covers formats,
 * wrappers, cuts and absurd sizes. The other tests compare the pixels with those of the engine's
 * own decoder, look for the log lines that tell one kind of damage from another, and pass null
 * data or useless lengths. One image object is also taken through failures and successes in turn,
 * which shows that a refusal does not spoil it for the next picture.
 */
#include "api/ImageDefended.h"

#include "engine/textures/Image.h"
#include "engine/textures/ZipUtils.h"
#include "support/EngineFixture.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test_images::Bytes;

class ImageDefendedTest : public testing_support::EngineFixture {};

// Wraps the data in the engine's own compressed format, which the decoder has to unwrap before it
// can recognise the picture inside.
Bytes container(const Bytes& data) {
    std::vector<unsigned char> out;
    engine::ZipUtils::makeCompressedContainer(data.data(), data.size(), out);
    return out;
}

// For data that is refused, the last four fields hold what an empty image reports: UNKNOWN, NONE,
// 0 and 0.
struct DecodeCase {
    std::string name;
    Bytes data;
    bool decodes;
    engine::Image::Format format;
    engine::PixelFormat pixels;
    int width;
    int height;
};

TEST_F(ImageDefendedTest, DecodesKnownPicturesAndRefusesDamagedData) {
    using Format = engine::Image::Format;
    using Pixels = engine::PixelFormat;
    // The last argument is the PNG colour type: 6 is RGBA and gives RGBA8888, while 0 in the table
    // below is grey and gives I8.
    const Bytes png = test_images::makePng(40, 30, 6);
    const Bytes rgbJpeg = test_images::makeJpeg(160, 120, false);
    const Bytes greyJpeg = test_images::makeJpeg(96, 64, true);
    const Bytes tga = test_images::makeTga(12, 10, 24);
    // The footer of a TGA file is 26 bytes long and holds its signature. The header has no magic
    // number, so without the footer nothing identifies the format.
    const Bytes tgaWithoutFooter(tga.begin(), tga.end() - 26);
    // The oversized rows hold little data but claim a lot. 100000 x 100000 at 4 bytes is
    // 40,000,000,000 bytes, more than 32 bits can count, and a width of 2^31 does not fit a signed
    // int. 16384 x 16384 at 3 bytes is 805,306,368, which does fit, so an overflow check alone
    // would let it through and a limit on the size has to refuse it.
    const std::vector<DecodeCase> cases = {
        {"png", png, true, Format::PNG, Pixels::RGBA8888, 40, 30},
        {"grey png", test_images::makePng(8, 8, 0), true, Format::PNG, Pixels::I8, 8, 8},
        {"gzip-wrapped png", test_images::gzip(png), true, Format::PNG, Pixels::RGBA8888, 40, 30},
        {"png in the compressed container", container(png), true, Format::PNG, Pixels::RGBA8888, 40, 30},
        {"rgb jpeg", rgbJpeg, true, Format::JPG, Pixels::RGB888, 160, 120},
        {"grey jpeg", greyJpeg, true, Format::JPG, Pixels::I8, 96, 64},
        {"gzip-wrapped jpeg", test_images::gzip(greyJpeg), true, Format::JPG, Pixels::I8, 96, 64},
        {"tga with its footer", tga, true, Format::TGA, Pixels::RGB888, 12, 10},
        {"jpeg cut inside its scan data", test_images::jpegCutInsideScan(rgbJpeg), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"grey jpeg cut inside its scan data", test_images::jpegCutInsideScan(greyJpeg), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"jpeg cut after its headers", Bytes(rgbJpeg.begin(), rgbJpeg.begin() + static_cast<long>(test_images::jpegScanDataStart(rgbJpeg))),
         false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"jpeg cut inside its scan data, its end marker kept", test_images::jpegCutInsideScanWithEnd(rgbJpeg), false,
         Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"grey jpeg cut inside its scan data, its end marker kept", test_images::jpegCutInsideScanWithEnd(greyJpeg),
         false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        // Warnings that do not mean missing data keep the picture.
        {"jpeg with extraneous bytes before a marker", test_images::jpegWithExtraneousBytes(rgbJpeg), true, Format::JPG,
         Pixels::RGB888, 160, 120},
        {"grey jpeg with extraneous bytes before a marker", test_images::jpegWithExtraneousBytes(greyJpeg), true,
         Format::JPG, Pixels::I8, 96, 64},
        {"jpeg of an unknown JFIF revision", test_images::jpegWithUnknownJfifRevision(rgbJpeg), true, Format::JPG,
         Pixels::RGB888, 160, 120},
        {"jpeg header only", Bytes(rgbJpeg.begin(), rgbJpeg.begin() + 20), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"png cut short", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), false, Format::UNKNOWN,
         Pixels::NONE, 0, 0},
        {"0 bytes", Bytes(), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"random bytes", test_images::randomBytes(4096, 7), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"tga without its footer (no known format)", tgaWithoutFooter, false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"corrupt gzip", Bytes({0x1f, 0x8b, 8, 0, 1, 2, 3, 4}), false, Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"png header claiming 100000 x 100000", test_images::pngHeaderOnly(100000, 100000), false, Format::UNKNOWN,
         Pixels::NONE, 0, 0},
        {"png header claiming 2^31 wide", test_images::pngHeaderOnly(0x80000000u, 1), false, Format::UNKNOWN,
         Pixels::NONE, 0, 0},
        {"jpeg header claiming 65000 x 65000", test_images::jpegWithSize(rgbJpeg, 65000, 65000), false,
         Format::UNKNOWN, Pixels::NONE, 0, 0},
        {"jpeg header claiming 16384 x 16384 (beyond the byte cap)", test_images::jpegWithSize(rgbJpeg, 16384, 16384), false,
         Format::UNKNOWN, Pixels::NONE, 0, 0},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDefended* image = new ImageDefended();
        // data() of an empty vector may or may not be null, so null is passed explicitly to make
        // the "0 bytes" row the same everywhere.
        EXPECT_EQ(c.decodes, image->initWithImageDataDefended(c.data.empty() ? nullptr : c.data.data(),
                                                              static_cast<ssize_t>(c.data.size())));
        EXPECT_EQ(c.format, image->getFileType());
        EXPECT_EQ(c.pixels, image->getPixelFormat());
        EXPECT_EQ(c.width, image->getWidth());
        EXPECT_EQ(c.height, image->getHeight());
        if (c.decodes) {
            // The buffer holds exactly the pixels, with no padding between rows: 40 x 30 RGBA8888
            // gives 4800 bytes, 160 x 120 RGB888 gives 57600. The cast comes first so that the
            // product is computed in the wider type.
            EXPECT_EQ(static_cast<ssize_t>(c.width) * c.height * engine::bytesPerPixel(c.pixels), image->getDataLen());
            EXPECT_NE(nullptr, image->getData());
        } else {
            // A refusal leaves no half-decoded pixels behind, even when the data broke off in the
            // middle of the picture.
            EXPECT_EQ(nullptr, image->getData());
            EXPECT_EQ(0, image->getDataLen());
        }
        // The checks in this loop are EXPECTs, which do not leave it, so the image is released
        // even when a row fails.
        image->release();
    }
}

TEST_F(ImageDefendedTest, DecodedJpegMatchesTheEngineDecoder) {
    const Bytes jpeg = test_images::makeJpeg(64, 48, false);
    ImageDefended defended;
    engine::Image plain;
    ASSERT_TRUE(defended.initWithImageDataDefended(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    ASSERT_TRUE(plain.initWithImageData(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    // The lengths have to agree before the comparison, since memcmp reads that many bytes from
    // both buffers; here 64 x 48 x 3 = 9216.
    ASSERT_EQ(plain.getDataLen(), defended.getDataLen());
    EXPECT_EQ(0, std::memcmp(plain.getData(), defended.getData(), static_cast<size_t>(plain.getDataLen())));
    EXPECT_FALSE(defended.hasPremultipliedAlpha());
}

TEST_F(ImageDefendedTest, DamageIsLoggedByKind) {
    const Bytes jpeg = test_images::makeJpeg(160, 120, false);
    ImageDefended image;
    // Both cuts lose picture data, but the second keeps the end marker, so a decoder that looked
    // only for that marker would accept it.
    for (const Bytes& cut : {test_images::jpegCutInsideScan(jpeg), test_images::jpegCutInsideScanWithEnd(jpeg)}) {
        // Cleared in each round, so that a line left by the first cut cannot satisfy the checks
        // for the second.
        log().clear();
        EXPECT_FALSE(image.initWithJpgDataDefended(cut.data(), static_cast<ssize_t>(cut.size())));
        EXPECT_TRUE(log().contains("jpeg warning:"));
        EXPECT_TRUE(log().contains("data cut short"));
    }

    log().clear();
    const Bytes noise = test_images::randomBytes(64, 3);
    // The first bytes are those of a JPEG and the rest is noise. This is logged as an error, where
    // the cuts above were logged as warnings.
    Bytes notJpeg = {0xFF, 0xD8, 0xFF};
    notJpeg.insert(notJpeg.end(), noise.begin(), noise.end());
    EXPECT_FALSE(image.initWithJpgDataDefended(notJpeg.data(), static_cast<ssize_t>(notJpeg.size())));
    EXPECT_TRUE(log().contains("jpeg error:"));

    // Stray bytes before a marker: logged, and the picture is the one the
    // clean data gives, as the engine's own decoder gives it too.
    log().clear();
    const Bytes extraneous = test_images::jpegWithExtraneousBytes(jpeg);
    ImageDefended clean;
    ASSERT_TRUE(clean.initWithImageDataDefended(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    // The engine's decoder gets the data with the stray bytes, not the original, so the comparison
    // below shows that both decoders skip them alike.
    engine::Image plain;
    ASSERT_TRUE(plain.initWithImageData(extraneous.data(), static_cast<ssize_t>(extraneous.size())));
    ASSERT_TRUE(image.initWithImageDataDefended(extraneous.data(), static_cast<ssize_t>(extraneous.size())));
    EXPECT_TRUE(log().contains("extraneous bytes before marker"));
    EXPECT_TRUE(log().contains("picture kept"));
    ASSERT_EQ(clean.getDataLen(), image.getDataLen());
    EXPECT_EQ(0, std::memcmp(clean.getData(), image.getData(), static_cast<size_t>(image.getDataLen())));
    EXPECT_EQ(0, std::memcmp(plain.getData(), image.getData(), static_cast<size_t>(image.getDataLen())));

    // The image can be used again after a failure.
    const Bytes cut = test_images::jpegCutInsideScan(jpeg);
    EXPECT_FALSE(image.initWithImageDataDefended(cut.data(), static_cast<ssize_t>(cut.size())));

    // The image can be used again after a failure.
    EXPECT_TRUE(image.initWithImageDataDefended(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    EXPECT_EQ(160, image.getWidth());
}

TEST_F(ImageDefendedTest, NullDataFailsAtOnce) {
    ImageDefended image;
    const unsigned char byte = 0xFF;
    EXPECT_FALSE(image.initWithImageDataDefended(nullptr, 10));
    // The length is signed, so zero and negative values have to be refused before it is used as a
    // size: -5 turned into an unsigned count would be huge, and only one byte exists here.
    EXPECT_FALSE(image.initWithImageDataDefended(&byte, 0));
    EXPECT_FALSE(image.initWithImageDataDefended(&byte, -5));
    EXPECT_FALSE(image.initWithJpgDataDefended(nullptr, 10));
}

}  // namespace
