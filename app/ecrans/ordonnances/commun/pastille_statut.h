#pragma once

#include <QLabel>
#include <QString>

class PatientOrdonnance;
class QWidget;

// The status chip of a prescription: a small pill of semi-bold text on a tinted ground,
// by the record's status text ("valide", "partielle", "delivree", "annulee", "expiree";
// any other text is shown as it stands, in grey).
class PastilleStatut final : public QLabel {
    Q_OBJECT
public:
    explicit PastilleStatut(QString statut, QWidget* parent = nullptr);

    const QString& statut() const { return _statut; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    void retranslate();

    QString _statut;
};

// The patient line: age, weight and sex joined by " · ", in contexte's language. Empty
// when the age is absent (weight and sex are then not shown either). The weight has at
// most two decimals with the language's decimal separator, followed by " kg".
QString agePatient(const QWidget* contexte, const PatientOrdonnance& patient);
