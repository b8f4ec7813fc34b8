#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <functional>
#include <string>

class QPushButton;
class QWidget;

namespace catalogue {
class Catalogue;
class TableView;
}  // namespace catalogue

namespace maintenance {

// "Atualização": empties the actor, director and studio lists and fills them again with the
// distinct names the films use, in the order first met; stamps the date and time of the
// rebuild into the update stamp table and shows the stamp on the status banner.
//
// Every live film is walked, whatever consultation filter the film table holds; the filter
// switch and condition are the same afterwards. A changed film pending is stored first.
//
// There is no failure handling of its own: a failure (a list file missing or held by another
// program, a list that cannot be emptied, a missing field) ends the rebuild where it stands,
// and running it again once the cause is gone reopens the views and restores the lists.
class NameListRebuild : public QObject {
    Q_OBJECT
public:
    NameListRebuild(QObject* parent, catalogue::Catalogue& catalogue, double& viewMode,
                    QWidget* Panel1, QPushButton* BitBtn1);

    void Atualizao1Click();

    // The clock and the regional formats of the stamp (the system's unless a test sets them).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setLocale(std::function<QLocale()> locale) { m_locale = std::move(locale); }

    // "Ultima Atualização feita em <short date> às <long time> horas", the clock read once for
    // each part (Windows-1252).
    std::string stampText() const;

private:
    void closeViews();
    void writeStamp();
    void emptyLists();
    void walkFilms();

    catalogue::Catalogue& m_catalogue;
    double& m_viewMode;
    QWidget* m_Panel1;
    QPushButton* m_BitBtn1;
    std::function<QDateTime()> m_clock;
    std::function<QLocale()> m_locale;
};

}  // namespace maintenance
