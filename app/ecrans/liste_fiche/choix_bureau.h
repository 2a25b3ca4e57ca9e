#pragma once

#include "ecrans/liste_fiche/menu_choix.h"

#include <QAbstractButton>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

// A filter chip: the label of the chosen value (or of "all values") and a drop-down arrow;
// a tap opens a menu of the values under it (MenuChoix: "all values", a divider, then the
// values, the chosen one semi-bold). Tinted while a value is chosen. Values are
// carried as QVariant; choixBureau() below builds one for a typed value.
class ChoixBureau final : public QAbstractButton {
    Q_OBJECT
public:
    using Valeur = std::optional<QVariant>;
    using Choix = QList<QPair<QVariant, QString>>;

    // valeur: the chosen value, none for all values; choix: (value, label) pairs in menu
    // order; onChanger: called with the picked value, none for the all-values entry.
    ChoixBureau(Valeur valeur, const QString& libelleTous, Choix choix,
                std::function<void(Valeur)> onChanger, QWidget* parent = nullptr);

    // The text on the chip: the label of the last pair whose value is the chosen one, or
    // the all-values label.
    QString libelle() const;
    bool teinte() const { return _valeur.has_value(); }
    // The open menu, while it is open.
    MenuChoix* menu() const { return _menu; }
    // Opens the menu under the chip without waiting for it.
    void ouvrirMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void changer(Valeur valeur);

    Valeur _valeur;
    QString _libelleTous;
    Choix _choix;
    std::function<void(Valeur)> _onChanger;
    QPointer<MenuChoix> _menu;
};

// A chip over values of type T (stored in QVariant).
template <typename T>
ChoixBureau* choixBureau(const std::optional<T>& valeur, const QString& libelleTous,
                         const QList<QPair<T, QString>>& choix,
                         std::function<void(std::optional<T>)> onChanger,
                         QWidget* parent = nullptr) {
    ChoixBureau::Choix paires;
    paires.reserve(choix.size());
    for (const auto& [v, libelle] : choix)
        paires.append({QVariant::fromValue(v), libelle});
    return new ChoixBureau(
        valeur ? ChoixBureau::Valeur(QVariant::fromValue(*valeur)) : std::nullopt, libelleTous,
        std::move(paires),
        [onChanger = std::move(onChanger)](ChoixBureau::Valeur v) {
            if (onChanger)
                onChanger(v ? std::optional<T>(v->template value<T>()) : std::nullopt);
        },
        parent);
}
