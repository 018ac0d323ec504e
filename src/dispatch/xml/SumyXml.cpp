// The sums document of TdtmArchX: per unit, the income or expenditure sums of its report for an
// outside accounting system.

#include "dmArchX.h"

#include "PlikXml.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <QSqlQuery>

namespace sumy_xml {

// The period element: a quarter keeps its code, a month ("A" to "L") gets its number.
QString OkresDokumentu(const QString& okres)
{
    // "A" gives 1 and "L" gives 12. The length is tested first, so an empty code never reaches
    // at(0) and comes back unchanged.
    if (okres.size() == 1 && okres.at(0) >= u'A' && okres.at(0) <= u'L')
        return QString::number(okres.at(0).unicode() - u'A' + 1);
    return okres;
}

bool Kwartal(const QString& okres)
{
    // Any other code, not just a letter, counts as a month in the TypOkresu element.
    return okres.size() == 1 && okres.at(0) >= u'1' && okres.at(0) <= u'4';
}

struct Wiersz {
    QString dzial, rozdzial, par, par4;
    double kwota = 0;
};

// Both values stay as the table gave them; TekstPozycjiXml makes the texts later, and an empty
// date text means the unit has no report to show.
struct DataSprawozdania {
    QVariant data;
    QVariant wersja;
};

} // namespace sumy_xml

// Gathers the dates and the sums by unit first, then walks the units of the period in ID_QV order
// and writes those that are selected, have a date and have rows. True is returned only after
// Zakoncz has put the file in place; any exception is reported here and gives false, with the
// earlier file untouched.
bool TdtmArchX::ZapiszSumyXml(db::MemTable& sumy, const QString& nazwaPliku, const QString& okres, const QString& rok,
                              const QString& typ, const QList<int>& jednostki, db::MemTable& datySprawozdan)
{
    using namespace sumy_xml;
    try {
        const bool dochody = typ == QLatin1String("D");
        // Checked before the output file is opened, so a refused type leaves nothing behind.
        if (!dochody && typ != QLatin1String("W"))
            throw BladPlikuXml(QStringLiteral("Dokument sum nie obejmuje sprawozdań typu %1.").arg(typ));
        const QString element = dochody ? QStringLiteral("Rb-27s") : QStringLiteral("Rb-28s");
        const QString kolumnaKwoty = dochody ? QStringLiteral("Dochody") : QStringLiteral("Wydatki");
        const QString elementKwoty = dochody ? QStringLiteral("DW") : QStringLiteral("WW");

        // The caller's dates by unit.
        QHash<int, DataSprawozdania> daty;
        const QString poleDaty = dochody ? QStringLiteral("DATA_D") : QStringLiteral("DATA_W");
        const QString poleWersji = dochody ? QStringLiteral("WERSJA_D") : QStringLiteral("WERSJA_W");
        // If a unit occurs twice, its later row replaces the earlier one.
        for (datySprawozdan.First(); !datySprawozdan.Eof(); datySprawozdan.Next())
            daty.insert(datySprawozdan.FieldByName(QStringLiteral("ID_QV")).AsInteger(),
                        {datySprawozdan.FieldByName(poleDaty).Value(), datySprawozdan.FieldByName(poleWersji).Value()});

        // The sums by unit, each unit's in the order the table is left in.
        sumy.SetIndexFieldNames(QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4;ID_QV"));
        // The index puts ID_QV last, so the rows of one unit lie scattered through the table.
        // Appending them to the unit's own list gathers them and keeps the order by DZIAL,
        // ROZDZIAL, PAR and PAR4.
        QHash<int, QList<Wiersz>> wiersze;
        for (sumy.First(); !sumy.Eof(); sumy.Next()) {
            Wiersz w{sumy.FieldByName(QStringLiteral("DZIAL")).AsString(), sumy.FieldByName(QStringLiteral("ROZDZIAL")).AsString(),
                     sumy.FieldByName(QStringLiteral("PAR")).AsString(), sumy.FieldByName(QStringLiteral("PAR4")).AsString(),
                     sumy.FieldByName(kolumnaKwoty).AsFloat()};
            wiersze[sumy.FieldByName(QStringLiteral("ID_QV")).AsInteger()].append(w);
        }
        // Reading left the table at its end; the caller gets it back on the first row, still with
        // the index set above.
        sumy.First();

        // An empty list of units means no restriction: every unit of the period is considered.
        const QSet<int> wybrane(jednostki.cbegin(), jednostki.cend());
        QSqlQuery q = Baza()->exec(QStringLiteral("SELECT ID_QV, NAZWA, REGON, REGON_2, WK, PK, GT, PT FROM QVOBS "
                                                  "WHERE ROK = ? AND OKRES = ? ORDER BY ID_QV"),
                                   {rok, okres});

        TPlikXml plik(nazwaPliku);
        QXmlStreamWriter& x = plik.Pisz();
        x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
        x.writeStartElement(QStringLiteral("Okres"));
        // The year is expected as two digits, the same text that selects the units: "24" is
        // written as "2024".
        plik.Element(QStringLiteral("Rok"), QStringLiteral("20") + rok);
        plik.Element(QStringLiteral("TypOkresu"), Kwartal(okres) ? QStringLiteral("Kwartal") : QStringLiteral("Miesiac"));
        plik.Element(QStringLiteral("Okres"), OkresDokumentu(okres));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Jednostki"));
        const auto tekst = [&q](int i) { return q.value(i).toString().trimmed(); };
        while (q.next()) {
            const int idQv = q.value(0).toInt();
            if (!wybrane.isEmpty() && !wybrane.contains(idQv))
                continue;
            const auto data = daty.constFind(idQv);
            // A unit without an entry in the dates, or with an empty date in it, is left out
            // entirely.
            if (data == daty.cend() || TekstPozycjiXml(data->data, schema::Typ::Date).isEmpty())
                continue;
            const auto rzedy = wiersze.constFind(idQv);
            if (rzedy == wiersze.cend() || rzedy->isEmpty())
                continue;
            TZrodloTekstuXml zrodlo;
            // The report part of the source stays empty, so a message about a bad character names
            // the unit and the field.
            zrodlo.jednostka = OpisJednostkiXml(q.value(1).toString(), idQv);
            // The unit's and the rows' texts come from the database: each is checked as it goes in.
            const auto wpisz = [&plik, &zrodlo](const QString& nazwa, const QString& wartosc) {
                // Throws before the element is written, which abandons the whole document and not
                // just this unit.
                zrodlo.Sprawdz(nazwa, wartosc);
                plik.Element(nazwa, wartosc);
            };
            x.writeStartElement(QStringLiteral("Jednostka"));
            wpisz(QStringLiteral("Nazwa"), q.value(1).toString());
            plik.Element(QStringLiteral("Typ"), QStringLiteral("QV"));
            wpisz(QStringLiteral("Regon"), tekst(2) + tekst(3));
            wpisz(QStringLiteral("WK"), tekst(4));
            wpisz(QStringLiteral("PK"), tekst(5));
            wpisz(QStringLiteral("GT"), tekst(6));
            wpisz(QStringLiteral("PT"), tekst(7));
            x.writeStartElement(QStringLiteral("Sprawozdania"));
            x.writeStartElement(element);
            x.writeStartElement(QStringLiteral("Naglowek"));
            plik.Element(QStringLiteral("DataSprawozdania"), TekstPozycjiXml(data->data, schema::Typ::Date));
            plik.Element(QStringLiteral("Wersja"), TekstPozycjiXml(data->wersja, schema::Typ::Integer));
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("Pozycje"));
            // Amounts are compared in whole grosze: 0.004 rounds to 0 and is skipped, 0.006 rounds
            // to 1 and is written as "0.01". A unit whose rows are all skipped still appears, with
            // an empty Pozycje.
            for (const Wiersz& w : *rzedy) {
                // Zero to the grosz is no sum.
                if (qRound64(w.kwota * 100.0) == 0)
                    continue;
                x.writeStartElement(QStringLiteral("Pozycja"));
                wpisz(QStringLiteral("Dzial"), w.dzial);
                wpisz(QStringLiteral("Rozdzial"), w.rozdzial);
                wpisz(QStringLiteral("Paragraf"), w.par);
                wpisz(QStringLiteral("P4"), w.par4);
                plik.Element(elementKwoty, TekstPozycjiXml(w.kwota, schema::Typ::Numeric));
                x.writeEndElement();
            }
            // The four ends close Pozycje, the report element, Sprawozdania and Jednostka; they
            // must match the starts above, as the writer closes whatever is open.
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        }
        q.finish();
        x.writeEndElement();
        x.writeEndElement();
        plik.Zakoncz();
        return true;
    } catch (const BladPlikuXml& e) {
        ZglosBlad(QStringLiteral("TdtmArchX.ZapiszSumyXml"), e.Tekst(), false, QString(), true);
    } catch (...) {
        // Takes everything else, such as a failed query. The document object is already destroyed
        // by the time a handler runs, so its temporary file is gone.
        ZglosBlad(QStringLiteral("TdtmArchX.ZapiszSumyXml"),
                  QStringLiteral("Nie udało się zapisać pliku %1.").arg(QDir::toNativeSeparators(nazwaPliku)), true, QString(), true);
    }
    return false;
}
