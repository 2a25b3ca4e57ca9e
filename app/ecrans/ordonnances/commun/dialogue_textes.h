#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// One field of the text-entry dialog.
struct ChampDialogue {
    enum class Clavier { texte, email, telephone, nombre, url };
    enum class Majuscules { aucune, phrases };

    QString libelle;
    // Shown under the field.
    std::optional<QString> aide;
    QString initial;
    // The typed characters show as "•"; no completion or prediction.
    bool masque = false;
    // None: the ordinary text keyboard.
    std::optional<Clavier> clavier;
    // None: no limit.
    std::optional<int> longueurMax;
    Majuscules majuscules = Majuscules::aucune;
};

namespace ord_ui {

// The content of the text-entry dialog: the title, the explanation when given, one
// outlined field per ChampDialogue (their initial texts, in order), then cancel and
// confirm. Cancel closes the dialog with nothing, confirm with the fields' texts in order,
// exactly as typed. It checks nothing itself. Enter moves from a field to the next one and
// confirms from the last. Object names: "titreDialogue", "explication", "champ" (each
// field), "boutonAnnuler", "boutonConfirmer".
class DialogueTextes final : public QWidget {
    Q_OBJECT
public:
    // An empty cancel label means "Annuler" / "Cancel" / "Abbrechen".
    DialogueTextes(const QString& titre, const std::optional<QString>& explication,
                   const QList<ChampDialogue>& champs, const QString& libelleConfirmer,
                   const QString& libelleAnnuler = {}, QWidget* parent = nullptr);

    const QList<QLineEdit*>& champs() const { return _champs; }
    QStringList textes() const;

protected:
    void changeEvent(QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();

    QList<QLineEdit*> _champs;
    QString _libelleAnnuler;
    QPushButton* _annuler;
    bool _focusDonne = false;
};

} // namespace ord_ui

// Asks for texts in a modal dialog over contexte's window, under the prescription theme.
// The task answers the fields' texts in field order, untrimmed, or nothing when the dialog
// was cancelled or dismissed.
QCoro::Task<std::optional<QStringList>>
demanderTextes(const QWidget* contexte, QList<ChampDialogue> champs, QString libelleConfirmer,
               QString titre, QString annuler = {}, std::optional<QString> texte = std::nullopt);
