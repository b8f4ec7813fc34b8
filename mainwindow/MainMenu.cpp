/*
 * Builds the menu bar's two sub-menus and its direct exit entry, and returns a struct of pointers
 * to them. The Qt objects belong to the bar and its menus, so the pointers are valid only as long
 * as those live. Access keys of the sub-menu entries are not fixed here but assigned whenever a
 * sub-menu opens.
 */
#include "mainwindow/MainMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "mainwindow/AccessKeys.h"
#include "mainwindow/MenuPicture.h"

namespace mainwindow {
namespace {

// One menu entry of the design: its caption and its picture in the artwork (empty: none).
struct Entry {
    const char* name;
    const char* caption;
    const char* picture;
};

QAction* addEntry(QMenu* menu, const Entry& entry) {
    QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
    action->setObjectName(QString::fromLatin1(entry.name));
    // Tests the first character, so an entry without a picture needs "" and not a null pointer.
    if (*entry.picture) action->setIcon(menuIcon(QString::fromLatin1(entry.picture)));
    return action;
}

QMenu* addMenu(QMenuBar* bar, const Entry& entry) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(entry.caption));
    menu->setObjectName(QString::fromLatin1(entry.name));
    // The menu and the action that stands for it in the bar are separate objects, so both get the
    // name.
    menu->menuAction()->setObjectName(QString::fromLatin1(entry.name));
    if (*entry.picture) menu->menuAction()->setIcon(menuIcon(QString::fromLatin1(entry.picture)));
    return menu;
}

// When a sub-menu opens, each entry without an access key gets one.
void assignAccessKeysOnOpen(QMenu* menu) {
    // Reading the actions at each opening also covers entries added later. Keys already given are
    // kept, since a caption with a key passes through unchanged.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        QStringList captions;
        const auto actions = menu->actions();
        // Separators stay in the list as "-" so that keyed[i] still belongs to actions[i].
        for (QAction* action : actions)
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        const QStringList keyed = withAccessKeys(captions);
        for (qsizetype i = 0; i < actions.size(); ++i)
            if (!actions[i]->isSeparator()) actions[i]->setText(keyed[i]);
    });
}

}  // namespace

MainMenu MainMenu::build(QMenuBar* bar) {
    MainMenu m;
    m.MainMenu1 = bar;
    bar->setObjectName(QStringLiteral("MainMenu1"));

    m.Arquivos1 = addMenu(bar, {"Arquivos1", "&Consultas", ":/artwork/menu-consultas.bmp"});
    m.Completas1 =
        addEntry(m.Arquivos1, {"Completas1", "Completas", ":/artwork/menu-completas.bmp"});
    m.Atores1 = addEntry(m.Arquivos1, {"Atores1", "Atores", ":/artwork/menu-atores.bmp"});
    m.Diretores1 =
        addEntry(m.Arquivos1, {"Diretores1", "Diretores", ":/artwork/menu-diretores.bmp"});
    m.Estilos1 = addEntry(m.Arquivos1, {"Estilos1", "Estilos", ":/artwork/menu-estilos.bmp"});
    m.EstudiosDistribuidores1 = addEntry(
        m.Arquivos1,
        {"EstudiosDistribuidores1", "Estudios/Distribuidores", ":/artwork/menu-estudios.bmp"});

    // Object names and captions differ: Estatisticas1 shows "Arquivos", while Arquivos1 above
    // shows "Consultas".
    m.Estatisticas1 = addMenu(bar, {"Estatisticas1", "&Arquivos", ":/artwork/menu-arquivos.bmp"});
    m.Atualizao1 =
        addEntry(m.Estatisticas1, {"Atualizao1", "Atualização", ":/artwork/menu-atualizacao.bmp"});
    m.Estatisticas2 = addEntry(
        m.Estatisticas1, {"Estatisticas2", "Estatisticas", ":/artwork/menu-estatisticas.bmp"});
    m.N1 = m.Estatisticas1->addSeparator();
    m.N1->setObjectName(QStringLiteral("N1"));
    m.Novos1 = addEntry(m.Estatisticas1, {"Novos1", "Novos", ""});

    m.Sair1 = bar->addAction(QStringLiteral("&Sair"));
    m.Sair1->setObjectName(QStringLiteral("Sair1"));

    // Here Completas, Atores, Diretores and Estilos take C, A, D and E, so
    // "Estudios/Distribuidores" finds E used and becomes "E&studios/Distribuidores".
    assignAccessKeysOnOpen(m.Arquivos1);
    assignAccessKeysOnOpen(m.Estatisticas1);
    return m;
}

}  // namespace mainwindow
