// The prescription's PDF, timed: a 30-line A4 prescription issued offline, with its
// signature, stamp and logo, from the record to the bytes of the document.

#include "ecrans/ordonnances/editeur/ord_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

using Json = nlohmann::ordered_json;

// Encodes a plain rectangle of one colour in memory, so the benchmark needs no image file. The
// buffer writes straight into octets, which therefore has to be declared before it and outlive it.
QByteArray image(QSize taille, QColor couleur, const char* format) {
    QImage dessin(taille, QImage::Format_ARGB32);
    dessin.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    dessin.save(&tampon, format);
    return octets;
}

Ordonnance ordonnance() {
    Json lignes = Json::array();
    // Counting from 1 gives each line its own label, from 125 mg to 3750 mg, and marks every third
    // one non-substitutable: 3, 6 and so on up to 30, ten lines in all.
    for (int i = 1; i <= 30; ++i)
        lignes.push_back({{"libelle", "Amoxicilline " + std::to_string(i * 125) + " mg"},
                          {"dci", "amoxicilline"},
                          {"forme", "gélule"},
                          {"conditionnement", "boîte de 12"},
                          {"posologie", "1 gélule matin et soir pendant les repas"},
                          {"duree", "7 jours"},
                          {"quantite", "2"},
                          {"non_substituable", i % 3 == 0}});
    return Ordonnance::fromJson(
        Json{{"id", "AB12CD34EF56GH78IJ90KL"},
             {"url", "https://v.example/o/AB12CD34EF56GH78IJ90KL"},
             {"date_emission", "2026-03-02T09:15:00Z"},
             {"expire_le", "2026-04-01T10:00:00Z"},
             {"statut", "valide"},
             {"renouvellements", 2},
             {"format_papier", "A4"},
             {"pin", "0042"},
             {"qr", std::string(357, 'Q')},
             {"medecin",
              {{"nom", "Mballa"},
               {"prenom", "Irène"},
               {"specialite", "Pédiatrie"},
               {"numero_ordre", "CM-OM-4521"},
               {"structure", "Clinique des Palmiers"},
               {"telephone", "+237 699 00 11 22"},
               {"ville", "Douala"},
               {"adresse", "12 rue Joss"}}},
             {"patient", {{"nom", "Ndzi Paul"}, {"age", 34}, {"poids_kg", 71.5}, {"sexe", "M"}}},
             {"lignes", lignes}});
}

void document(benchmark::State& etat) {
    // The record and the three encoded images are made once, before the loop, so neither the JSON
    // reading nor the encoding enters the measured time.
    const Ordonnance o = ordonnance();
    const OrdImagesPdf images(image(QSize(600, 270), Qt::darkBlue, "PNG"),
                              image(QSize(400, 400), Qt::darkRed, "JPEG"),
                              image(QSize(300, 300), Qt::darkGreen, "PNG"));
    for (auto _ : etat) {
        // The generation is a coroutine task; waitFor runs an event loop until it finishes, so an
        // iteration ends only once the bytes exist. It relies on the application object made in
        // main.
        const QByteArray octets = QCoro::waitFor(genererPdfOrdonnance(o, images));
        benchmark::DoNotOptimize(octets.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication, whose constructor loads the platform plugin. With
    // "offscreen" the program runs on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Registered at run time under a chosen name, which is the one a filter option matches. It has
    // to happen before RunSpecifiedBenchmarks, which runs only what is registered by then.
    benchmark::RegisterBenchmark("Ordonnance30LignesA4", document)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
