#pragma once

#include <QObject>

#include <array>
#include <string>
#include "consultation/OtherViews.h"

class QLabel;
class QWidget;

namespace catalogue {
class Catalogue;
class DBEdit;
class DBLookupComboBox;
}  // namespace catalogue
namespace media {
class TitleMedia;
}

namespace consultation {

// The consultation by actor, director, style and studio: four name selectors at the top right
// of the film record panel, the four commands that show them, and the handler shared by their
// drop-downs, which narrows the film table to the films of the chosen name.
class NameConsultation : public QObject {
    Q_OBJECT
public:
    // The selectors are built on `Panel1`, under `heading` (Label9).
    NameConsultation(QWidget* Panel1, QLabel* heading, catalogue::Catalogue& catalogue,
                     double& viewMode, media::TitleMedia& titleMedia, OtherViews otherViews);

    void Atores1Click();
    void Diretores1Click();
    void Estilos1Click();
    void EstudiosDistribuidores1Click();
    // Shared by the four drop-downs: the name is already the current record of its query.
    void DBLookupComboBox1Click();

    // Hides all four selectors ("Completas").
    void hideSelectors();

    // One selector: its caption label, drop-down list and data edit.
    struct Selector {
        QLabel* label = nullptr;
        catalogue::DBLookupComboBox* comboBox = nullptr;
        catalogue::DBEdit* edit = nullptr;
    };
    // Modes 2 to 5: actors, directors, styles, studios.
    std::array<Selector, 4> selectors;

    const std::string& chosenName() const { return m_name; }
    const std::string& condition() const { return m_condition; }

private:
    void showCommand(int mode);

    catalogue::Catalogue& m_catalogue;
    QLabel* m_heading;
    double& m_viewMode;
    media::TitleMedia& m_titleMedia;
    OtherViews m_otherViews;
    std::string m_name;       // the name last chosen
    std::string m_condition;  // the condition last built
};

}  // namespace consultation
