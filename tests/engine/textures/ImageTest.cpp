/*
 * Feeds generated pictures, intact and damaged, to the image decoder and checks the pixels, the
 * format and the state after a failure. Most data goes in through the entry that detects the
 * format itself, while a small subclass calls single decoders and the allocation directly. Pixel
 * checks compute the expected byte with the same pattern function family that the generated
 * pictures are built on. A failed decode has to leave the image without data, and separate cases
 * cover size limits, files and gzip streams.
 */
#include "engine/textures/Image.h"
#include "engine/textures/ZipUtils.h"

#include "ServicesFixture.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::Image;
using engine::PixelFormat;
using test_images::Bytes;

namespace {

// Takes the general entry, which has to recognise the format from the bytes alone.
bool decode(Image& image, const Bytes& bytes) {
    return image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()));
}

// A subclass reaches the fields, as the game's own decoder does.
class ProbeImage : public Image {
public:
    // These wrappers skip the format detection, so a test can hand a decoder bytes of the wrong
    // format.
    bool decodePng(const Bytes& b) { return initWithPngData(b.data(), static_cast<ssize_t>(b.size())); }
    bool decodeJpg(const Bytes& b) { return initWithJpgData(b.data(), static_cast<ssize_t>(b.size())); }
    bool decodeTga(const Bytes& b) { return initWithTGAData(b.data(), static_cast<ssize_t>(b.size())); }
    bool allocate(ssize_t n) { return allocateData(n); }
    static bool length(int w, int h, int bpp, ssize_t& out) { return computeDataLength(w, h, bpp, out); }
    // Sets only the description of the picture and leaves the buffer alone. The caller must have
    // allocated width * height * 3 bytes for RGB888.
    void setFields(int w, int h) {
        _width = w;
        _height = h;
        _fileType = Format::JPG;
        _renderFormat = PixelFormat::RGB888;
        _hasPremultipliedAlpha = false;
    }
    unsigned char* data() const { return _data; }
    ssize_t dataLen() const { return _dataLen; }
};

}  // namespace

class ImageTest : public ServicesTest {};

TEST_F(ImageTest, DecodesPngInItsSourceLayout) {
    // In PNG, colour type 0 is grey, 2 RGB, 3 palette, 4 grey with alpha and 6 RGBA. A palette
    // picture is expanded to RGB rather than kept as indices.
    const struct {
        int colorType;
        PixelFormat format;
    } cases[] = {
        {0, PixelFormat::I8},
        {2, PixelFormat::RGB888},
        {3, PixelFormat::RGB888},
        {4, PixelFormat::AI88},
        {6, PixelFormat::RGBA8888},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorType);
        Image image;
        ASSERT_TRUE(decode(image, test_images::makePng(13, 7, c.colorType)));
        EXPECT_EQ(image.getFileType(), Image::Format::PNG);
        EXPECT_EQ(image.getPixelFormat(), c.format);
        EXPECT_EQ(image.getWidth(), 13);
        EXPECT_EQ(image.getHeight(), 7);
        const int bpp = engine::bytesPerPixel(c.format);
        // Rows are packed without padding. With an odd width of 13, a row of RGB is 39 bytes, so
        // rows aligned to 4 bytes would show up here.
        EXPECT_EQ(image.getDataLen(), 13 * 7 * bpp);
        EXPECT_FALSE(image.hasPremultipliedAlpha());
        // Pixel (5, 3), channel 0.
        const unsigned char expected =
            c.colorType == 3 ? test_images::patternAt((5 + 3) & 0xFF, 0, 0) : test_images::patternAt(5, 3, 0);
        // The pixel's number is 3 * 13 + 5 = 44, so its RGB data starts at byte 132. In the
        // palette picture this pixel has index 5 + 3 = 8, and the expected value is the colour of
        // entry 8.
        EXPECT_EQ(image.getData()[(3 * 13 + 5) * bpp], expected);
        if (c.colorType == 6) {
            EXPECT_EQ(image.getData()[(3 * 13 + 5) * 4 + 3], test_images::patternAt(5, 3, 3));
        }
    }
}

TEST_F(ImageTest, DecodesRgbAndGreyJpeg) {
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        Image image;
        ASSERT_TRUE(decode(image, test_images::makeJpeg(40, 24, grey)));
        EXPECT_EQ(image.getFileType(), Image::Format::JPG);
        EXPECT_EQ(image.getPixelFormat(), grey ? PixelFormat::I8 : PixelFormat::RGB888);
        EXPECT_EQ(image.getWidth(), 40);
        EXPECT_EQ(image.getHeight(), 24);
        EXPECT_EQ(image.getDataLen(), 40 * 24 * (grey ? 1 : 3));
        // Lossy, but close to the smooth source at (20, 12).
        const int expected = 40 + (20 + 12) / 4;
        // The expected value is 40 + 32 / 4 = 48, and compression may move it by up to 6. The
        // pixel's number is 12 * 40 + 20 = 500, which is byte 1500 in RGB.
        EXPECT_NEAR(image.getData()[(12 * 40 + 20) * (grey ? 1 : 3)], expected, 6);
    }
}

TEST_F(ImageTest, JpegWarningsThatLoseNoDataKeepThePicture) {
    const Bytes jpeg = test_images::makeJpeg(40, 24, false);
    Image clean;
    ASSERT_TRUE(decode(clean, jpeg));
    for (const Bytes& warned : {test_images::jpegWithExtraneousBytes(jpeg), test_images::jpegWithUnknownJfifRevision(jpeg)}) {
        // Cleared in every round, so the warning found below comes from this picture and not from
        // the one before.
        log.clear();
        Image image;
        ASSERT_TRUE(decode(image, warned));
        EXPECT_TRUE(log.contains("jpeg warning:"));
        // The lengths have to match before the comparison, which reads that many bytes from both
        // buffers. Exact equality is fair even for JPEG, as both pictures hold the same compressed
        // data.
        ASSERT_EQ(image.getDataLen(), clean.getDataLen());
        EXPECT_EQ(0, std::memcmp(image.getData(), clean.getData(), static_cast<size_t>(clean.getDataLen())));
    }
}

TEST_F(ImageTest, InflatesGzipAndTheCompressedContainer) {
    const Bytes png = test_images::makePng(9, 5, 6);
    Image fromGzip;
    ASSERT_TRUE(decode(fromGzip, test_images::gzip(png)));
    // The type reported is that of the picture inside, not of the wrapping.
    EXPECT_EQ(fromGzip.getFileType(), Image::Format::PNG);
    EXPECT_EQ(fromGzip.getWidth(), 9);

    Bytes container;
    ASSERT_TRUE(engine::ZipUtils::makeCompressedContainer(png.data(), png.size(), container));
    Image fromContainer;
    ASSERT_TRUE(decode(fromContainer, container));
    EXPECT_EQ(fromContainer.getHeight(), 5);

    Image jpegInGzip;
    ASSERT_TRUE(decode(jpegInGzip, test_images::gzip(test_images::makeJpeg(8, 8, true))));
    // The format is detected anew after unpacking, so the wrapping is not tied to PNG.
    EXPECT_EQ(jpegInGzip.getPixelFormat(), PixelFormat::I8);
}

TEST_F(ImageTest, ReadsUncompressedTga) {
    for (int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        Image image;
        ASSERT_TRUE(decode(image, test_images::makeTga(6, 4, bits)));
        EXPECT_EQ(image.getFileType(), Image::Format::TGA);
        const int bpp = bits / 8;
        EXPECT_EQ(image.getDataLen(), 6 * 4 * bpp);
        // Rows come out top first, channels as red, green, blue.
        EXPECT_EQ(image.getData()[(1 * 6 + 2) * bpp], test_images::patternAt(2, 1, 0));
        if (bits == 32) {
            EXPECT_EQ(image.getData()[(1 * 6 + 2) * 4 + 3], test_images::patternAt(2, 1, 3));
        }
    }
}

TEST_F(ImageTest, BadDataFailsAndLeavesTheImageEmpty) {
    const Bytes png = test_images::makePng(32, 32, 6);
    const Bytes jpeg = test_images::makeJpeg(64, 64, false);
    const Bytes tga = test_images::makeTga(8, 8, 24);
    Bytes corruptPng = png;
    // The PNG signature takes 8 bytes and the header chunk 25. The next chunk's length and type
    // take 8 more, so its data begins at byte 41.
    corruptPng[45] ^= 0xFF;  // inside IDAT: the CRC no longer matches
    Bytes brokenGzip = test_images::gzip(png);
    brokenGzip.resize(brokenGzip.size() / 2);
    // The 40 bytes kept are fewer than the 8 * 8 * 3 = 192 the pixels need. The 26-byte footer is
    // put back at the end so that the data still carries the mark of a TGA file and fails for its
    // missing pixels.
    Bytes shortTga(tga.begin(), tga.begin() + 40);
    const Bytes tgaFooter(tga.end() - 26, tga.end());
    shortTga.insert(shortTga.end(), tgaFooter.begin(), tgaFooter.end());
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"png cut in its header", Bytes(png.begin(), png.begin() + 20)},
        {"png cut in its data", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() * 2 / 3))},
        {"png with a bad crc", corruptPng},
        {"jpeg cut in its header", Bytes(jpeg.begin(), jpeg.begin() + 100)},
        {"jpeg cut in its scan", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"jpeg cut in its scan, its end marker kept", test_images::jpegCutInsideScanWithEnd(jpeg)},
        {"gzip cut short", brokenGzip},
        {"tga with too few pixels", shortTga},
        {"random bytes", test_images::randomBytes(4096, 7)},
        {"random bytes behind a png signature",
         [] {
             // A valid signature gets the noise past the format detection, so it is the decoder
             // itself that has to refuse it. The JPEG case below does the same with its three
             // opening bytes.
             Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
             const Bytes r = test_images::randomBytes(512, 11);
             b.insert(b.end(), r.begin(), r.end());
             return b;
         }()},
        {"random bytes behind a jpeg marker",
         [] {
             Bytes b = {0xFF, 0xD8, 0xFF};
             const Bytes r = test_images::randomBytes(512, 13);
             b.insert(b.end(), r.begin(), r.end());
             return b;
         }()},
        {"webp is not supported", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 0, 0}},
        {"one byte", Bytes{0x89}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        EXPECT_FALSE(decode(image, c.bytes));
        // A failure has to clear everything, even when the header had already been read and the
        // size was known.
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getDataLen(), 0);
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::NONE);
    }
    Image image;
    // A null pointer is refused even with a positive length, and a valid pointer with a length of
    // zero or below. The length is signed, so -5 arrives as it is.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData(png.data(), 0));
    EXPECT_FALSE(image.initWithImageData(png.data(), -5));
}

TEST_F(ImageTest, HugeHeadersAreRefusedBeforeAllocating) {
    const Bytes jpeg = test_images::makeJpeg(16, 16, false);
    // The sizes exist only in the headers. 0x80000000 is one more than a signed 32-bit integer can
    // hold and would turn negative if stored in one.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"png 100000 x 100000", test_images::pngHeaderOnly(100000, 100000)},
        {"png 16000 x 16000 (beyond the byte cap)", test_images::pngHeaderOnly(16000, 16000)},
        {"png 0 x 10", test_images::pngHeaderOnly(0, 10)},
        {"png 2^31 wide", test_images::pngHeaderOnly(0x80000000u, 1)},
        {"jpeg 65000 x 65000", test_images::jpegWithSize(jpeg, 65000, 65000)},
        {"jpeg 0 x 0", test_images::jpegWithSize(jpeg, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        EXPECT_FALSE(decode(image, c.bytes));
        EXPECT_EQ(image.getData(), nullptr);
    }
    ssize_t length = 0;
    // The product is 17,179,344,900, which does not fit in 32 bits. Wrapped around it would be
    // -524,284 and no longer look too large.
    EXPECT_FALSE(ProbeImage::length(65535, 65535, 4, length));
    EXPECT_FALSE(ProbeImage::length(-1, 10, 4, length));
    EXPECT_TRUE(ProbeImage::length(1080, 1920, 4, length));
    EXPECT_EQ(length, 1080 * 1920 * 4);
}

TEST_F(ImageTest, SubclassesReachTheDecodersAndFields) {
    ProbeImage image;
    EXPECT_TRUE(image.decodePng(test_images::makePng(3, 2, 2)));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
    EXPECT_TRUE(image.decodeJpg(test_images::makeJpeg(4, 4, true)));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::I8);
    EXPECT_TRUE(image.decodeTga(test_images::makeTga(2, 2, 24)));
    // The bytes are a valid PNG, but called directly the JPEG decoder gets no help from the format
    // detection and must refuse them itself.
    EXPECT_FALSE(image.decodeJpg(test_images::makePng(3, 2, 2)));

    ASSERT_TRUE(image.allocate(5 * 4 * 3));
    image.setFields(5, 4);
    EXPECT_EQ(image.dataLen(), 60);
    EXPECT_NE(image.data(), nullptr);
    // One byte over the limit fails, and the 60-byte buffer from before is gone as well: a failed
    // allocation does not keep the old pixels.
    EXPECT_FALSE(image.allocate(Image::kMaxDataLength + 1));
    EXPECT_EQ(image.data(), nullptr);
    // Three bytes are enough to recognise a JPEG.
    EXPECT_EQ(Image::detectFormat(test_images::makeJpeg(2, 2, false).data(), 3), Image::Format::JPG);
}

TEST_F(ImageTest, FilesAreFoundThroughTheSearchPathsAndSavedBack) {
    const Bytes png = test_images::makePng(10, 6, 6);
    files()->createDirectory(dir.file("res/pics"));
    ASSERT_TRUE(files()->writeDataToFile(png.data(), png.size(), dir.file("res/pics/logo.png")));
    files()->setSearchPaths({"res/pics"});
    Image image;
    ASSERT_TRUE(image.initWithImageFile("logo.png"));
    // The image reports the full path where the search ended, not the short name it was asked for.
    EXPECT_EQ(image.getFilePath(), dir.file("res/pics/logo.png"));

    // The file extension chooses the format. PNG gives back the same bytes with alpha, while JPEG
    // has no alpha and returns as RGB888, so only its size and layout are compared.
    for (const char* name : {"copy.png", "copy.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image.saveToFile(dir.file(name)));
        Image back;
        ASSERT_TRUE(back.initWithImageFile(dir.file(name)));
        EXPECT_EQ(back.getWidth(), 10);
        EXPECT_EQ(back.getHeight(), 6);
        if (std::string(name) == "copy.png") {
            EXPECT_EQ(back.getPixelFormat(), PixelFormat::RGBA8888);
            EXPECT_EQ(Bytes(back.getData(), back.getData() + back.getDataLen()),
                      Bytes(image.getData(), image.getData() + image.getDataLen()));
        } else {
            EXPECT_EQ(back.getPixelFormat(), PixelFormat::RGB888);
        }
    }
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile("nowhere.png"));
    EXPECT_TRUE(log.contains("file not found: nowhere.png"));
}

TEST_F(ImageTest, RawPixelsNeedEnoughBytes) {
    // Four by three pixels of 4 bytes make 48. One byte less is refused below, and so is the full
    // buffer when the optional last argument is 16.
    const Bytes pixels(4 * 3 * 4, 200);
    Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 3));
    EXPECT_EQ(image.getFileType(), Image::Format::RAW_DATA);
    EXPECT_FALSE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()) - 1, 4, 3));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 3, 16));
}

TEST(ZipUtilsTest, RefusesStreamsThatInflateBeyondTheCap) {
    // A mebibyte of zeros packs very small, so the size of the input says little about the output.
    // The default limit lets it through, while a limit of 1000 bytes does not.
    const Bytes zeros(1 << 20, 0);
    const Bytes packed = test_images::gzip(zeros);
    std::vector<unsigned char> out;
    EXPECT_TRUE(engine::ZipUtils::inflateGzip(packed.data(), packed.size(), out));
    EXPECT_EQ(out.size(), zeros.size());
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::ZipUtils::inflateGzip(packed.data(), packed.size(), out, 1000));
    // The vector still held the mebibyte from the first call. A refusal has to empty it rather
    // than leave old or partial output.
    EXPECT_TRUE(out.empty());
}
