#pragma once
// The Rb-3x printouts rendered over the shipped templates: the print module's tables made here with
// one row each (or none), bound under their names, and the text the PDF shows.

#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace rb3xwydruk {

// A section table as the print module makes it, with one row (none for an empty KOD).
struct Sekcja {
    db::MemTable t;
    Sekcja(const QString& kod, const QString& par, double r1, double r4)
    {
        t.AddField(QStringLiteral("KOD"), db::FieldType::String, 1);
        t.AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
        t.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
        for (const char* r : {"R1", "R4", "R5"})
            t.AddField(QLatin1String(r), db::FieldType::Float);
        t.CreateTable();
        if (!kod.isEmpty())
            wydruktest::Dodaj(t, {{"KOD", kod}, {"PAR", par}, {"PAR4", "0"}, {"R1", r1}, {"R4", r4}, {"R5", 0}});
    }
};

// What a printout is given: every table of `zbiory` empty but those of `wiersze` (name -> the
// row's KOD, PAR, R1 and R4), the header and the remarks; the variables of a printed report.
struct Wydruk {
    db::MemTable naglowek, uwagi;
    std::vector<std::unique_ptr<Sekcja>> sekcje;
    QHash<QString, QVariant> zmienne = wydruktest::ZmienneWydruku(true);

    struct Wiersz {
        QString zbior, kod, par;
        double r1, r4;
    };
    void Podlacz(report::Report& raport, const QStringList& zbiory, const QList<Wiersz>& wiersze)
    {
        wydruktest::UtworzNaglowek(naglowek, QStringLiteral("19"), QStringLiteral("4"));
        wydruktest::UtworzUwagi(uwagi);
        for (const QString& n : zbiory) {
            sekcje.push_back(std::make_unique<Sekcja>(QString(), QString(), 0, 0));
            raport.registerDataSet(n, &sekcje.back()->t);
        }
        for (const Wiersz& w : wiersze) {
            sekcje.push_back(std::make_unique<Sekcja>(w.kod, w.par, w.r1, w.r4));
            raport.registerDataSet(w.zbior, &sekcje.back()->t);
        }
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), &naglowek);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), &uwagi);
        raport.setVariableHandler([this](const QString& nazwa) { return zmienne.value(nazwa); });
    }
};

} // namespace rb3xwydruk
