#include "impression/impression_plugin.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

Q_LOGGING_CATEGORY(lcImpression, "sorvane.plugins.impression")

namespace {

using Json = nlohmann::ordered_json;

// Pages are rendered at the printer's resolution up to this one: an A4 page at 1200 dpi
// would take more than half a gigabyte as a picture, for no visible gain on paper.
constexpr int dpiMaximal = 600;

// The dialog on screen, if any: one at a time.
QPointer<QPrintDialog> s_dialogue;
ImpressionChoixImprimante s_choix = nullptr;
void* s_donneesChoix = nullptr;

// One print job: the bytes, the document read from them and the printer. The document
// reads its bytes as it renders, so all three live together.
struct Travail {
    QByteArray octets;
    QBuffer tampon{&octets};
    QPdfDocument document;
    QPrinter imprimante{QPrinter::HighResolution};

    explicit Travail(QByteArray pdf) : octets(std::move(pdf)) {}

    bool charger() {
        if (!tampon.open(QIODevice::ReadOnly))
            return false;
        // A buffer holds every byte already: the document is read before load returns.
        document.load(&tampon);
        return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0;
    }
};

struct Demande {
    QByteArray pdf;
    QString nom;
};

std::optional<Demande> lireDemande(const Json& arguments) {
    if (!arguments.is_object())
        return std::nullopt;
    const auto pdf = arguments.find("pdf");
    const auto nom = arguments.find("nom");
    if (pdf == arguments.end() || !pdf->is_string() || nom == arguments.end() || !nom->is_string())
        return std::nullopt;
    const std::string& base64 = pdf->get_ref<const std::string&>();
    const auto decodage = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(base64.data(), qsizetype(base64.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decodage)
        return std::nullopt;
    // A copy: the decoded bytes must not point into the JSON text.
    return Demande{QByteArray(decodage.decoded.constData(), decodage.decoded.size()),
                   QString::fromStdString(nom->get<std::string>())};
}

// The paper of a page given in points, upright or lying, with no margin.
QPageLayout miseEnPage(QSizeF points) {
    const bool couchee = points.width() > points.height();
    if (couchee)
        points.transpose();
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       couchee ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Draws one page, fitted to the printable area and centred.
void dessinerPage(QPainter& peintre, QPrinter& imprimante, QPdfDocument& document, int page) {
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    const QRectF zone(0, 0, imprimante.width(), imprimante.height());
    const double resolution = imprimante.resolution();
    const QSizeF naturelle = points * (resolution / 72.0);
    const double echelle =
        std::min(zone.width() / naturelle.width(), zone.height() / naturelle.height());
    QRectF cible(QPointF(0, 0), naturelle * echelle);
    cible.moveCenter(zone.center());

    const double reduction = std::min(1.0, dpiMaximal / resolution);
    const QSize taille(std::max(1, int(std::lround(cible.width() * reduction))),
                       std::max(1, int(std::lround(cible.height() * reduction))));
    QImage image = document.render(page, taille);
    if (image.isNull())
        return;
    // On white paper, in place: the picture then has no transparency left for the
    // printer to carry.
    {
        QPainter fond(&image);
        fond.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        fond.fillRect(image.rect(), Qt::white);
    }
    peintre.drawImage(cible, image);
}

// Prints the job's pages on its printer (the range and copies the dialog chose); false
// when the printer cannot be started.
bool imprimerPages(Travail& travail) {
    QPrinter& imprimante = travail.imprimante;
    const int pages = travail.document.pageCount();
    int premiere = 0;
    int derniere = pages - 1;
    if (imprimante.printRange() == QPrinter::PageRange && imprimante.fromPage() > 0) {
        premiere = std::clamp(imprimante.fromPage() - 1, 0, pages - 1);
        derniere = std::clamp(imprimante.toPage() - 1, premiere, pages - 1);
    }
    // Copies the printer does not make itself are printed one after the other.
    const int copies =
        imprimante.supportsMultipleCopies() ? 1 : std::max(1, imprimante.copyCount());

    QPainter peintre;
    if (!peintre.begin(&imprimante))
        return false;
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    bool premierePage = true;
    for (int copie = 0; copie < copies; ++copie) {
        for (int page = premiere; page <= derniere; ++page) {
            if (!std::exchange(premierePage, false) && !imprimante.newPage()) {
                peintre.end();
                return false;
            }
            dessinerPage(peintre, imprimante, travail.document, page);
        }
    }
    return peintre.end();
}

void repondreImpression(MoteurReponseRef reponse, Travail& travail) {
    if (imprimerPages(travail)) {
        MoteurReponseSucces(reponse, "true");
        return;
    }
    qCWarning(lcImpression) << "Impression impossible : l'imprimante n'a pas démarré";
    MoteurReponseErreur(reponse, IMPRESSION_ERREUR_ECHEC, "l'imprimante n'a pas pu être utilisée");
}

void imprimer(Demande demande, MoteurReponseRef reponse, MoteurRegistrarRef registrar) {
    auto travail = std::make_shared<Travail>(std::move(demande.pdf));
    if (!travail->charger()) {
        MoteurReponseErreur(reponse, IMPRESSION_ERREUR_PDF, "le document n'est pas un PDF lisible");
        return;
    }
    QPrinter& imprimante = travail->imprimante;
    imprimante.setDocName(demande.nom);
    imprimante.setFullPage(true);
    imprimante.setPageLayout(miseEnPage(travail->document.pagePointSize(0)));

    if (s_choix != nullptr) {
        if (s_choix(&imprimante, s_donneesChoix))
            repondreImpression(reponse, *travail);
        else
            MoteurReponseSucces(reponse, "false");
        return;
    }

    auto* dialogue =
        new QPrintDialog(&imprimante, static_cast<QWidget*>(MoteurRegistrarFenetre(registrar)));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->setWindowModality(Qt::WindowModal);
    dialogue->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogue->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogue->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue->setMinMax(1, travail->document.pageCount());

    // Answered once: on closing, or with false when the dialog goes away unclosed (its
    // window was destroyed under it). The job lives as long as the dialog's connections.
    auto repondu = std::make_shared<bool>(false);
    QObject::connect(dialogue, &QDialog::finished, dialogue, [travail, reponse, repondu](int code) {
        if (std::exchange(*repondu, true))
            return;
        if (code == QDialog::Accepted)
            repondreImpression(reponse, *travail);
        else
            MoteurReponseSucces(reponse, "false");
    });
    QObject::connect(dialogue, &QObject::destroyed, [travail, reponse, repondu] {
        if (!std::exchange(*repondu, true))
            MoteurReponseSucces(reponse, "false");
    });
    s_dialogue = dialogue;
    dialogue->open();
}

void gererMethode(const char* methodeC, const char* argumentsJson, MoteurReponseRef reponse,
                  void* donnees) {
    const std::string_view methode(methodeC != nullptr ? methodeC : "");
    if (methode == "peutImprimer") {
        MoteurReponseSucces(reponse,
                            QPrinterInfo::availablePrinterNames().isEmpty() ? "false" : "true");
        return;
    }
    if (methode != "imprimer") {
        MoteurReponseNonImplementee(reponse);
        return;
    }
    std::optional<Demande> demande =
        lireDemande(Json::parse(argumentsJson != nullptr ? argumentsJson : "", nullptr, false));
    if (!demande) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS,
                            "pdf (en base64) et nom attendus en texte");
        return;
    }
    if (s_dialogue != nullptr) {
        qCWarning(lcImpression) << "Dialogue d'impression déjà ouvert : demande refusée";
        MoteurReponseErreur(reponse, IMPRESSION_ERREUR_OCCUPE,
                            "une impression attend déjà son dialogue");
        return;
    }
    imprimer(std::move(*demande), reponse, static_cast<MoteurRegistrarRef>(donnees));
}

} // namespace

void ImpressionPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), IMPRESSION_CANAL,
                                      &gererMethode, registrar);
}

void ImpressionPluginRemplacerDialogue(ImpressionChoixImprimante choix, void* donnees) {
    s_choix = choix;
    s_donneesChoix = donnees;
}
