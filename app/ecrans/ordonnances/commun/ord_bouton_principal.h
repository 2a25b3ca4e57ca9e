#pragma once

#include <QPushButton>
#include <functional>

class IndicateurProgression;

// The main button of a prescription screen: filled with the brand colour, as wide as its
// parent, 14 above and below its 16 px label. While busy it shows a white turning
// indicator (20 by 20, a line 2 wide) in place of the label and ignores presses; a press
// otherwise runs the action. Without an action it is disabled.
class OrdBoutonPrincipal final : public QPushButton {
    Q_OBJECT
public:
    explicit OrdBoutonPrincipal(const QString& libelle, std::function<void()> action = {},
                                QWidget* parent = nullptr);

    void definirLibelle(const QString& libelle);
    void definirAction(std::function<void()> action);
    bool occupe() const { return _occupe; }
    void definirOccupe(bool occupe);

    IndicateurProgression* indicateur() const { return _indicateur; }

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void appuye();
    void actualiser();

    std::function<void()> _action;
    QString _libelle;
    bool _occupe = false;
    IndicateurProgression* _indicateur;
};
