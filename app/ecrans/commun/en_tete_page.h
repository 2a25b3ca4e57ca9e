#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class S;

// The head of the news, services and sources pages: a band 56 high in the theme's primary
// colour with a back arrow ("retour"), then the title ("titre") in near black, Medium. The
// arrow shows only while another page of the navigator lies below the one holding the head,
// and follows the stack as it changes; it pops that page. The title follows the language.
class EnTetePage final : public QWidget {
    Q_OBJECT
public:
    // The title in the language of an S.
    using Titre = std::function<QString(const S&)>;

    // tailleTitre: the title's size in logical pixels.
    EnTetePage(Titre titre, qreal tailleTitre, QWidget* parent = nullptr);

    QLabel* titre() const { return _titre; }
    QToolButton* retour() const { return _retour; }

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void retranslate();
    void actualiserRetour();

    Titre _texte;
    QToolButton* _retour;
    QLabel* _titre;
};
