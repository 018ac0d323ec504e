// Control data of an archive (the V member, "kontr.DBF"): whether it concerns the supervising unit,
// its load into KONTR, and the member tables the wizard points and previews.

#include "dtmUnArchQV.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/dbf/Table.h"
#include "platform/text/CompositeKey.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The order of these codes is a contract: the filter compares them by position, and the load binds
// them in this order both to the WHERE of its unit lookup and to the columns of its INSERT.
const QStringList& KodyJednostki()
{
    static const QStringList kody{"WK", "PK", "GK", "GT", "PT"};
    return kody;
}

// The member's leading columns: the unit's codes, the source, the year and the period.
const int kKolumnyProwadzace = 8;

QString Tekst(const db::DataSet& ds, const QString& pole)
{
    return ds.FieldByName(pole).AsString();
}

// An empty text as a value, never NULL, so that the replacement of a source finds what it wrote.
QVariant Wartosc(const QString& tekst)
{
    return tekst.isNull() ? QVariant(QStringLiteral("")) : QVariant(tekst);
}

} // namespace

// Narrows the member's rows to those bearing the five codes of the current row of `rxqrVekObs` and
// tells whether any is left. The table stays open and filtered on return; a missing table or file,
// or a closed or empty query, gives false before the filter is touched.
bool TdtmUnArchQV::SaDaneKontrolne(const QString& nazwaPliku)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    NazwyCzlonow(nazwaPliku);
    dbf::Table* kontr = TabelaCzlonu(QStringLiteral("KONTR"));
    db::SqlQuery* vek = dtmMainQV->Listy()->rxqrVekObs();
    if (!kontr || !QFileInfo::exists(kontr->FileName()) || !vek->Active() || vek->IsEmpty())
        return false;
    QStringList kody;
    for (const QString& pole : KodyJednostki())
        kody << Tekst(*vek, pole);
    kontr->Close();
    // The codes are captured by value because the filter stays set on the table after this
    // function returns, when the query may stand on another row.
    kontr->SetOnFilterRecord([kody](db::DataSet& ds) {
        for (int i = 0; i < kody.size(); ++i)
            if (Tekst(ds, KodyJednostki()[i]) != kody[i])
                return false;
        return true;
    });
    kontr->SetFiltered(true);
    kontr->Open();
    return !kontr->IsEmpty();
}

// Replaces the stored KONTR rows of each unit, year, period and source found in the member, with a
// single commit after the last row. Rows whose unit is not in QVOBS are passed over without a
// message; an exception is reported here and turned into false.
bool TdtmUnArchQV::WczytajDaneKontrolne()
{
    dbf::Table* kontr = TabelaCzlonu(QStringLiteral("KONTR"));
    if (!kontr)
        return false;
    db::Connection* baza = dtmMainQV->DB_QV();
    try {
        kontr->Close();
        // The order the load walks in, made in memory: the rows of one unit come together.
        kontr->SetIndexFieldNames(QStringLiteral("WK+PK+GK+GT+PT+ROK+KWARTAL"));
        kontr->Open();

        // Check values travel into the KONTR columns of their name; the others are left out.
        const QSqlRecord opis = baza->database().record(QStringLiteral("KONTR"));
        QSet<QString> kolumnyKontr;
        for (int i = 0; i < opis.count(); ++i)
            kolumnyKontr.insert(opis.fieldName(i).toUpper());
        // The INSERT names these columns itself, apart from IDKONTR, which it leaves out; taking
        // one of them again as a check value would name it twice.
        static const QSet<QString> stale{"IDKONTR", "ID_VEK", "ROK", "OKRES", "OKRES2", "WK", "PK", "GK", "GT", "PT", "ZRODLO"};
        QStringList wartosciowe;
        for (int i = kKolumnyProwadzace; i < kontr->FieldCount(); ++i) {
            const QString nazwa = kontr->Fields(i).FieldName().toUpper();
            if (kolumnyKontr.contains(nazwa) && !stale.contains(nazwa))
                wartosciowe << nazwa;
        }
        // The values gathered per row must follow exactly this order, with the check values last.
        // Two check columns, for instance, give 10 + 2 = 12 columns and as many placeholders.
        QStringList kolumny{"ID_VEK", "ROK", "OKRES", "OKRES2", "WK", "PK", "GK", "GT", "PT", "ZRODLO"};
        kolumny += wartosciowe;
        QStringList znaki;
        for (int i = 0; i < kolumny.size(); ++i)
            znaki << QStringLiteral("?");
        const QString wstaw = QStringLiteral("INSERT INTO KONTR (%1) VALUES (%2)").arg(kolumny.join(u','), znaki.join(u','));

        db::Transaction transakcja(baza);
        QSet<QString> wyczyszczone;
        QString ostatniKlucz;
        QVariant ostatniaJednostka;
        for (kontr->First(); !kontr->Eof(); kontr->Next()) {
            const QString rok = Tekst(*kontr, QStringLiteral("ROK")), okres = Tekst(*kontr, QStringLiteral("KWARTAL"));
            QStringList kluczJednostki{rok, okres};
            for (const QString& pole : KodyJednostki())
                kluczJednostki << Tekst(*kontr, pole);
            const QString klucz = text::compositeKey(kluczJednostki);
            // The unit is looked up only when the key changes, and a failed lookup is remembered
            // too. The sort order just saves queries: a key that came back later would simply be
            // looked up again.
            if (klucz != ostatniKlucz) {
                ostatniKlucz = klucz;
                QVariantList parametry;
                for (const QString& v : kluczJednostki)
                    parametry << v;
                // When several QVOBS rows match, the one with the lowest ID_QV supplies the
                // ID_VEK.
                QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_VEK FROM QVOBS WHERE ROK = ? AND OKRES = ? AND WK = ? AND PK = ? "
                                                        "AND GK = ? AND GT = ? AND PT = ? ORDER BY ID_QV"),
                                         parametry);
                ostatniaJednostka = q.next() ? q.value(0) : QVariant();
            }
            // Skipping comes before the DELETE, so a row without a known unit removes nothing.
            if (!ostatniaJednostka.isValid() || ostatniaJednostka.isNull())
                continue;
            const QString zrodlo = Tekst(*kontr, QStringLiteral("ZRODLO"));
            // The stored rows of a unit, year, period and source go once, before its first new row.
            const QString zestaw = text::compositeKey({ostatniaJednostka.toString(), rok, okres, zrodlo});
            // The sort does not include ZRODLO, so sources may alternate within a unit. With rows
            // of sources A, B, A, comparing only with the previous row would make the third delete
            // what the first inserted; the set prevents that.
            if (!wyczyszczone.contains(zestaw)) {
                wyczyszczone.insert(zestaw);
                baza->exec(QStringLiteral("DELETE FROM KONTR WHERE ID_VEK = ? AND ROK = ? AND OKRES = ? AND ZRODLO = ?"),
                           {ostatniaJednostka, rok, okres, Wartosc(zrodlo)});
            }
            // The 0 fills OKRES2, which the load does not read from the member.
            QVariantList wartosci{ostatniaJednostka, rok, okres, 0};
            for (const QString& pole : KodyJednostki())
                wartosci << Tekst(*kontr, pole);
            wartosci << Wartosc(zrodlo);
            for (const QString& pole : wartosciowe)
                wartosci << kontr->FieldByName(pole).Value();
            baza->exec(wstaw, wartosci);
        }
        transakcja.commit();
        // The sort order belongs to the load alone, so it is dropped on this path and in the
        // handler below.
        kontr->Close();
        kontr->SetIndexFieldNames(QString());
        return true;
    } catch (...) {
        kontr->Close();
        kontr->SetIndexFieldNames(QString());
        ZglosBlad(QStringLiteral("TdtmUnArchQV.WczytajDaneKontrolne"), QStringLiteral("Błąd w trakcie wczytywania danych kontrolnych."),
                  true, QString(), true);
        return false;
    }
}

// Picks the table to preview by the file name's prefix first, and by the report type only when no
// prefix fits. The result is null when neither decides.
dbf::Table* TdtmUnArchQV::TabelaDbfPliku(const QString& nazwaPliku, const QString& folder)
{
    NazwyCzlonow(nazwaPliku);
    const QString typ = TypSprawozdaniaZPliku(nazwaPliku.toUpper(), folder);
    OtworzTabeleDbf(typ);
    const QString nazwa = nazwaPliku.toUpper();
    dbf::Table* tabela = nullptr;
    if (nazwa.startsWith(u'X') || nazwa.startsWith(QLatin1String("PRB_X")))
        tabela = TabelaCzlonu(QStringLiteral("QVSPRAWOZD"));
    else if (nazwa.startsWith(u'0') || nazwa.startsWith(QLatin1String("PRB_0")))
        tabela = TabelaCzlonu(QStringLiteral("QVSPRAWOZDPODPISY"));
    else if (!typ.isEmpty())
        tabela = TabelaCzlonu(TabelaSprawozdania(typ));
    // The preview shows the rows as the file holds them.
    if (tabela)
        tabela->SetIndexFieldNames(QString());
    return tabela;
}

// An empty folder selects the temporary directory. The open tables are closed before the path they
// were opened under is replaced.
void TdtmUnArchQV::UstawKatalogDbf(const QString& folder)
{
    ZamknijTabeleDbf();
    m_dbt = folder.isEmpty() ? KatalogTymczasowy() : QDir::fromNativeSeparators(folder);
}

// Refreshes only the tables that are already open; a closed one is not opened here.
void TdtmUnArchQV::PrzywrocBazyBufora()
{
    for (db::DataSet* t : std::initializer_list<db::DataSet*>{dtmMainQV->tblQVSprawozd(), dtmMainQV->tblQVSprawPlan(), dtmMainQV->tblQVSprawAkt()})
        if (t && t->Active())
            t->Refresh();
}
