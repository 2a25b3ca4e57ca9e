// Install of the medicine base, timed: decoding of the document into a tree (json_utils),
// the bulk insert of that tree (MedicamentsDBHelper), both together, the same install read
// straight from the bytes (DocumentMedBase alone, then with the insert, as the
// reference-data controller runs it), and, as the floor, a bare SQLCipher insert of the
// same rows (with SQLite's default page cache, and with the one the install takes), each
// for the first install into an empty table and for the replacement of a whole base; then
// the reading of the list and the category grouping of the category views. Each for the
// shipped base (6,000 medicines) and for one ten times larger, to show how the cost grows.
//
// The helpers run their statements on the database worker: every figure is wall-clock
// time (UseRealTime); for the install cases the CPU column is that of the whole process,
// the worker included, which the disk's own delays (the syncs of each commit) leave out.

#include "attendre.h"
#include "donnees/commun/base_chiffree.h"
#include "donnees/commun/json_utils.h"
#include "donnees/medicaments/categories.h"
#include "donnees/medicaments/document_med_base.h"
#include "donnees/medicaments/medicament.h"
#include "donnees/medicaments/medicaments_db_helper.h"
#include "faux_stockage_securise.h"
#include "insertion_brute.h"
#include "noyau/travailleur_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <memory>

using json = nlohmann::ordered_json;

namespace {

// One base, prepared once: its bytes, the decoded document, its rows and its records.
struct Base {
    QByteArray octets;
    json document;
    std::vector<InsertionBrute::Ligne> lignes;
    QList<Medicament> medicaments;
};

Base charger(const char* chemin);

// The sizes measured and their documents.
const std::map<int, const char*> fichiersBases = {{6000, SORVANE_BASE_6000},
                                                  {60000, SORVANE_BASE_60000}};

// A base, loaded on first use (outside the timed loops), so that a filtered run prepares
// only what it measures.
const Base& baseDeTaille(int taille) {
    static std::map<int, Base> chargees;
    auto trouvee = chargees.find(taille);
    if (trouvee == chargees.end())
        trouvee = chargees.emplace(taille, charger(fichiersBases.at(taille))).first;
    return trouvee->second;
}

Base charger(const char* chemin) {
    QFile fichier(QString::fromUtf8(chemin));
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("base introuvable : ") + chemin);
    Base base;
    base.octets = fichier.readAll();
    base.document = json_utils::decodeJsonBytes(base.octets);
    for (const json& objet : base.document["medicaments"]) {
        const Medicament m = Medicament::fromJson(objet);
        // The row exactly as the application stores it (toMap), in column order.
        const json ligne = m.toMap();
        InsertionBrute::Ligne brute;
        std::size_t i = 0;
        for (const auto& [colonne, valeur] : ligne.items()) {
            if (colonne == "fabricantdifferent")
                brute.fabricantDifferent = valeur.get<std::int64_t>();
            else
                brute.textes.at(i++) = valeur.get<std::string>();
        }
        base.lignes.push_back(std::move(brute));
        base.medicaments.append(m);
    }
    return base;
}

// The key of the bare databases: 64 hexadecimal digits like the application's, drawn once
// per run (the benchmark function runs several times on the same file).
const std::string& cleBrute() {
    static const std::string cle = [] {
        std::string texte;
        for (int i = 0; i < 32; ++i) {
            char octet[3];
            std::snprintf(octet, sizeof octet, "%02x", QRandomGenerator::system()->bounded(256));
            texte += octet;
        }
        return texte;
    }();
    return cle;
}

QString g_dossier;

void decodage(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        json document = json_utils::decodeJsonBytes(base.octets);
        benchmark::DoNotOptimize(document);
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
    etat.SetBytesProcessed(etat.iterations() * base.octets.size());
}

void enregistrement(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        etat.PauseTiming();
        json copie = base.document;
        etat.ResumeTiming();
        const int n =
            attendre(MedicamentsDBHelper::instance().enregistrerDocumentMedBase(std::move(copie)));
        if (n != taille)
            etat.SkipWithError("nombre de médicaments enregistrés inattendu");
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
}

void decodageEtEnregistrement(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        json document = json_utils::decodeJsonBytes(base.octets);
        const int n = attendre(
            MedicamentsDBHelper::instance().enregistrerDocumentMedBase(std::move(document)));
        if (n != taille)
            etat.SkipWithError("nombre de médicaments enregistrés inattendu");
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
}

// The reading of the bytes without a tree: decoding, checks and every row's texts.
void decodageFlux(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        const DocumentMedBase document(base.octets);
        document.parcourir([](const colonnes_medicament::LigneDocument& ligne) {
            benchmark::DoNotOptimize(ligne.textes.data());
        });
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
    etat.SetBytesProcessed(etat.iterations() * base.octets.size());
}

// How each round of an install case begins: the table as the previous round left it (the
// install replaces a whole base, whose old pages SQLite reads and decrypts to free them),
// or emptied first, outside the timed part (the first install, into an empty table).
enum class Depart { Remplacement, TableVide };

void enregistrementOctets(benchmark::State& etat, int taille, Depart depart) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        if (depart == Depart::TableVide) {
            etat.PauseTiming();
            attendre(MedicamentsDBHelper::instance().replaceAllMeds({}));
            etat.ResumeTiming();
        }
        const MedicamentsDBHelper::MedBaseEnregistree enregistree =
            attendre(MedicamentsDBHelper::instance().enregistrerOctetsMedBase(base.octets));
        if (enregistree.nombre != taille)
            etat.SkipWithError("nombre de médicaments enregistrés inattendu");
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
}

// On the database worker, like every connection of the application (SQLCipher connections
// are all opened and used on that one thread), so that only the work itself differs. With
// SQLite's default page cache, or (cacheKio) with the one the application's install takes.
void insertionBrute(benchmark::State& etat, int taille, int cacheKio, Depart depart) {
    const Base& base = baseDeTaille(taille);
    auto& travailleur = socle::TravailleurBase::instance();
    const std::string chemin =
        QDir(g_dossier)
            .filePath(QStringLiteral("Brute-%1-%2.db").arg(taille).arg(cacheKio))
            .toStdString();
    const std::string& cle = cleBrute();
    std::shared_ptr<InsertionBrute> brute;
    try {
        brute = attendre(travailleur.executer(
            [&] { return std::make_shared<InsertionBrute>(chemin, cle, cacheKio); }));
        for (auto _ : etat) {
            if (depart == Depart::TableVide) {
                etat.PauseTiming();
                attendre(travailleur.executer([&] { brute->vider(); }));
                etat.ResumeTiming();
            }
            attendre(travailleur.executer([&] { brute->remplacer(base.lignes); }));
        }
        if (attendre(travailleur.executer([&] { return brute->nombreLignes(); })) != taille)
            etat.SkipWithError("nombre de lignes inattendu");
    } catch (const std::exception& erreur) {
        etat.SkipWithError(erreur.what());
    }
    attendre(travailleur.executer([&brute] { brute.reset(); }));
    etat.SetItemsProcessed(etat.iterations() * taille);
}

void lectureEtTri(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    attendre(MedicamentsDBHelper::instance().enregistrerDocumentMedBase(base.document));
    for (auto _ : etat) {
        QList<Medicament> liste = attendre(MedicamentsDBHelper::instance().queryAllMeds());
        liste = categories::trierParNom(std::move(liste));
        if (liste.size() != taille)
            etat.SkipWithError("nombre de médicaments lus inattendu");
        benchmark::DoNotOptimize(liste);
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
}

void regroupement(benchmark::State& etat, int taille) {
    const Base& base = baseDeTaille(taille);
    for (auto _ : etat) {
        categories::ResumeCategories resume =
            categories::resumer(categories::grouper(base.medicaments));
        benchmark::DoNotOptimize(resume);
    }
    etat.SetItemsProcessed(etat.iterations() * taille);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 1;
    g_dossier = dossier.path();
    FauxStockageSecurise stockage;
    try {
        attendre(base_chiffree::activerChiffrementBases());
        base_chiffree::definirDossierBases(dossier.path());
        for (const auto& [taille, chemin] : fichiersBases)
            if (!QFile::exists(QString::fromUtf8(chemin)))
                throw std::runtime_error(std::string("base introuvable : ") + chemin);
    } catch (const std::exception& erreur) {
        std::cerr << "bench_medicaments: " << erreur.what() << '\n';
        return 1;
    }

    for (const auto& [taille, chemin] : fichiersBases) {
        (void)chemin;
        const auto nommer = [taille](const std::string& nom) {
            return std::string(nom) + "/" + std::to_string(taille);
        };
        benchmark::RegisterBenchmark(nommer("Decodage").c_str(), decodage, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(nommer("Enregistrement").c_str(), enregistrement, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(nommer("DecodageEtEnregistrement").c_str(),
                                     decodageEtEnregistrement, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(nommer("DecodageFlux").c_str(), decodageFlux, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
        // The first install (into an empty table) and the replacement of a whole base, each
        // next to its floor.
        for (const auto& [depart, suffixe] :
             {std::pair{Depart::TableVide, ""}, std::pair{Depart::Remplacement, "Remplacement"}}) {
            benchmark::RegisterBenchmark(
                nommer(std::string("EnregistrementOctets") + suffixe).c_str(), enregistrementOctets,
                taille, depart)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(nommer(std::string("InsertionBrute") + suffixe).c_str(),
                                         insertionBrute, taille, 0, depart)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(
                nommer(std::string("InsertionBruteCacheInstallation") + suffixe).c_str(),
                insertionBrute, taille, MedicamentsDBHelper::cacheInstallationKio, depart)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
        benchmark::RegisterBenchmark(nommer("LectureEtTri").c_str(), lectureEtTri, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(nommer("Regroupement").c_str(), regroupement, taille)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    attendre(MedicamentsDBHelper::instance().fermer());
    return 0;
}
