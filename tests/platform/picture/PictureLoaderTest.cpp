/*
 * Writes small picture files into each test's temporary folder, loads them through
 * picture::loadPicture, and checks either the decoded image or the text of the failure. Paths come
 * from at(), and failureOf() turns a thrown PictureError into its text, so an unexpected success
 * shows up as an empty string. The fixture files are generated at run time, and their names matter
 * as much as their bytes: several tests put one format's data under another's extension to show
 * which of the two decides.
 */
#include "platform/picture/PictureError.h"
#include "platform/picture/PictureLoader.h"
#include "tests/platform/picture/JpegFixtures.h"
#include "tests/platform/picture/PictureTestDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>

#include <jerror.h>
#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;
using fixtures::closeTo;
using fixtures::JpegColours;

class PictureLoaderTest : public fixtures::PictureTestDir {
protected:
    // Returns the full path so the call can be nested inside a load. The bytes are JPEG whatever
    // extension the name carries.
    std::string writeJpeg(const std::string& name, int width = 8, int height = 8) const {
        fixtures::writeFile(at(name), fixtures::solidJpeg(width, height, Qt::red));
        return at(name);
    }
};

struct JpegCase {
    JpegColours colours;
    QColor colour;
};

// The parameter comes in through WithParamInterface because PictureLoaderTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class JpegColourTest : public PictureLoaderTest, public ::testing::WithParamInterface<JpegCase> {};

// An odd width makes each row's bytes not a multiple of four, which QImage pads: a decoder
// writing rows back to back would shear the picture.
TEST_P(JpegColourTest, DecodesAtFullSizeIn24BitRgb) {
    const JpegCase& param = GetParam();
    fixtures::writeFile(at("poster.jpg"), fixtures::solidJpeg(37, 23, param.colour, param.colours));

    const QImage image = picture::loadPicture(at("poster.jpg"));

    EXPECT_EQ(image.size(), QSize(37, 23));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    // A row of 37 pixels takes 111 bytes and is padded to 112, so a decoder ignoring the padding
    // is 22 bytes off by row 22. The last pixel, (36, 22), is where that shows most. JPEG is
    // lossy, hence closeTo instead of equality.
    for (const QPoint point : {QPoint(0, 0), QPoint(36, 0), QPoint(18, 11), QPoint(36, 22)})
        EXPECT_TRUE(closeTo(image.pixel(point), param.colour))
            << "at " << point.x() << "," << point.y() << " got " << std::hex << image.pixel(point);
}

// The grayscale case needs equal channels, since that encoding cannot carry a hue.
INSTANTIATE_TEST_SUITE_P(Colours, JpegColourTest,
                         ::testing::Values(JpegCase{JpegColours::Rgb, QColor(200, 30, 90)},
                                           JpegCase{JpegColours::Grayscale, QColor(128, 128, 128)},
                                           JpegCase{JpegColours::AdobeCmyk, QColor(40, 160, 220)}));

TEST_F(PictureLoaderTest, ExtensionIsMatchedWithoutRegardToCase) {
    for (const std::string name : {"a.jpg", "b.JPG", "c.Jpeg", "d.JPEG"})
        EXPECT_EQ(picture::loadPicture(writeJpeg(name)).size(), QSize(8, 8)) << name;
}

TEST_F(PictureLoaderTest, FileIsFoundIgnoringCaseWhenTheExactNameIsMissing) {
    writeJpeg("Tela1.JPG", 5, 3);
    EXPECT_EQ(picture::loadPicture(at("tela1.jpg")).size(), QSize(5, 3));
}

// None of these files exists, so opening first would give the "Cannot open file" text instead. The
// extension is what follows the last dot, quoted in its original case: "poster.jpg.bak" gives
// ".bak", and a name without a dot gives just ".".
TEST_F(PictureLoaderTest, ExtensionOutsideTheListIsRefusedBeforeTheFileIsOpened) {
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"poster.png", "Arquivo de imagem com extenção (.png) ignorado"},
        {"poster.GIF", "Arquivo de imagem com extenção (.GIF) ignorado"},
        {"poster", "Arquivo de imagem com extenção (.) ignorado"},
        {"poster.jpg.bak", "Arquivo de imagem com extenção (.bak) ignorado"},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf(at(c.name)), c.message) << c.name;
}

TEST_F(PictureLoaderTest, MissingFileGivesTheFileOpenTextWithTheAbsolutePath) {
    EXPECT_EQ(failureOf(at("Tela1.jpg")),
              "Cannot open file \"" + at("Tela1.jpg") + "\". No such file or directory");

    const fs::path previous = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before the result is
    // checked.
    fs::current_path(m_dir.path().toStdString());
    const std::string relative = failureOf("Tela1.jpg");
    fs::current_path(previous);
    EXPECT_EQ(relative, "Cannot open file \"" + at("Tela1.jpg") + "\". No such file or directory");
}

TEST_F(PictureLoaderTest, DirectoryCannotBeOpenedAsAPicture) {
    // The .bmp ending gets the folder past the extension check, so the failure comes from opening
    // it.
    fs::create_directory(at("pasta.bmp"));
    EXPECT_EQ(failureOf(at("pasta.bmp")),
              "Cannot open file \"" + at("pasta.bmp") + "\". Is a directory");
}

TEST_F(PictureLoaderTest, InvalidJpegGivesLibjpegsMessageCode) {
    fixtures::writeFile(at("empty.jpg"), {});
    fixtures::writeFile(at("noise.jpg"), {'G', 'I', 'F', '8', '9', 'a', 0x13, 0x77, 0x00});
    std::vector<unsigned char> whole = fixtures::solidJpeg(64, 64, Qt::blue);
    // Half the data still has a valid start, so decoding begins and then runs out. libjpeg counts
    // that as a warning, but the loader must report it as a failure.
    whole.resize(whole.size() / 2);
    fixtures::writeFile(at("truncated.jpg"), whole);

    EXPECT_EQ(failureOf(at("empty.jpg")), jpegError(JERR_INPUT_EMPTY));
    EXPECT_EQ(failureOf(at("noise.jpg")), jpegError(JERR_NO_SOI));
    EXPECT_EQ(failureOf(at("truncated.jpg")), jpegError(JWRN_JPEG_EOF));
}

TEST_F(PictureLoaderTest, BitmapAndIconAreReadByTheirExtension) {
    QImage source(7, 5, QImage::Format_RGB32);
    source.fill(QColor(10, 200, 30));
    // Asserted because the copies below need this file.
    ASSERT_TRUE(source.save(QString::fromStdString(at("fundo.bmp")), "BMP"));
    ASSERT_TRUE(source.save(QString::fromStdString(at("icone.ico")), "ICO"));

    // A bitmap named .BMP still loads; the same bytes named .ico are no icon.
    fs::copy_file(at("fundo.bmp"), at("FUNDO2.BMP"));
    fs::copy_file(at("fundo.bmp"), at("falso.ico"));

    for (const std::string name : {"fundo.bmp", "FUNDO2.BMP", "icone.ico"}) {
        const QImage image = picture::loadPicture(at(name));
        EXPECT_EQ(image.size(), QSize(7, 5)) << name;
        // Zero tolerance, as neither format loses colour here; (6, 4) is the last pixel of the 7x5
        // image.
        EXPECT_TRUE(closeTo(image.pixel(6, 4), QColor(10, 200, 30), 0)) << name;
    }
    EXPECT_EQ(failureOf(at("falso.ico")), "Icon image is not valid");
}

TEST_F(PictureLoaderTest, InvalidBitmapAndMetafilesFailWithAClearText) {
    // Valid JPEG data under a .bmp name must still fail, which shows that the extension picks the
    // reader.
    writeJpeg("jpeg.bmp");
    writeJpeg("desenho.wmf");
    writeJpeg("desenho.EMF");
    EXPECT_EQ(failureOf(at("jpeg.bmp")), "Bitmap image is not valid");
    EXPECT_EQ(failureOf(at("desenho.wmf")), "Formato de imagem (.wmf) não suportado");
    EXPECT_EQ(failureOf(at("desenho.EMF")), "Formato de imagem (.EMF) não suportado");
}

}  // namespace
