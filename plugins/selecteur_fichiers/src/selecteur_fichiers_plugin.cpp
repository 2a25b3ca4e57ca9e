/*
 * Answers one channel method by turning JSON arguments into Qt name filters, showing a file dialog
 * and replying with the chosen path. A request passes from the handler to the parser, which
 * accepts or rejects it as a whole, and then to the code that builds the dialog. The handler
 * returns while the dialog is still open, so the reply handle travels in the closures tied to the
 * dialog's signals. The state shared between calls is one guarded pointer to the current dialog,
 * which refuses a second request until that dialog is destroyed.
 */
#include "selecteur_fichiers/selecteur_fichiers_plugin.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

Q_LOGGING_CATEGORY(lcSelecteurFichiers, "sorvane.plugins.selecteur_fichiers")

namespace {

using Json = nlohmann::ordered_json;

// The dialog on screen, if any: one at a time.
QPointer<QFileDialog> s_dialogue;

// A checked request: `filtres` is ready for setNameFilters, in the order the groups came, and a
// title or folder left out is an empty string.
struct Demande {
    QStringList filtres;
    QString titre;
    QString dossier;
};

// "jpg" -> "*.[jJ][pP][gG]": the dialog's patterns follow the file system's case, and the
// files of cameras and phones often come in capitals.
QString motif(const QString& extension) {
    QString resultat = QStringLiteral("*.");
    for (const QChar c : extension) {
        // Digits, signs and inner dots have no case and pass through bare: "mp3" gives
        // "*.[mM][pP]3" and "tar.gz" gives "*.[tT][aA][rR].[gG][zZ]".
        if (c.toLower() == c.toUpper()) {
            resultat += c;
            continue;
        }
        resultat += u'[';
        resultat += c.toLower();
        resultat += c.toUpper();
        resultat += u']';
    }
    return resultat;
}

// Missing, null and wrongly typed all return nothing, so `valide` tells the last one apart. It is
// only ever lowered here: the caller sets it to true first and can share it between several reads.
std::optional<QString> texteOptionnel(const Json& arguments, const char* cle, bool& valide) {
    const auto it = arguments.find(cle);
    if (it == arguments.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        valide = false;
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// The request, or nothing when the arguments do not have the documented shape.
std::optional<Demande> lireDemande(const Json& arguments) {
    // Spaces, parentheses and wildcards are syntax in a Qt name filter, so an extension must match
    // this shape before it is put into one.
    static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9_+-]+(\\.[A-Za-z0-9_+-]+)*$"));
    if (!arguments.is_object())
        return std::nullopt;
    const auto groupes = arguments.find("groupes");
    if (groupes == arguments.end() || !groupes->is_array() || groupes->empty())
        return std::nullopt;
    Demande demande;
    for (const Json& groupe : *groupes) {
        if (!groupe.is_object())
            return std::nullopt;
        const auto nom = groupe.find("nom");
        const auto extensions = groupe.find("extensions");
        if (nom == groupe.end() || !nom->is_string() || nom->get<std::string>().empty() ||
            extensions == groupe.end() || !extensions->is_array() || extensions->empty())
            return std::nullopt;
        QStringList motifs;
        for (const Json& extension : *extensions) {
            if (!extension.is_string())
                return std::nullopt;
            const QString texte = QString::fromStdString(extension.get<std::string>());
            if (!forme.match(texte).hasMatch())
                return std::nullopt;
            motifs.append(motif(texte));
        }
        // Group "Images" with "jpg" and "png" becomes "Images (*.[jJ][pP][gG] *.[pP][nN][gG])".
        demande.filtres.append(QString::fromStdString(nom->get<std::string>()) + u" (" +
                               motifs.join(u' ') + u')');
    }
    bool valide = true;
    demande.titre = texteOptionnel(arguments, "titre", valide).value_or(QString());
    demande.dossier = texteOptionnel(arguments, "dossier", valide).value_or(QString());
    if (!valide)
        return std::nullopt;
    return demande;
}

void ouvrirFichier(const Demande& demande, MoteurReponseRef reponse, MoteurRegistrarRef registrar) {
    auto* dialogue = new QFileDialog(static_cast<QWidget*>(MoteurRegistrarFenetre(registrar)));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->setWindowModality(Qt::WindowModal);
    dialogue->setAcceptMode(QFileDialog::AcceptOpen);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    // The group's name alone: its patterns spell out both cases of every letter.
    dialogue->setOption(QFileDialog::HideNameFilterDetails);
    dialogue->setNameFilters(demande.filtres);
    if (!demande.titre.isEmpty())
        dialogue->setWindowTitle(demande.titre);
    // A relative path would be resolved against the process's working directory, hence the
    // absolute test first.
    if (QDir::isAbsolutePath(demande.dossier) && QFileInfo(demande.dossier).isDir())
        dialogue->setDirectory(demande.dossier);

    // Answered once: on closing, or with null when the dialog goes away unclosed (its
    // window was destroyed under it).
    auto repondu = std::make_shared<bool>(false);
    // While `finished` runs the dialog still exists, so its selection can be read. Its later
    // deletion fires `destroyed` too, and the shared flag keeps that second signal from answering
    // again.
    QObject::connect(
        dialogue, &QDialog::finished, dialogue, [dialogue, reponse, repondu](int code) {
            if (std::exchange(*repondu, true))
                return;
            // value(0) yields an empty string for an empty selection, which then takes the same
            // null answer as a cancel.
            const QString chemin =
                code == QDialog::Accepted ? dialogue->selectedFiles().value(0) : QString();
            if (chemin.isEmpty()) {
                MoteurReponseSucces(reponse, "null");
                return;
            }
            const Json resultat{{"chemin", QDir::cleanPath(chemin).toStdString()},
                                {"nom", QFileInfo(chemin).fileName().toStdString()}};
            MoteurReponseSucces(
                reponse, resultat.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
        });
    // By now the object is being torn down, so this closure captures no dialog pointer.
    QObject::connect(dialogue, &QObject::destroyed, [reponse, repondu] {
        if (!std::exchange(*repondu, true))
            MoteurReponseSucces(reponse, "null");
    });
    // QPointer clears itself when the dialog is destroyed, so no code resets it.
    s_dialogue = dialogue;
    dialogue->open();
}

void gererMethode(const char* methodeC, const char* argumentsJson, MoteurReponseRef reponse,
                  void* donnees) {
    const std::string_view methode(methodeC != nullptr ? methodeC : "");
    if (methode != "ouvrirFichier") {
        MoteurReponseNonImplementee(reponse);
        return;
    }
    // With exceptions off, unparsable text gives a discarded value, which lireDemande rejects as
    // not an object.
    const std::optional<Demande> demande =
        lireDemande(Json::parse(argumentsJson != nullptr ? argumentsJson : "", nullptr, false));
    if (!demande) {
        MoteurReponseErreur(reponse, MOTEUR_ERREUR_ARGUMENTS,
                            "groupes attendus : [{nom, extensions}], titre et dossier en texte");
        return;
    }
    // Tested after the arguments: a malformed call gets the argument error even while a dialog is
    // open.
    if (s_dialogue != nullptr) {
        qCWarning(lcSelecteurFichiers) << "Sélecteur déjà ouvert : demande refusée";
        MoteurReponseErreur(reponse, SELECTEUR_FICHIERS_ERREUR_OCCUPE,
                            "un sélecteur de fichiers est déjà ouvert");
        return;
    }
    ouvrirFichier(*demande, reponse, static_cast<MoteurRegistrarRef>(donnees));
}

} // namespace

// The registrar is also passed as the handler's user data and is used at each request to find the
// parent window, so it must outlive the handler.
void SelecteurFichiersPluginEnregistrer(MoteurRegistrarRef registrar) {
    MoteurMessagerDefinirGestionnaire(MoteurRegistrarMessager(registrar), SELECTEUR_FICHIERS_CANAL,
                                      &gererMethode, registrar);
}
