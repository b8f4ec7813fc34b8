// The window frame's small rules: the application title, the error box's period, the access
// keys of the sub-menus, the placement on the screen and the menu pictures.
#include <gtest/gtest.h>

#include <QImage>

#include "mainwindow/AccessKeys.h"
#include "mainwindow/ApplicationTitle.h"
#include "mainwindow/ErrorBox.h"
#include "mainwindow/MenuPicture.h"
#include "mainwindow/WindowPlacement.h"

namespace {

// Only the first letter keeps its case: "FILMOTECA.EXE" gives "Filmoteca", while "filmoteca" stays
// small. The name ends at its first dot, so ".tar.gz" goes whole and ".hidden" leaves nothing; a
// dot in a folder, as in "x.y", cuts nothing.
TEST(ApplicationTitle, NameWithoutFolderAndExtensionRestLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/filmoteca", "filmoteca"},
        {"FILMOTECA.EXE", "Filmoteca"},
        {"./QarFilme.tar.gz", "Qarfilme"},
        {"/opt/x.y/Filmes", "Filmes"},
        {"/a/.hidden", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(mainwindow::applicationTitle(QString::fromUtf8(path)), QString::fromUtf8(title))
            << path;
}

// The last character decides by its code: '?' (63), digits and letters, "ç" included, lie above
// '.' (46) and get a period. A blank (32), '!' (33) and ')' (41) lie below it, and a final period
// is not doubled.
TEST(ErrorBox, PeriodOnlyAfterCharactersSortingAfterThePeriod) {
    const std::pair<const char*, const char*> cases[] = {
        {"Table2: Arquivo não está em modo de edição ou inserção",
         "Table2: Arquivo não está em modo de edição ou inserção."},
        {"JPEG error #42", "JPEG error #42."},
        {"Tem certeza?", "Tem certeza?."},
        {"Já termina.", "Já termina."},
        {"Termina com blank ", "Termina com blank "},
        {"(entre parênteses)", "(entre parênteses)"},
        {"Atenção!", "Atenção!"},
        {"Termina em ç", "Termina em ç."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(mainwindow::errorBoxText(QString::fromUtf8(message)), QString::fromUtf8(shown))
            << message;
}

TEST(AccessKeys, SubMenusGetTheDesignedKeys) {
    // "Estilos" has taken E by the time "Estudios/Distribuidores" is reached, so the key moves on
    // to its s.
    EXPECT_EQ(mainwindow::withAccessKeys(
                  {"Completas", "Atores", "Diretores", "Estilos", "Estudios/Distribuidores"}),
              QStringList(
                  {"&Completas", "&Atores", "&Diretores", "&Estilos", "E&studios/Distribuidores"}));
    EXPECT_EQ(mainwindow::withAccessKeys({"Atualização", "Estatisticas", "-", "Novos"}),
              QStringList({"&Atualização", "&Estatisticas", "-", "&Novos"}));
}

TEST(AccessKeys, KeysAlreadyHeldAreTakenFirstAndAccentsNeverQualify) {
    // "&Abrir" holds A although it comes second, so "Ação" passes over ç and ã to o. A digit
    // qualifies, and "AAA", with no free letter, stays without a key.
    EXPECT_EQ(mainwindow::withAccessKeys({"Ação", "&Abrir", "Éxito", "2ª via", "AAA"}),
              QStringList({"Açã&o", "&Abrir", "É&xito", "&2ª via", "AAA"}));
}

TEST(WindowPlacement, CentredOnceNegativeOffsetBecomesZero) {
    // The offsets fit a window of 1168 by 744: (1024 - 1168) / 2 is -72 and becomes 0, (768 - 744)
    // / 2 is 12.
    EXPECT_EQ(mainwindow::centredPosition(QRect(0, 0, 1024, 768)), QPoint(0, 12));
    EXPECT_EQ(mainwindow::centredPosition(QRect(0, 0, 1920, 1080)), QPoint(376, 168));
    EXPECT_EQ(mainwindow::centredPosition(QRect(0, 0, 800, 600)), QPoint(0, 0));
}

TEST(MenuPicture, ShrunkTo16WithBottomLeftColourTransparent) {
    QImage designed(64, 64, QImage::Format_RGB32);
    designed.fill(QColor(Qt::magenta));
    // Shrinking by four maps the blue square 16..47 to 4..11, so (8, 8) lies well inside it.
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) designed.setPixelColor(x, y, Qt::blue);
    const QImage picture = mainwindow::menuPicture(designed);
    ASSERT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(picture.pixel(0, 15)), 0);
    // The top corner shows that the colour is cleared throughout the picture, not just at the
    // bottom left.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(picture.pixelColor(8, 8), QColor(Qt::blue));
}

}  // namespace
