#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace details_medicament {

// A leaflet text shown shortened, six lines fading out, until the user asks for all of it;
// only a long text has the show-all / show-less button. The text is plain text, never
// interpreted as markup.
class TexteDepliable final : public QWidget {
    Q_OBJECT
public:
    // Lines shown while shortened.
    static constexpr int lignesCourtes = 6;

    explicit TexteDepliable(QString texte, QWidget* parent = nullptr);

    // Long: at least 7 lines (6 line breaks) or at least 451 UTF-16 code units.
    static bool estLong(const QString& texte);

    bool deplie() const { return _deplie; }
    QLabel* etiquette() const { return _etiquette; }
    // nullptr for a text that is not long.
    QPushButton* bouton() const { return _bouton; }

protected:
    void changeEvent(QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void basculer();
    void retranslate();
    void actualiser();

    QString _texte;
    bool _deplie = false;
    QLabel* _etiquette;
    QPushButton* _bouton = nullptr;
    QWidget* _fondu = nullptr;
};

} // namespace details_medicament
