/*
 * Builds the SQL text of the paragraph summaries, prepares queries for opening and finds rows in
 * their results. TekstZapytaniaParagrafow writes a text whose macros are still open, and
 * FiltryZestawieniaParagrafowDla turns the window's choice into condition text plus the values for
 * it. UstawZapytanieParagrafow then puts both into a closed query, which the caller opens.
 * Condition text and values must travel together, because the text names its parameters. The free
 * functions keep no state; IndeksParagrafow does, and has to be built again when the rows change.
 */
#include "MorvikZapytania.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/CompositeKey.h"

namespace morvik_zapytania {

const QString kNowaLinia = QStringLiteral("\r\n");
// Units whose every register row is a group of units (90000 to 99999) are left out.
const QString kBezGrup = QStringLiteral("  and b.id_qv in(select ID_QV from QVDOP where typ_qv<>'G') ");

// One condition "and (B.X in (:F_X_1, :F_X_2))" with its parameters; nothing for an empty list.
void DodajWarunek(FiltryZestawieniaParagrafow& f, const QString& kolumna, const QVariantList& wartosci)
{
    // An empty list means no restriction, and "in ()" with nothing inside would not be valid SQL.
    if (wartosci.isEmpty())
        return;
    QStringList nazwy;
    for (int i = 0; i < wartosci.size(); ++i) {
        // The column is part of the name, so lists of different columns cannot clash in the one
        // parameter map. PAR with two values gives F_PAR_1 and F_PAR_2, and the text "and (B.PAR
        // in (:F_PAR_1, :F_PAR_2))".
        const QString nazwa = QStringLiteral("F_%1_%2").arg(kolumna).arg(i + 1);
        nazwy << u':' + nazwa;
        f.Parametry.insert(nazwa, wartosci.at(i));
    }
    f.Filtry += kNowaLinia + QStringLiteral("and (B.%1 in (%2))").arg(kolumna, nazwy.join(QStringLiteral(", ")));
}

QVariantList Teksty(const QStringList& l)
{
    QVariantList w;
    for (const QString& s : l)
        w << s;
    return w;
}

} // namespace morvik_zapytania

QString TabelaZestawieniaParagrafow(const QString& zrodlo)
{
    if (zrodlo == QLatin1String("D"))
        return QStringLiteral("QVD2");
    if (zrodlo == QLatin1String("W"))
        return QStringLiteral("QVW2");
    return {};
}

FiltryZestawieniaParagrafow WarunkiZestawieniaParagrafow(const WyborZestawieniaParagrafow& wybor)
{
    using namespace morvik_zapytania;
    FiltryZestawieniaParagrafow f;
    DodajWarunek(f, QStringLiteral("PAR"), Teksty(wybor.Paragrafy));
    DodajWarunek(f, QStringLiteral("PAR4"), Teksty(wybor.CzwarteCyfry));
    QVariantList jednostki;
    for (int id : wybor.Jednostki)
        jednostki << id;
    DodajWarunek(f, QStringLiteral("ID_QV"), jednostki);
    DodajWarunek(f, QStringLiteral("DZIAL"), Teksty(wybor.Dzialy));
    DodajWarunek(f, QStringLiteral("ROZDZIAL"), Teksty(wybor.Rozdzialy));
    if (f.Filtry.isEmpty())
        f.Filtry = QStringLiteral(" ");
    return f;
}

FiltryZestawieniaParagrafow FiltryZestawieniaParagrafowDla(const WyborZestawieniaParagrafow& wybor)
{
    using namespace morvik_zapytania;
    FiltryZestawieniaParagrafow f = WarunkiZestawieniaParagrafow(wybor);
    // Either flag alone lifts the group exclusion. The flag decides, not the list, so an empty
    // Jednostki with JednostkiWybrane set still brings in the groups.
    if (wybor.JednostkiWybrane || wybor.ZGrupami) {
        f.Joiny = QStringLiteral(" ");
        return f;
    }
    f.Filtry += kNowaLinia + kBezGrup;
    f.Joiny = QString();
    return f;
}

QString SumaKwotyZestawienia(const db::Connection& baza, const QString& kolumna)
{
    // The server sums NUMERIC exactly; the embedded file holds doubles, each taken to the grosz.
    if (baza.isServer())
        return QStringLiteral("CAST(SUM(%1) AS DOUBLE PRECISION)").arg(kolumna);
    // Amounts become whole grosze before the sum, so no binary fraction builds up: 0.10 and 0.20
    // are added as 10 + 20 = 30 and give 0.3. The divisor has to stay 100.0, as an integer 100
    // would cut 1234 down to 12.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 100) AS INTEGER)) / 100.0").arg(kolumna);
}

OpisZapytaniaParagrafow OpisZapytania(QStringList klucze, bool sumowane, QStringList nazwy, QString zlaczenie, QStringList porzadek)
{
    OpisZapytaniaParagrafow o;
    o.Klucze = std::move(klucze);
    o.Sumowane = sumowane;
    o.Nazwy = std::move(nazwy);
    o.Zlaczenie = std::move(zlaczenie);
    o.Porzadek = std::move(porzadek);
    return o;
}

// Puts the parts together in SQL order and leaves %tabela, %joiny and %filtry for
// UstawZapytanieParagrafow. ORDER BY is written in both forms, so the description needs at least
// one key or order column.
QString TekstZapytaniaParagrafow(const db::Connection& baza, const OpisZapytaniaParagrafow& opis)
{
    QStringList kolumny;
    for (const QString& k : opis.Klucze)
        kolumny << k;
    kolumny << opis.Nazwy;
    QString sql = QStringLiteral("SELECT ");
    if (opis.Sumowane) {
        kolumny << SumaKwotyZestawienia(baza, QStringLiteral("B.R1")) + QStringLiteral(" AS R1")
                << SumaKwotyZestawienia(baza, QStringLiteral("B.R4")) + QStringLiteral(" AS R4");
    } else {
        // Without sums there is no GROUP BY, so DISTINCT reduces the report rows to one line per
        // combination of columns.
        sql += QStringLiteral("DISTINCT ");
    }
    sql += kolumny.join(QStringLiteral(", "));
    sql += QStringLiteral("\r\nFROM %tabela B\r\nJOIN QVSPRAWAKT SA ON B.IDSPRAW = SA.IDSPRAW");
    if (!opis.Zlaczenie.isEmpty())
        sql += QStringLiteral("\r\n") + opis.Zlaczenie;
    sql += QStringLiteral("\r\n%joiny\r\nWHERE B.STATUS = '0' AND SA.CZAST = 0 AND B.ROK = :ROK AND B.KWARTAL = :KWARTAL %filtry");
    // The name columns are grouped too, since they stand in the SELECT outside any SUM.
    if (opis.Sumowane)
        sql += QStringLiteral("\r\nGROUP BY ") + (opis.Klucze + opis.Nazwy).join(QStringLiteral(", "));
    sql += QStringLiteral("\r\nORDER BY ") + (opis.Porzadek.isEmpty() ? opis.Klucze : opis.Porzadek).join(QStringLiteral(", "));
    return sql;
}

QString ZlaczenieNazwyDzialu()
{
    // A name counts when its validity overlaps the period: it starts no later than the period's
    // end and ends no earlier than its start, a NULL bound being open. The left join keeps lines
    // that find no name.
    return QStringLiteral("LEFT JOIN S_DZIAL SD ON SD.DZIAL = B.DZIAL AND (SD.DPOCZ IS NULL OR SD.DPOCZ <= :DATA_KONC) "
                          "AND (SD.DKON IS NULL OR SD.DKON >= :DATA_POCZ)");
}

QString ZlaczenieNazwyRozdzialu()
{
    return QStringLiteral("LEFT JOIN S_ROZDZ SR ON SR.DZIAL = B.DZIAL AND SR.ROZDZIAL = B.ROZDZIAL "
                          "AND (SR.DPOCZ IS NULL OR SR.DPOCZ <= :DATA_KONC) AND (SR.DKON IS NULL OR SR.DKON >= :DATA_POCZ)");
}

QString ZlaczenieNazwyJednostki()
{
    return QStringLiteral("LEFT JOIN QVDOP DP ON DP.ID_QV = B.ID_QV AND (DP.DPOCZ IS NULL OR DP.DPOCZ <= :DATA_KONC) "
                          "AND (DP.DKON IS NULL OR DP.DKON >= :DATA_POCZ) AND (DP.ID_VEK IS NULL OR DP.ID_VEK = :ID_VEK)");
}

void UstawZapytanieParagrafow(db::SqlQuery& q, const QString& tabela, const FiltryZestawieniaParagrafow& filtry,
                              const QString& rok, const QString& okres, const QVariantMap& inne)
{
    q.Close();
    // Macros go in before parameters, because names such as F_PAR_1 occur only in the %filtry
    // text.
    q.MacroByName(QStringLiteral("tabela")).SetValue(tabela);
    q.MacroByName(QStringLiteral("filtry")).SetValue(filtry.Filtry);
    q.MacroByName(QStringLiteral("joiny")).SetValue(filtry.Joiny);
    q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    q.ParamByName(QStringLiteral("KWARTAL")).SetAsString(okres);
    for (auto it = filtry.Parametry.begin(); it != filtry.Parametry.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    for (auto it = inne.begin(); it != inne.end(); ++it)
        if (db::Param* p = q.FindParam(it.key()))
            p->SetValue(it.value());
}

QString KluczParagrafow(const QStringList& czesci)
{
    // Nothing is trimmed here, while KluczWierszaParagrafow trims each field, so the caller passes
    // texts already trimmed.
    return text::compositeKey(czesci);
}

QString KluczWierszaParagrafow(const db::DataSet& ds, int wiersz, const QList<int>& pola)
{
    QString k;
    for (int pole : pola)
        text::appendKeyPart(k, ds.valueAt(wiersz, pole).toString().trimmed());
    return k;
}

// Positions are looked up once by name and then used for each row. A key given to Znajdz must list
// its parts in the order of `pola`.
void IndeksParagrafow::Zbuduj(const db::DataSet& ds, const QStringList& pola)
{
    m_wiersze.clear();
    m_pola.clear();
    for (const QString& p : pola)
        m_pola << ds.FieldByName(p).Index();
    const int n = ds.RecordCount();
    m_wiersze.reserve(n);
    // Inserting an existing key replaces its value, so of several rows with the same key the last
    // one is found.
    for (int w = 0; w < n; ++w)
        m_wiersze.insert(KluczWierszaParagrafow(ds, w, m_pola), w);
}
