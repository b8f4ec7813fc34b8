// A JPEG that is not all there is refused with the code of libjpeg's warning, where libjpeg
// alone would pad the missing part grey; a whole JPEG with bytes it does not need still loads.

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <iterator>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "tests/platform/picture/JpegFixtures.h"
#include "tests/platform/picture/PictureTestDir.h"

namespace {

using fixtures::closeTo;
using fixtures::JpegCoding;
using fixtures::JpegColours;

const QSize kPosterSize(325, 457);

std::vector<unsigned char> samplePoster() {
    std::ifstream file(FILMOTECA_SAMPLE_DIR "/Casablanca.jpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void append(std::vector<unsigned char>& bytes, std::initializer_list<unsigned char> more) {
    bytes.insert(bytes.end(), more);
}

class JpegLostDataTest : public fixtures::PictureTestDir {
protected:
    // Writes `bytes` as a poster and returns what loading it at poster size and at full size
    // throws; both must agree, since scaling must not hide lost data.
    std::string failureOfPoster(const std::vector<unsigned char>& bytes) {
        fixtures::writeFile(at("poster.jpg"), bytes);
        const std::string scaled = failureOf(at("poster.jpg"), kPosterSize);
        EXPECT_EQ(failureOf(at("poster.jpg")), scaled);
        return scaled;
    }
};

// The first tenth of a sample poster: without its end marker libjpeg meets the end of the
// file; closed by FF D9 it meets a marker where its data should go on.
TEST_F(JpegLostDataTest, SamplePosterCutShortIsRefusedWithOrWithoutItsEndMarker) {
    const std::vector<unsigned char> whole = samplePoster();
    ASSERT_GT(whole.size(), 10000u);
    ASSERT_EQ(failureOfPoster(whole), "");

    std::vector<unsigned char> cut(whole.begin(), whole.begin() + whole.size() / 10);
    EXPECT_EQ(failureOfPoster(cut), jpegError(JWRN_JPEG_EOF));
    append(cut, {0xFF, 0xD9});
    EXPECT_EQ(failureOfPoster(cut), jpegError(JWRN_HIT_MARKER));
}

TEST_F(JpegLostDataTest, DamagedPictureDataIsRefusedWithTheWarningsCode) {
    const auto solid = [](JpegCoding coding = JpegCoding::Baseline, int restartRows = 0) {
        return fixtures::solidJpeg(64, 64, Qt::blue, JpegColours::Rgb, coding, restartRows);
    };

    // A run of one bits (FF 00 is a stuffed FF) is no code of the standard Huffman tables.
    std::vector<unsigned char> badCode = solid();
    for (std::size_t at = fixtures::scanDataStart(badCode) + 4;
         at < fixtures::scanDataStart(badCode) + 24; at += 2) {
        badCode[at] = 0xFF;
        badCode[at + 1] = 0x00;
    }

    // Restart markers count RST0, RST1, ...: one that says RST5 where RST1 belongs means the
    // intervals between were lost.
    std::vector<unsigned char> lostRestart = solid(JpegCoding::Baseline, 1);
    std::size_t restarts = 0;
    for (std::size_t at = fixtures::scanDataStart(lostRestart); at + 1 < lostRestart.size(); ++at)
        if (lostRestart[at] == 0xFF && lostRestart[at + 1] == 0xD1 && restarts++ == 0)
            lostRestart[at + 1] = 0xD5;
    ASSERT_EQ(restarts, 1u);

    // A progressive file whose first scan stops at the end marker.
    std::vector<unsigned char> progressive = solid(JpegCoding::Progressive);
    progressive.resize(fixtures::scanDataStart(progressive) + 8);
    append(progressive, {0xFF, 0xD9});

    EXPECT_EQ(failureOfPoster(badCode), jpegError(JWRN_HUFF_BAD_CODE));
    EXPECT_EQ(failureOfPoster(lostRestart), jpegError(JWRN_MUST_RESYNC));
    EXPECT_EQ(failureOfPoster(progressive), jpegError(JWRN_HIT_MARKER));
}

// Bytes after the end marker are never read; bytes left between the picture's data and its
// end marker are not needed by any pixel (libjpeg's "extraneous bytes" warning); zeros in a
// baseline scan's spectral fields are ignored (libjpeg's "invalid SOS parameters" warning).
TEST_F(JpegLostDataTest, WholePictureWithBytesItDoesNotNeedLoads) {
    const std::vector<unsigned char> whole = fixtures::solidJpeg(64, 48, Qt::blue);

    std::vector<unsigned char> trailing = whole;
    append(trailing, {0x00, 0x11, 0xFF, 0xD8, 0xFF, 0xE0, 0x42});
    trailing.insert(trailing.end(), 300, 0x5A);

    std::vector<unsigned char> extraneous = whole;
    extraneous.insert(extraneous.begin() + fixtures::endMarkerAt(whole), 40, 0x00);

    std::vector<unsigned char> zeroedScanFields = whole;
    const std::size_t data = fixtures::scanDataStart(whole);
    zeroedScanFields[data - 3] = 0;  // Ss
    zeroedScanFields[data - 2] = 0;  // Se, 63 in a baseline scan
    zeroedScanFields[data - 1] = 0;  // Ah, Al

    const std::vector<unsigned char>* const cases[] = {&whole, &trailing, &extraneous,
                                                       &zeroedScanFields};
    for (const std::vector<unsigned char>* bytes : cases) {
        fixtures::writeFile(at("poster.jpg"), *bytes);
        const QImage image = picture::loadPicture(at("poster.jpg"));
        EXPECT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(closeTo(image.pixel(63, 47), QColor(Qt::blue)));
    }
}

}  // namespace
