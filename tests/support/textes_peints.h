#pragma once

// The texts a painting routine draws, as a reader of the screen sees them: painted rows
// (list delegates) are not widgets, so their texts can be read only from what they paint.
// The routine paints on a device that draws nothing and notes each piece of text with its
// place; clipping is not applied, so a text drawn wider than its box shows whole here.

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QStringList>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <functional>

namespace textes_peints {

struct Morceau {
    QPointF origine; // start of the baseline, in the device's coordinates
    qreal largeur;
    QString texte;
    QColor couleur; // of the pen
};

class Moteur final : public QPaintEngine {
public:
    Moteur() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF& point, const QTextItem& element) override {
        morceaux.append(
            {state->transform().map(point), element.width(), element.text(), state->pen().color()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Morceau> morceaux;
};

class Appareil final : public QPaintDevice {
public:
    explicit Appareil(QSize taille) : _taille(taille) {}
    QPaintEngine* paintEngine() const override { return &_moteur; }
    const QList<Morceau>& morceaux() const { return _moteur.morceaux; }

protected:
    int metric(PaintDeviceMetric mesure) const override {
        switch (mesure) {
        case PdmWidth:
            return _taille.width();
        case PdmHeight:
            return _taille.height();
        case PdmWidthMM:
            return qRound(_taille.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(_taille.height() * 25.4 / 96);
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize _taille;
    mutable Moteur _moteur;
};

} // namespace textes_peints

// The texts peindre draws on a device of taille, top to bottom then left to right: pieces on
// the same baseline that follow each other (less than 4 pixels apart) read as one text.
// Blank pieces and icons (glyphs of an icon font, in the private use area) are left out;
// with a colour, so are the pieces drawn in another.
inline QStringList textesPeints(QSize taille, const std::function<void(QPainter*)>& peindre,
                                const QColor& couleur = {}) {
    textes_peints::Appareil appareil(taille);
    {
        QPainter peintre(&appareil);
        peindre(&peintre);
    }
    QList<textes_peints::Morceau> morceaux = appareil.morceaux();
    morceaux.removeIf([&couleur](const auto& m) {
        const bool icone = std::all_of(m.texte.begin(), m.texte.end(), [](QChar c) {
            return c.isSpace() || c.category() == QChar::Other_PrivateUse;
        });
        return icone || (couleur.isValid() && m.couleur.rgb() != couleur.rgb());
    });
    std::stable_sort(morceaux.begin(), morceaux.end(), [](const auto& a, const auto& b) {
        const qreal ya = std::round(a.origine.y());
        const qreal yb = std::round(b.origine.y());
        return ya != yb ? ya < yb : a.origine.x() < b.origine.x();
    });
    QStringList textes;
    qreal ligne = 0;
    qreal fin = 0; // right end of the last text
    for (const textes_peints::Morceau& morceau : morceaux) {
        const qreal y = std::round(morceau.origine.y());
        const qreal finMorceau = morceau.origine.x() + morceau.largeur;
        if (!textes.isEmpty() && y == ligne && morceau.origine.x() < fin + 4) {
            textes.last() += morceau.texte;
            fin = std::max(fin, finMorceau);
        } else {
            textes.append(morceau.texte);
            fin = finMorceau;
        }
        ligne = y;
    }
    return textes;
}
