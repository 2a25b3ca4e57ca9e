/*
 * Builds the part of a medicine's details that shows its leaflet texts, and rebuilds it whenever
 * the download state changes. A state goes through afficher(), which makes a fresh body; the ready
 * state then starts an asynchronous read, whose answer reaches montrerNotice(), which makes
 * another body. A counter raised on each state change ties an answer to the state that asked for
 * it. Labels made by texte() stay blank until retranslate() fills them, so both builders call it
 * before they signal the change.
 */
#include "ecrans/medicaments/fiche/section_notice.h"

#include "donnees/commun/traduction.h"
#include "donnees/generated/l10n.h"
#include "donnees/medicaments/notices_db_helper.h"
#include "ecrans/medicaments/fiche/texte_depliable.h"
#include "ecrans/menu/lien_source.h"
#include "ecrans/menu/liens_sources.h"
#include "ecrans/visite/cibles_visite.h"
#include "noyau/sans_attendre.h"
#include "socle_ui/icones.h"
#include "socle_ui/indicateur_progression.h"
#include "socle_ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace details_medicament {

namespace {

const QColor bleuInteractions = QColor::fromRgba(0xFF1565C0);

// A light grey box with rounded corners.
class CadreGris final : public QWidget {
public:
    explicit CadreGris(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("cadreGris"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor::fromRgba(0xFFF1F1F1));
        peintre.drawRoundedRect(rect(), 8, 8);
    }
};

QWidget* trait(QWidget* parent) {
    auto* ligne = new QWidget(parent);
    ligne->setObjectName(QStringLiteral("trait"));
    ligne->setFixedHeight(1);
    // A plain QWidget paints no ground of its own; with this flag Qt fills it with the palette's
    // Window colour, which is what makes the line visible.
    ligne->setAutoFillBackground(true);
    QPalette palette = ligne->palette();
    palette.setColor(QPalette::Window, Theme::grisBordureClair);
    ligne->setPalette(palette);
    return ligne;
}

} // namespace

SectionNotice::SectionNotice(const Medicament& medicament, const MedController& controleur,
                             CleVisite* cle, QWidget* parent)
    : QWidget(parent), _medicament(medicament), _cle(cle), _disposition(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SectionNotice"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    // Without a leaflet id the section never listens to the controller: no body is made,
    // contenuChange never fires and etat() keeps its initial chargement.
    if (_medicament.noticeId().isEmpty()) {
        // Nothing at all, in every state of the download.
        setFixedSize(0, 0);
        // An explicit hide also keeps the section hidden when its parent is shown.
        hide();
        return;
    }
    controleur.noticesEtat().ecouter(this, [this](NoticesEtat etat) { afficher(etat); });
    // Shows the state already reached instead of waiting for the next change. The contenuChange
    // emitted here comes before a caller can connect to it, so the owner has to account for the
    // first content itself.
    afficher(controleur.noticesEtatActuel());
}

// Replaces the body with an empty one. Callers cast its layout to QVBoxLayout, so the layout type
// made here and those casts must change together.
QWidget* SectionNotice::nouveauCorps() {
    // The old labels live on until their deferred deletion; forgetting them first limits
    // retranslate() to the labels of the new body.
    _textes.clear();
    if (_corps != nullptr) {
        _disposition->removeWidget(_corps);
        _corps->hide();
        // A read that finishes without suspending replaces the body while afficher() is still
        // running; deleteLater leaves the old one alive until control is back in the event loop.
        _corps->deleteLater();
    }
    _corps = new QWidget(this);
    _corps->setObjectName(QStringLiteral("corpsNotice"));
    auto* colonne = new QVBoxLayout(_corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    _disposition->addWidget(_corps);
    return _corps;
}

// Makes a label and records its three wordings in _textes. The label has no text on return: the
// caller must reach retranslate() after building, and a later language change then needs no
// rebuild.
QLabel* SectionNotice::texte(QWidget* parent, const char* nom, qreal taille, const QColor& couleur,
                             QString fr, QString en, QString de) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(QString::fromLatin1(nom));
    // Without this QLabel guesses the format, and leaflet data that looks like HTML would be
    // rendered as such.
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setWordWrap(true);
    etiquette->setFont(Theme::police(etiquette->font(), taille));
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, couleur);
    etiquette->setPalette(palette);
    _textes.append({etiquette, std::move(fr), std::move(en), std::move(de)});
    return etiquette;
}

// Makes a heading with a line above it: effets true gives the side-effects one, false the
// interactions one. The inner label is named "titre" in both cases, so only the block's own name
// tells them apart.
QWidget* SectionNotice::titre(QWidget* parent, bool effets) {
    auto* bloc = new QWidget(parent);
    bloc->setObjectName(effets ? QStringLiteral("titreEffets")
                               : QStringLiteral("titreInteractions"));
    auto* colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    colonne->addWidget(trait(bloc));
    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(6);
    auto* glyphe = new QLabel(bloc);
    Icones::montrer(glyphe, Icones::material(effets ? u"warning_amber_rounded" : u"swap_horiz"), 22,
                    effets ? Theme::ambre : bleuInteractions);
    ligne->addWidget(glyphe);
    QLabel* etiquette =
        effets ? texte(bloc, "titre", 18, Theme::presqueNoir, QStringLiteral("Effets indésirables"),
                       QStringLiteral("Side effects"), QStringLiteral("Nebenwirkungen"))
               : texte(bloc, "titre", 18, Theme::presqueNoir,
                       QStringLiteral("Interactions médicamenteuses"),
                       QStringLiteral("Drug interactions"), QStringLiteral("Wechselwirkungen"));
    // Bold is added to the font texte() has already set, so the size chosen there is kept.
    QFont fonte = etiquette->font();
    fonte.setBold(true);
    etiquette->setFont(fonte);
    ligne->addWidget(etiquette, 1);
    colonne->addLayout(ligne);
    return bloc;
}

QWidget* SectionNotice::chargement(QWidget* parent) {
    auto* rangee = new QWidget(parent);
    rangee->setObjectName(QStringLiteral("chargement"));
    auto* ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);
    auto* cercle = new IndicateurProgression(rangee);
    cercle->setFixedSize(16, 16);
    ligne->addWidget(cercle);
    ligne->addWidget(texte(rangee, "texteChargement", 14, Theme::grisLegende,
                           QStringLiteral("Chargement en cours…"), QStringLiteral("Loading…"),
                           QStringLiteral("Wird geladen …")),
                     1);
    return rangee;
}

void SectionNotice::afficher(NoticesEtat etat) {
    _etat = etat;
    // Outdates a read still under way. A read started as request 3 finds 4 here when it ends, and
    // its answer is dropped.
    ++_requete;
    // A dropped answer never reaches montrerNotice(), so the flag has to be cleared here;
    // lireNotice() sets it again for the ready state.
    _lectureEnCours = false;
    QWidget* corps = nouveauCorps();
    auto* colonne = static_cast<QVBoxLayout*>(corps->layout());
    switch (etat) {
    case NoticesEtat::indisponible: {
        colonne->addSpacing(16);
        auto* cadre = new CadreGris(corps);
        auto* interieur = new QVBoxLayout(cadre);
        interieur->setContentsMargins(10, 10, 10, 10);
        interieur->addWidget(texte(
            cadre, "indisponible", 14, Theme::grisLegende,
            QStringLiteral("Les effets indésirables et les interactions seront affichés dès que "
                           "l'application aura pu les télécharger (connexion internet "
                           "nécessaire)."),
            QStringLiteral("Side effects and interactions will be shown as soon as the app has "
                           "been able to download them (internet connection required)."),
            QStringLiteral("Nebenwirkungen und Wechselwirkungen werden angezeigt, sobald die App "
                           "sie herunterladen konnte (Internetverbindung erforderlich).")));
        colonne->addWidget(cadre);
        break;
    }
    // Same order as the texts that follow later: side effects, then interactions.
    case NoticesEtat::chargement:
        colonne->addWidget(titre(corps, true));
        colonne->addWidget(chargement(corps));
        colonne->addWidget(titre(corps, false));
        colonne->addWidget(chargement(corps));
        break;
    case NoticesEtat::pret:
        // A single row without headings, because it is not yet known which of the two texts the
        // leaflet has.
        colonne->addWidget(chargement(corps));
        lireNotice();
        break;
    }
    // Texts go in before the signal, so that listeners find the labels filled.
    retranslate();
    Q_EMIT contenuChange();
}

// Starts the read and returns without waiting for it. The request number is copied now, to be
// compared with the current one when the answer comes.
void SectionNotice::lireNotice() {
    _lectureEnCours = true;
    const int requete = _requete;
    QPointer<SectionNotice> moi(this);
    const QString id = _medicament.noticeId();
    socle::sansAttendre(
        [](QPointer<SectionNotice> moi, QString id, int requete) -> QCoro::Task<void> {
            // Stays empty when the read throws, so montrerNotice() still runs, removes the loading
            // row and clears the flag.
            std::optional<Notice> notice;
            try {
                QCoro::Task<std::optional<Notice>> lecture =
                    NoticesDBHelper::instance().getNotice(id);
                notice = co_await std::move(lecture);
            } catch (...) {
                // A failed read shows nothing; the rest of the details stays.
                socle::detail::journaliserEchec("Lecture de la notice", std::current_exception());
            }
            // A later state or a gone section drops this answer.
            if (moi && moi->_requete == requete)
                moi->montrerNotice(notice);
        }(moi, id, requete),
        "Lecture de la notice");
}

// Replaces the loading row with the blocks that have something to say. No notice, or one where
// both texts count as without information, leaves an empty body; the signal is sent in that case
// too.
void SectionNotice::montrerNotice(const std::optional<Notice>& notice) {
    _lectureEnCours = false;
    QWidget* corps = nouveauCorps();
    auto* colonne = static_cast<QVBoxLayout*>(corps->layout());
    if (notice) {
        const bool effets = !traduction::estSansInfo(notice->effets());
        const bool interactions = !traduction::estSansInfo(notice->interactions());
        if (effets) {
            auto* bloc = new QWidget(corps);
            bloc->setObjectName(QStringLiteral("blocEffets"));
            auto* interieur = new QVBoxLayout(bloc);
            interieur->setContentsMargins(0, 0, 0, 0);
            interieur->setSpacing(8);
            interieur->addWidget(titre(bloc, true));
            interieur->addWidget(new TexteDepliable(notice->effets(), bloc));
            colonne->addWidget(bloc);
            // Each rebuild makes new blocks, so the key is attached again to the current one.
            if (_cle != nullptr)
                _cle->attacher(bloc);
        }
        if (interactions) {
            auto* bloc = new QWidget(corps);
            bloc->setObjectName(QStringLiteral("blocInteractions"));
            auto* interieur = new QVBoxLayout(bloc);
            interieur->setContentsMargins(0, 0, 0, 0);
            interieur->setSpacing(8);
            interieur->addWidget(titre(bloc, false));
            interieur->addWidget(new TexteDepliable(notice->interactions(), bloc));
            colonne->addWidget(bloc);
            // With both texts present the key stays on the side-effects block above; the
            // interactions block gets it only when it stands alone.
            if (_cle != nullptr && !effets)
                _cle->attacher(bloc);
        }
        // The origin is explained only under a text that is really shown.
        if ((effets || interactions) && !notice->source().isEmpty()) {
            colonne->addSpacing(8);
            auto* cadre = new CadreGris(corps);
            cadre->setObjectName(QStringLiteral("cadreSource"));
            auto* interieur = new QVBoxLayout(cadre);
            interieur->setContentsMargins(10, 10, 10, 10);
            interieur->setSpacing(6);
            auto* ligne = new QHBoxLayout;
            ligne->setContentsMargins(0, 0, 0, 0);
            ligne->setSpacing(6);
            auto* info = new QLabel(cadre);
            Icones::montrer(info, Icones::material(u"info_outline"), 18, Theme::grisLegende);
            ligne->addWidget(info, 0, Qt::AlignTop);
            const QString explication = QStringLiteral(
                "Ces textes proviennent de la notice d'un médicament français contenant la même "
                "substance active. Le dosage et le conditionnement peuvent différer.");
            const QString explicationEn = QStringLiteral(
                "These texts come from the leaflet of a French medicine containing the same "
                "active ingredient. Strength and pack size may differ. These texts are only "
                "available in French (official French leaflet).");
            const QString explicationDe = QStringLiteral(
                "Diese Texte stammen aus der Packungsbeilage eines französischen Arzneimittels "
                "mit demselben Wirkstoff. Stärke und Packungsgröße können abweichen. Diese Texte "
                "sind nur auf Französisch verfügbar (offizielle französische Packungsbeilage).");
            ligne->addWidget(texte(cadre, "explication", 13.5, Theme::presqueNoir, explication,
                                   explicationEn, explicationDe),
                             1);
            interieur->addLayout(ligne);
            // The source has one wording; giving it for all three languages lets it pass through
            // retranslate() unchanged.
            QLabel* source = texte(cadre, "sourceNotice", 12.5, Theme::grisLegende,
                                   notice->source(), notice->source(), notice->source());
            interieur->addWidget(source);
            auto* lien = new LienSource(liens_sources::urlBaseMedicaments(),
                                        liens_sources::libelleBaseMedicaments(), 12.5, cadre);
            lien->setObjectName(QStringLiteral("lienBdpm"));
            interieur->addWidget(lien, 0, Qt::AlignLeft);
            colonne->addWidget(cadre);
        }
    }
    retranslate();
    Q_EMIT contenuChange();
}

void SectionNotice::changeEvent(QEvent* evenement) {
    // Only the labels are refilled: the body stays and contenuChange is not sent. The
    // TexteDepliable children handle this event themselves.
    if (evenement->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(evenement);
}

void SectionNotice::retranslate() {
    const S& s = S::of(this);
    for (const Texte& t : std::as_const(_textes))
        if (!t.etiquette.isNull())
            t.etiquette->setText(s.choisir(t.fr, t.en, t.de));
}

} // namespace details_medicament
