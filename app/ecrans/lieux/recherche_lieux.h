#pragma once

#include "ecrans/lieux/filtre_lieux.h"
#include "ecrans/lieux/liste_lieux.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The search over places: a page pushed on a Navigateur. Its result is what the open
// action passes when it closes the search (choisir() closes it with the tapped place as a
// LieuPartage), nothing when the user leaves with the back button. The places are awaited
// once for the whole life of the search; the body follows every change of the query.
class RechercheLieux final : public QWidget {
    Q_OBJECT
public:
    RechercheLieux(IconeLieu icone, OuvrirLieu ouvrir, QCoro::Task<Lieux> lieux,
                   GroupeLieu groupe = {}, QWidget* parent = nullptr);

    // An open action that closes the search holding contexte with the place as its result.
    static void choisir(QWidget* contexte, const LieuPartage& lieu);

    // The places whose name, town or location contains the trimmed query, folded, in
    // their order; a blank query keeps them all.
    Lieux filtrer(const QString& requete);

    QLineEdit* champ() const { return _champ; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    static QCoro::Task<void> attendreLieux(QPointer<RechercheLieux> moi, QCoro::Task<Lieux> lieux);
    void recevoirLieux(Lieux lieux);
    void retranslate();
    void actualiserCorps();
    void fermer();

    IconeLieu _icone;
    OuvrirLieu _ouvrir;
    GroupeLieu _groupe;
    std::optional<Lieux> _lieux;
    FiltreLieux<LieuPartage> _filtre;
    QToolButton* _retour;
    QLineEdit* _champ;
    QToolButton* _effacer;
    QVBoxLayout* _disposition;
    QWidget* _corps = nullptr;
    QLabel* _texteCorps = nullptr;
};
