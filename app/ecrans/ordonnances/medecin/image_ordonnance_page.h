#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class BarreTitre;
class IndicateurProgression;
class OrdBoutonPrincipal;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The doctor's stamp ("cachet") or practice logo (any other type): the picture the service
// keeps, a file chosen to replace it (at most 1200 pixels on its longer side and 1 MiB),
// and its deletion.
class ImageOrdonnancePage final : public QWidget {
    Q_OBJECT
public:
    explicit ImageOrdonnancePage(QString type, QWidget* parent = nullptr);

    const QString& type() const { return _type; }
    // Whether the signed-in doctor has an image of this type at the service.
    bool _existe() const;
    const std::optional<QByteArray>& imageMontree() const { return _image; }

protected:
    void changeEvent(QEvent* evenement) override;

private:
    bool cachet() const { return _type == u"cachet"; }
    QCoro::Task<void> _charger();
    QCoro::Task<void> _choisir();
    QCoro::Task<void> _supprimer();
    void actualiser();
    void retranslate();

    QString _type;
    std::optional<QByteArray> _image;
    bool _chargement = false;
    bool _envoi = false;

    BarreTitre* _barre;
    QVBoxLayout* _colonne;
    QLabel* _explication;
    QStackedLayout* _apercu;
    IndicateurProgression* _indicateur;
    QLabel* _absente;
    QLabel* _imageLabel;
    QPushButton* _supprimerBouton;
    OrdBoutonPrincipal* _choisirBouton;
};
