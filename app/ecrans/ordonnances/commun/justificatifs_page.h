#pragma once

#include "donnees/ordonnances/medecin.h"
#include "noyau/lanceur_url.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class ListeDefilante;
class S;

namespace justificatifs {

// One kind of supporting document: the key sent to the service and used in the file name.
struct TypeDocument {
    QString cle;
    QString fr;
    QString en;
    QString de;
};

// The kinds a doctor's account (three) or a pharmacy's (four) takes, in display order.
const std::vector<TypeDocument>& types(bool pharmacie);

// "png" when octets start with the PNG signature, else "jpg": the pictures to send are only
// ever JPEG or PNG, and the extension follows the content, not the name it was picked under.
QString extension(const QByteArray& octets);

// The mail that carries a PDF document to the support mailbox: the subject names the
// account, the body its e-mail and council number. None when the mailbox setting is not
// an address.
std::optional<lanceur_url::LienVerifie> lienPdf(const QString& nom, const QString& numero,
                                                const QString& email);

// The card of one kind: its label, the documents of that kind, then the progress indicator
// while its upload runs, or the add button when adding is allowed. Delete buttons only
// when deleting is allowed.
class CarteType final : public QWidget {
    Q_OBJECT
public:
    CarteType(const S& s, const TypeDocument& type, const std::vector<OrdDocument>& documents,
              bool envoiEnCours, bool suppression, bool ajout, QWidget* parent = nullptr);

    const QString& cle() const { return _cle; }

Q_SIGNALS:
    void ajouter(const QString& cle);
    void supprimer(std::int64_t id);

private:
    QString _cle;
};

} // namespace justificatifs

// The supporting documents of the signed-in doctor (pharmacie false) or pharmacy: a card
// per kind with what was sent, a photo to add, a document to delete, and a PDF to send by
// e-mail. Everything shown comes from the session's account and follows each
// republication; a verified account only shows its documents.
class JustificatifsPage final : public QWidget {
    Q_OBJECT
public:
    explicit JustificatifsPage(bool pharmacie, QWidget* parent = nullptr);

    bool pharmacie() const { return _pharmacie; }
    // The kind whose upload runs; empty when none does.
    const QString& envoiEnCours() const { return _envoi; }

    // The actions, public for the keyboard and for tests.
    QCoro::Task<void> _ajouter(QString type);
    QCoro::Task<void> _supprimer(std::int64_t id);
    void _pdfParEmail(const QString& nom, const QString& numero, const QString& email);

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void afficher();

    bool _pharmacie;
    QString _envoi;
    // The card's key (empty outside the cards) and the name of the button that had the
    // focus before a rebuild, until it has it again.
    std::optional<std::pair<QString, QString>> _focus;
    ListeDefilante* _defilement = nullptr;
};
