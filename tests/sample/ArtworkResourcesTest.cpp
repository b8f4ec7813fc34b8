// The artwork compiled into the program: every picture the window asks for is there, reads
// with Qt's own readers, and has the size and colours its place needs.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>

namespace {

QImage loadResource(const QString& name) {
    QImage image(QStringLiteral(":/artwork/") + name);
    EXPECT_FALSE(image.isNull()) << name.toStdString() << " does not load";
    return image;
}

const char* const kMenuPictures[] = {
    "menu-consultas.bmp", "menu-completas.bmp",   "menu-atores.bmp",
    "menu-diretores.bmp", "menu-estilos.bmp",     "menu-estudios.bmp",
    "menu-arquivos.bmp",  "menu-atualizacao.bmp", "menu-estatisticas.bmp",
};

TEST(ArtworkResources, IconsAre32By32WithSixteenColoursAtMost) {
    for (const char* name : {"filmoteca.ico", "footer.ico"}) {
        SCOPED_TRACE(name);
        QImage icon = loadResource(QString::fromLatin1(name));
        ASSERT_EQ(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) == 255) colours.insert(pixel);
            }
        EXPECT_LE(colours.size(), 16);
        EXPECT_GE(colours.size(), 3) << "the icon shows a drawing, not a blank square";
    }
}

TEST(ArtworkResources, TrailerPanelPictureFillsThePanel) {
    EXPECT_EQ(loadResource(QStringLiteral("trailer.jpg")).size(), QSize(361, 233));
}

// The menu turns the bottom-left pixel's colour transparent: it must be the picture's
// background, so a symbol of other colours must remain, and the four corners agree.
TEST(ArtworkResources, MenuPicturesAreDistinctSymbolsOnASolidBackground) {
    QSet<QByteArray> seen;
    for (const char* name : kMenuPictures) {
        SCOPED_TRACE(name);
        QImage picture =
            loadResource(QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(64, 64));
        const QRgb background = picture.pixel(0, 63);
        EXPECT_EQ(picture.pixel(0, 0), background);
        EXPECT_EQ(picture.pixel(63, 0), background);
        EXPECT_EQ(picture.pixel(63, 63), background);
        int symbolPixels = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) symbolPixels += picture.pixel(x, y) != background;
        EXPECT_GT(symbolPixels, 300) << "too little is left once the background is transparent";
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                               picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "two menu entries share a picture";
        seen.insert(bytes);
    }
}

}  // namespace
