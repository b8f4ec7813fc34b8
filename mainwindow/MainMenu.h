#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace mainwindow {

// The menu bar MainMenu1 and its items, under their designed names. The window connects each
// item to its handler; this class only builds them.
struct MainMenu {
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Arquivos1 = nullptr;  // "&Consultas"
    QAction* Completas1 = nullptr;
    QAction* Atores1 = nullptr;
    QAction* Diretores1 = nullptr;
    QAction* Estilos1 = nullptr;
    QAction* EstudiosDistribuidores1 = nullptr;
    QMenu* Estatisticas1 = nullptr;  // "&Arquivos"
    QAction* Atualizao1 = nullptr;
    QAction* Estatisticas2 = nullptr;
    QAction* N1 = nullptr;
    QAction* Novos1 = nullptr;
    QAction* Sair1 = nullptr;  // "&Sair", a command on the bar itself

    // Builds the bar into `bar`; sub-menus give their entries access keys when they open.
    static MainMenu build(QMenuBar* bar);
};

}  // namespace mainwindow
