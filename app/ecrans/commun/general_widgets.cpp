#include "ecrans/commun/general_widgets.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "ecrans/commun/functions_helper.h"
#include "ecrans/commun/tuile_lien.h"
#include "ecrans/liste_fiche/fiche/commun_fiche.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/theme.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace {

constexpr int tailleLegende = 18;
constexpr int tailleValeur = 16;
constexpr int retrait = 12;
constexpr int ecartTuiles = 2;

struct Legende {
    QString fr;
    QString en;
    QString de;
};

// A card of the details page. A caption given in three languages follows the language
// (chosen as traduction::sCourant() knows it); a given caption stays as it is.
class CarteDetails final : public QFrame {
public:
    CarteDetails(std::optional<Legende> traduite, const QString& fixe, QWidget* contenu)
        : _traduite(std::move(traduite)), _legende(new QLabel(this)) {
        setObjectName(QStringLiteral("carteDetails"));
        auto* colonne = new QVBoxLayout(this);
        // The outer margin stands inside the painted box's frame: the box is drawn inset.
        colonne->setContentsMargins(marge + 12, marge + 10, marge + 12, marge + 12);
        colonne->setSpacing(6);
        _legende->setObjectName(QStringLiteral("legende"));
        _legende->setTextFormat(Qt::PlainText);
        _legende->setWordWrap(true);
        _legende->setFont(elements_bureau::police(_legende, tailleLegende, QFont::Bold));
        _legende->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        colonne->addWidget(_legende);
        auto* retraitContenu = new QHBoxLayout;
        retraitContenu->setContentsMargins(retrait, 0, 0, 0);
        contenu->setParent(this);
        retraitContenu->addWidget(contenu);
        colonne->addLayout(retraitContenu);
        if (_traduite)
            retranslate();
        else
            _legende->setText(fixe);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(QPen(Theme::grisBordureClair, 1));
        peintre.setBrush(Qt::white);
        peintre.drawRoundedRect(
            QRectF(rect()).adjusted(marge + 0.5, marge + 0.5, -marge - 0.5, -marge - 0.5), 8, 8);
    }

    void changeEvent(QEvent* evenement) override {
        if (evenement->type() == QEvent::LanguageChange && _traduite)
            retranslate();
        QFrame::changeEvent(evenement);
    }

private:
    static constexpr int marge = 4;

    void retranslate() {
        _legende->setText(
            traduction::sCourant().choisir(_traduite->fr, _traduite->en, _traduite->de));
    }

    std::optional<Legende> _traduite;
    QLabel* _legende;
};

QWidget* carteVide() {
    auto* vide = new QWidget;
    vide->setObjectName(QStringLiteral("carteVide"));
    vide->setFixedSize(0, 0);
    vide->hide();
    return vide;
}

// A column of tiles, one per entry, each launching its link through `lancer`.
QWidget* colonneTuiles(const QStringList& textes, const Icones::Glyphe& symbole,
                       const std::function<QCoro::Task<void>(QString)>& lancer, const char* quoi) {
    auto* colonne = new QWidget;
    colonne->setObjectName(QStringLiteral("tuilesContact"));
    auto* disposition = new QVBoxLayout(colonne);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(ecartTuiles);
    for (qsizetype i = 0; i < textes.size(); ++i) {
        auto* tuile = new TuileLien(symbole, textes.at(i), colonne);
        QObject::connect(tuile, &TuileLien::clicked, tuile, [lancer, cible = textes.at(i), quoi] {
            socle::sansAttendre(lancer(cible), quoi);
        });
        disposition->addWidget(tuile);
    }
    return colonne;
}

} // namespace

namespace general_widgets {

QWidget* createOneDetailsLineGeneral(const QString& label, const QString& value) {
    if (value.toLower().contains(u"pas d'information"))
        return carteVide();
    QLabel* valeur = elements_bureau::etiquette(value, tailleValeur, QFont::Normal, Qt::black);
    valeur->setObjectName(QStringLiteral("valeur"));
    return new CarteDetails(std::nullopt, label, valeur);
}

QWidget* createOneCardTel(const QString& text) {
    if (text.toLower().contains(u"pas"))
        return carteVide();
    return new CarteDetails(
        Legende{QStringLiteral("Tél.\u00A0:"), QStringLiteral("Phone:"), QStringLiteral("Tel.:")},
        {}, numeroDeTelWidget(text));
}

QWidget* createOneCardEMail(const QString& text) {
    if (!text.contains(u'@'))
        return carteVide();
    const QString legende = QStringLiteral("e-mail.:");
    return new CarteDetails(Legende{legende, legende, legende}, {}, emailWidgetToClick(text));
}

QWidget* createOneCardWebsite(const QString& text) {
    if (!text.toLower().contains(u"www"))
        return carteVide();
    return new CarteDetails(Legende{QStringLiteral("Site web\u00A0:"), QStringLiteral("Website:"),
                                    QStringLiteral("Website:")},
                            {}, websiteLinkWidgetToClick(text));
}

QWidget* numeroDeTelWidget(const QString& text) {
    QStringList numeros = functions_helper::entreesContact(text);
    for (QString& numero : numeros)
        numero = functions_helper::numeroAppel(numero);
    return colonneTuiles(numeros, Icones::material(u"phone"), &functions_helper::launchOneCall,
                         "Appel d'un numéro");
}

QWidget* emailWidgetToClick(const QString& text) {
    const QStringList adresses = functions_helper::entreesContact(text);
    return colonneTuiles(adresses, Icones::material(u"outgoing_mail"),
                         &functions_helper::writeOneEmail, "E-mail à une adresse");
}

QWidget* websiteLinkWidgetToClick(const QString& text) {
    const QStringList adresses = functions_helper::entreesContact(text);
    return colonneTuiles(adresses, Icones::material(u"language"),
                         &functions_helper::launchOneURLIntern, "Site web");
}

} // namespace general_widgets
