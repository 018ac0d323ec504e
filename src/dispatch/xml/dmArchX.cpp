/*
 * Builds the XML package of accepted reports and remembers which reports it carried until they are
 * marked as sent. ZapiszPaczkeXml opens a unit list and a report list as datasets and the position
 * rows as a forward stream, all in unit order, and merges the three in one pass into the file. The
 * helpers in dm_arch_x compose the SQL from the schema catalogue, so that the column layout and
 * the sort order of the readings stay matched. Both datasets filter by the same cached unit
 * rights. After a finished package, ZapiszWysylke stores the sending date and PorzucWysylke
 * forgets the shipment.
 */
#include "dmArchX.h"

#include "PlikXml.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>

#include <tuple>

// Set by UtworzModulArchX and owned by the application object; cleared by ZwolnijModulArchX or by
// the destructor, whichever comes first.
TdtmArchX* dmArchX = nullptr;

namespace dm_arch_x {

const QString kUprawnienia = QStringLiteral("Uprawnienia");

// Throws for an unknown table instead of giving null, so callers use the result unchecked; within
// ZapiszPaczkeXml the exception ends in the general failure message.
const schema::Tabela& Tabela(const QString& nazwa)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(nazwa);
    if (!t)
        throw std::logic_error(qPrintable(QStringLiteral("no table %1").arg(nazwa)));
    return *t;
}

// The names are written upper-case, as the server names its columns, so that both storage modes
// give the same elements.
QStringList Kolumny(const schema::Tabela& t, const QString& od = QString(), const QString& doKolumny = QString())
{
    QStringList out;
    // An empty od starts at the first column. Otherwise nothing is taken until od is met, so a
    // name the table lacks gives an empty list. Both limits must be given in upper case, as they
    // are compared with the upper-cased name.
    bool w = od.isEmpty();
    for (const schema::Kolumna& k : t.kolumny) {
        const QString n = k.nazwa.toUpper();
        w = w || n == od;
        if (w)
            out << n;
        // Tested after the column is added, so doKolumny itself is included; when it is empty or
        // not met, the list runs to the end of the table.
        if (n == doKolumny)
            break;
    }
    return out;
}

// The unit columns the intake's recognition reads from the first bytes of a package come first.
QString SqlJednostek(bool jednaJednostka)
{
    QStringList kolumny{"ROK", "OKRES", "WK", "PK", "GK", "GT", "PT", "REGON", "REGON_2"};
    // The remaining catalogue columns follow in table order; the check keeps the leading ones from
    // being selected twice.
    for (const QString& k : Kolumny(Tabela(QStringLiteral("QVOBS"))))
        if (!kolumny.contains(k))
            kolumny << k;
    return QStringLiteral("SELECT %1 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES%2 ORDER BY ID_QV")
        .arg(kolumny.join(QStringLiteral(", ")), jednaJednostka ? QStringLiteral(" AND ID_QV = :ID_QV") : QString());
}

// The current versions of the type in the period. A report is accepted only while no version and no
// partial report of its unit, period and type is open.
QString WarunekPrzyjetych(bool jednaJednostka)
{
    // The text ends with a space because the callers put ORDER BY straight after it. ROK, OKRES
    // and TYPSPR must be bound by the caller, ID_QV only when jednaJednostka is true.
    return QStringLiteral("WHERE A.ROK = :ROK AND A.OKRES = :OKRES AND A.TYPSPR = :TYPSPR%1 "
                          "AND NOT EXISTS (SELECT 1 FROM QVSPRAWOZD O WHERE O.ID_QV = A.ID_QV AND O.ROK = A.ROK "
                          "AND O.OKRES = A.OKRES AND O.TYPSPR = A.TYPSPR AND O.DATAZAK IS NULL) ")
        .arg(jednaJednostka ? QStringLiteral(" AND A.ID_QV = :ID_QV") : QString());
}

// The current-version row carries the unit, partial report and subtype of its version.
const QString kPorzadekPrzyjetych = QStringLiteral("A.ID_QV, A.CZAST, A.PODTYP, A.IDSPRAW");

QString SqlSprawozdan(bool jednaJednostka)
{
    // The field order here is the element order of the report's header, since WypiszNaglowek walks
    // the fields by position. Adding or moving a column changes the document.
    QStringList kolumny{"S.IDSPRAW", "S.ID_VEK", "S.ID_QV"};
    for (const QString& k : Kolumny(Tabela(QStringLiteral("QVSPRAWOZD")), QStringLiteral("ROK"), QStringLiteral("WERPROG")))
        kolumny << QStringLiteral("S.") + k;
    // Kept at the end, apart from the header columns; ZapiszPaczkeXml reads it by name for the
    // merge key.
    kolumny << QStringLiteral("S.CZAST");
    return QStringLiteral("SELECT %1 FROM QVSPRAWAKT A JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW %2ORDER BY %3")
        .arg(kolumny.join(QStringLiteral(", ")), WarunekPrzyjetych(jednaJednostka), kPorzadekPrzyjetych);
}

// The report element and the position table of a package type.
bool TypPaczki(const QString& typ, QString* element, QString* tabela)
{
    // The outputs are set only for a known type; on false they stay as the caller left them.
    if (typ == QLatin1String("D")) {
        *element = QStringLiteral("Rb-27s");
        *tabela = QStringLiteral("QVD2");
        return true;
    }
    if (typ == QLatin1String("W")) {
        *element = QStringLiteral("Rb-28s");
        *tabela = QStringLiteral("QVW2");
        return true;
    }
    return false;
}

QString KatalogTymczasowy()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // A missing configuration and an empty PathTemp both fall back to the system's temporary
    // folder.
    return QDir::cleanPath(k && !k->PathTemp.isEmpty() ? QDir::fromNativeSeparators(k->PathTemp) : QDir::tempPath());
}

// The position columns of a table with their types, and the statement reading the rows of every
// accepted report of the package in the order of the report lists, with the report's key (unit,
// partial report, subtype) after the columns.
struct UkladPozycji {
    QStringList nazwy;
    QList<schema::Typ> typy;
    int idSpraw = 0;  // the column of IDSPRAW
};

// Builds the layout of a table at its first use and keeps it for the life of the process. The
// reference points into the hash, and adding another table may move the entries, so it should not
// be held across a call for a table not yet cached.
const UkladPozycji& Uklad(const QString& tabela)
{
    static QHash<QString, UkladPozycji> uklady;
    auto it = uklady.find(tabela);
    if (it == uklady.end()) {
        UkladPozycji u;
        for (const schema::Kolumna& k : Tabela(tabela).kolumny) {
            u.nazwy << k.nazwa.toUpper();
            u.typy << k.typ;
        }
        u.idSpraw = int(u.nazwy.indexOf(QStringLiteral("IDSPRAW")));
        it = uklady.insert(tabela, u);
    }
    return *it;
}

// The columns come from Uklad in the same order, so a value's index in the stream equals its index
// in nazwy and typy. IDD orders the rows inside one report.
QString SqlPozycji(const QString& tabela, bool jednaJednostka)
{
    QStringList kolumny;
    for (const QString& k : Uklad(tabela).nazwy)
        kolumny << QStringLiteral("P.") + k;
    return QStringLiteral("SELECT %1, A.ID_QV, A.CZAST, A.PODTYP FROM QVSPRAWAKT A JOIN %2 P ON P.IDSPRAW = A.IDSPRAW %3ORDER BY %4, P.IDD")
        .arg(kolumny.join(QStringLiteral(", ")), tabela, WarunekPrzyjetych(jednaJednostka), kPorzadekPrzyjetych);
}

// The order of the report lists: unit, partial report, subtype, IDSPRAW.
using KluczRaportu = std::tuple<int, int, int, int>;

// zaKolumnami is the count of position columns, which is also the index of the first key field.
// With 12 columns, ID_QV is at 12, CZAST at 13 and PODTYP at 14. The tuple compares field by field
// in the order of kPorzadekPrzyjetych; changing one without the other breaks the merge.
KluczRaportu KluczWiersza(const db::RowStream& w, int zaKolumnami, int kolumnaIdSpraw)
{
    return {w.value(zaKolumnami).toInt(), w.value(zaKolumnami + 1).toInt(), w.value(zaKolumnami + 2).toInt(),
            w.value(kolumnaIdSpraw).toInt()};
}

} // namespace dm_arch_x

TdtmArchX::TdtmArchX(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmArchX"));
    // Throws without a program database, before any dataset is made; UtworzModulArchX catches it
    // and dmArchX stays null.
    db::Connection* baza = Baza();
    rxqrVekObsEksp = new db::SqlQuery(baza, this);
    rxqrVekObsEksp->SetName(QStringLiteral("rxqrVekObsEksp"));
    SrcVekObsEksp = new db::DataSource(rxqrVekObsEksp, this);
    rxqrSprawozdEksp = new db::SqlQuery(baza, this);
    rxqrSprawozdEksp->SetName(QStringLiteral("rxqrSprawozdEksp"));
    // The length matches the cut to 230 characters in CalcSprawozdania.
    rxqrSprawozdEksp->AddCalculatedField(QStringLiteral("Typ1"), db::FieldType::String, 230);
    rxqrSprawozdEksp->AddCalculatedField(QStringLiteral("Nazwa_QV"), db::FieldType::String, 252);
    rxqrSprawozdEksp->OnCalcFields = [this](db::DataSet&) { CalcSprawozdania(); };
    SrcSprawozdEksp = new db::DataSource(rxqrSprawozdEksp, this);
    tblS_SprCzast = new db::SqlQuery(baza, this);
    tblS_SprCzast->SetName(QStringLiteral("tblS_SprCzast"));
    tblS_SprCzast->SetSQL(QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"));
    rxqrQVObs = new db::SqlQuery(baza, this);
    rxqrQVObs->SetName(QStringLiteral("rxqrQVObs"));
    rxqrQVObs->SetSQL(QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES"));

    // One filter serves both lists, since both select ID_QV; it takes effect only where
    // SetFiltered turns it on.
    const auto prawa = [this](db::DataSet& d) { return JednostkaUzytkownika(d.FieldByName(QStringLiteral("ID_QV")).AsInteger()); };
    rxqrVekObsEksp->SetOnFilterRecord(prawa);
    rxqrSprawozdEksp->SetOnFilterRecord(prawa);
}

TdtmArchX::~TdtmArchX()
{
    // The application object may delete the module as its child, so the global is cleared here
    // too. A pointer to some other instance is left alone.
    if (dmArchX == this)
        dmArchX = nullptr;
}

db::Connection* TdtmArchX::Baza() const
{
    if (!dtmMainQV || !dtmMainQV->DB_QV())
        throw std::runtime_error("no program database");
    return dtmMainQV->DB_QV();
}

// Asks HasUnitRight once per unit and keeps the answer, as the filter runs for many rows of the
// same unit. The answers last until the next opening clears them.
bool TdtmArchX::JednostkaUzytkownika(int idQv)
{
    if (m_wszystkieJednostki)
        return true;
    auto it = m_prawaJednostek.find(idQv);
    if (it == m_prawaJednostek.end())
        it = m_prawaJednostek.insert(idQv, HasUnitRight(idQv));
    return *it;
}

void TdtmArchX::OtworzJednostki(const QString& rok, const QString& okres, int idQv)
{
    // The rights are read anew before the query opens, because the filter depends on them while
    // rows are fetched.
    m_wszystkieJednostki = HasRight(dm_arch_x::kUprawnienia, QStringLiteral("Wszystkie QV"));
    m_prawaJednostek.clear();
    db::SqlQuery& q = *rxqrVekObsEksp;
    q.Close();
    q.SetSQL(dm_arch_x::SqlJednostek(idQv > 0));
    q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    // Must use the same condition as SqlJednostek above, as the parameter exists in the statement
    // only then.
    if (idQv > 0)
        q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    q.SetFiltered(!m_wszystkieJednostki);
    q.Open();
}

void TdtmArchX::WybierzJednostki(const QString& typ, const QString& rok, const QString& okres)
{
    Q_UNUSED(typ);
    // The type does not narrow the unit list: a unit without a report of that type is listed too.
    OtworzJednostki(rok, okres, 0);
}

bool TdtmArchX::WybierzSprawozdania(const QString& typ, const QString& rok, int idQv, const QString& okres)
{
    db::SqlQuery& q = *rxqrSprawozdEksp;
    q.Close();
    // The link left by an earlier detail opening is removed first, so that moving in the unit list
    // cannot affect the new statement.
    q.SetMasterSource(nullptr, QString(), QString());
    // With the unit list open, its rights are reused and both lists show the same units; only a
    // report list opened alone reads them itself.
    if (!rxqrVekObsEksp->Active()) {
        m_wszystkieJednostki = HasRight(dm_arch_x::kUprawnienia, QStringLiteral("Wszystkie QV"));
        m_prawaJednostek.clear();
    }
    // The names are loaded before the list opens, for CalcSprawozdania to look up. They are loaded
    // only here, so Wyswietlanie has to be switched on before this call, not after it.
    if (Wyswietlanie) {
        m_nazwyTypow.clear();
        m_nazwyCzastek.clear();
        m_nazwyJednostek.clear();
        QSqlQuery t = Baza()->exec(QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR"));
        while (t.next())
            m_nazwyTypow.insert(t.value(0).toString().trimmed(), t.value(1).toString().trimmed());
        tblS_SprCzast->Close();
        tblS_SprCzast->Open();
        for (tblS_SprCzast->First(); !tblS_SprCzast->Eof(); tblS_SprCzast->Next())
            m_nazwyCzastek.insert(tblS_SprCzast->FieldByName(QStringLiteral("CZAST")).AsInteger(),
                                  tblS_SprCzast->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed());
        tblS_SprCzast->Close();
        rxqrQVObs->Close();
        rxqrQVObs->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        rxqrQVObs->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
        rxqrQVObs->Open();
        for (rxqrQVObs->First(); !rxqrQVObs->Eof(); rxqrQVObs->Next())
            m_nazwyJednostek.insert(rxqrQVObs->FieldByName(QStringLiteral("ID_QV")).AsInteger(),
                                    rxqrQVObs->FieldByName(QStringLiteral("NAZWA")).AsString());
        rxqrQVObs->Close();
    }
    // A negative idQv also needs the unit condition, as the detail list shows one unit at a time.
    q.SetSQL(dm_arch_x::SqlSprawozdan(idQv != 0));
    q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    if (idQv > 0) {
        q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    } else if (idQv < 0) {
        // The detail list starts with the unit the unit list stands on; with that list closed or
        // empty, -1 is bound so that the parameter still has a value.
        const bool jest = rxqrVekObsEksp->Active() && !rxqrVekObsEksp->IsEmpty();
        q.ParamByName(QStringLiteral("ID_QV"))
            .SetValue(jest ? rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant(-1));
    }
    q.SetFiltered(!m_wszystkieJednostki);
    q.Open();
    // Linked only after the list is open with its first unit already bound.
    if (idQv < 0)
        q.SetMasterSource(rxqrVekObsEksp, QStringLiteral("ID_QV"), QStringLiteral("ID_QV"));
    return !q.IsEmpty();
}

void TdtmArchX::CalcSprawozdania()
{
    if (!Wyswietlanie)
        return;
    db::SqlQuery& q = *rxqrSprawozdEksp;
    QString typ1 = m_nazwyTypow.value(q.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed());
    const int czast = q.FieldByName(QStringLiteral("CZAST")).AsInteger();
    // The partial report's name is added after a space only when known, so an unknown CZAST leaves
    // just the type's name.
    if (const auto it = m_nazwyCzastek.constFind(czast); it != m_nazwyCzastek.cend())
        typ1 += QLatin1Char(' ') + *it;
    q.FieldByName(QStringLiteral("Typ1")).SetAsString(typ1.left(230));
    q.FieldByName(QStringLiteral("Nazwa_QV")).SetAsString(m_nazwyJednostek.value(q.FieldByName(QStringLiteral("ID_QV")).AsInteger()));
}

// For year 2024, period 03, type D and idQv 0 the name is sprawoQV202403D.xml. A unit with no row
// in the period adds no REGON, which gives that same name. The name holds no time, so repeated
// calls with the same arguments give the same path.
QString TdtmArchX::NazwaPlikuXml(const QString& typ, const QString& rok, const QString& okres, int idQv)
{
    QString regon;
    if (idQv != 0) {
        QSqlQuery q = Baza()->exec(QStringLiteral("SELECT REGON, REGON_2 FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV = ?"),
                                   {rok, okres, idQv});
        if (q.next())
            regon = q.value(0).toString().trimmed() + q.value(1).toString().trimmed();
    }
    return QDir(dm_arch_x::KatalogTymczasowy()).filePath(QStringLiteral("sprawoQV") + rok + okres + typ + regon + QStringLiteral(".xml"));
}

// pominiete counts fields left out from the end of the list. The text goes through Sprawdz before
// it is written, with zrodlo naming the unit and report it came from.
void TdtmArchX::WypiszNaglowek(TPlikXml& plik, db::SqlQuery& zbior, int pominiete, const TZrodloTekstuXml& zrodlo)
{
    // Upper-case, as the server names its columns (SQLite gives the declared names).
    for (int i = 0; i < zbior.FieldCount() - pominiete; ++i) {
        const db::Field& f = zbior.Fields(i);
        const QString nazwa = f.FieldName().toUpper();
        const QString tekst = TekstNaglowkaXml(f);
        zrodlo.Sprawdz(nazwa, tekst);
        plik.Element(nazwa, tekst);
    }
}

// Expects wiersze to stand on the report's first row, or on a later report's when it has none;
// then an empty Pozycje element is written. jest tells whether the stream still has a row. On
// return the stream stands on the first row of the next report, which is why jest is passed by
// reference.
void TdtmArchX::WypiszPozycje(TPlikXml& plik, const QString& tabela, int idSpraw, db::RowStream& wiersze, bool& jest,
                              const TZrodloTekstuXml& zrodlo)
{
    const dm_arch_x::UkladPozycji& u = dm_arch_x::Uklad(tabela);
    QXmlStreamWriter& x = plik.Pisz();
    x.writeStartElement(QStringLiteral("Pozycje"));
    x.writeAttribute(QStringLiteral("tabela"), tabela);
    const qsizetype n = u.nazwy.size();
    const QString pozycja = QStringLiteral("Pozycja");
    for (; jest && wiersze.value(u.idSpraw).toInt() == idSpraw; jest = wiersze.next()) {
        x.writeStartElement(pozycja);
        for (qsizetype i = 0; i < n; ++i) {
            const QString tekst = TekstPozycjiXml(wiersze.value(int(i)), u.typy[i]);
            zrodlo.Sprawdz(tabela, u.nazwy[i], tekst);
            plik.Element(u.nazwy[i], tekst);
        }
        x.writeEndElement();
    }
    x.writeEndElement();
}

bool TdtmArchX::ZapiszPaczkeXml(const QString& nazwaPliku, const QString& typ, const QString& rok, const QString& okres,
                                int idQv)
{
    TZapiszKursor kursor;
    // Without a GUI application there is no cursor to change, so the wait cursor is skipped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        kursor.UstawKlepsydre();
    // The earlier shipment is dropped first, so that a failure further on leaves nothing pending.
    PorzucWysylke();
    const bool wyswietlanie = Wyswietlanie;
    // Switched off for the writing, so that WybierzSprawozdania loads no names and
    // CalcSprawozdania returns at once. Every way out of the function puts the caller's value
    // back.
    Wyswietlanie = false;
    try {
        QString element, tabela;
        // Checked before the file is opened, so an unsupported type touches nothing on disk.
        if (!dm_arch_x::TypPaczki(typ, &element, &tabela))
            throw BladPlikuXml(QStringLiteral("Pakiet XML nie obejmuje sprawozdań typu %1.").arg(typ));
        db::Connection* baza = Baza();
        const QDateTime czas = QDateTime::currentDateTime();
        // Collected locally and handed to m_wysylka only once the file is complete.
        QList<int> wysylka;

        // Declared inside the try, so that an exception destroys the writer before the handler
        // shows its message.
        TPlikXml plik(nazwaPliku);
        QXmlStreamWriter& x = plik.Pisz();
        x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
        x.writeStartElement(QStringLiteral("Okres"));
        plik.Element(QStringLiteral("Rok"), rok);
        plik.Element(QStringLiteral("Okres"), okres);
        x.writeEndElement();

        // One read transaction: the report lists and their rows see the same reports.
        db::Transaction odczyt(baza, db::Transaction::JoinRunning);
        // Opened before WybierzSprawozdania, which then finds the unit list active and keeps its
        // rights.
        OtworzJednostki(rok, okres, idQv);
        // The rows of every accepted report in one read, in the order of the reports written; rows
        // of a report not written (its unit is not the user's) are passed over.
        QVariantMap parametry{{QStringLiteral("ROK"), rok}, {QStringLiteral("OKRES"), okres}, {QStringLiteral("TYPSPR"), typ}};
        if (idQv != 0)
            parametry.insert(QStringLiteral("ID_QV"), idQv);
        db::RowStream wiersze(baza, dm_arch_x::SqlPozycji(tabela, idQv != 0), parametry);
        const dm_arch_x::UkladPozycji& uklad = dm_arch_x::Uklad(tabela);
        const int zaKolumnami = int(uklad.nazwy.size());
        bool jest = wiersze.next();
        x.writeStartElement(QStringLiteral("Jednostki"));
        db::SqlQuery& jednostki = *rxqrVekObsEksp;
        db::SqlQuery& sprawozdania = *rxqrSprawozdEksp;
        // The report list of the package's units in one opening, walked beside the units (both in
        // ID_QV order): the same reports as one opening per unit.
        WybierzSprawozdania(typ, rok, idQv, okres);
        sprawozdania.First();
        const auto jednostkaSprawozdania = [&sprawozdania] { return sprawozdania.FieldByName(QStringLiteral("ID_QV")).AsInteger(); };
        for (jednostki.First(); !jednostki.Eof(); jednostki.Next()) {
            const int jednostka = jednostki.FieldByName(QStringLiteral("ID_QV")).AsInteger();
            TZrodloTekstuXml zrodlo;
            zrodlo.jednostka = OpisJednostkiXml(jednostki.FieldByName(QStringLiteral("NAZWA")).AsString(), jednostka);
            x.writeStartElement(QStringLiteral("Jednostka"));
            x.writeStartElement(QStringLiteral("Naglowek"));
            x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("QVOBS"));
            WypiszNaglowek(plik, jednostki, 0, zrodlo);
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("Sprawozdania"));
            // Passes over reports whose unit is not in the unit list. With units 3 and 7 and
            // reports of units 3, 5 and 7, the report of unit 5 is skipped when unit 7 is reached.
            while (!sprawozdania.Eof() && jednostkaSprawozdania() < jednostka)
                sprawozdania.Next();
            for (; !sprawozdania.Eof() && jednostkaSprawozdania() == jednostka; sprawozdania.Next()) {
                const int idSpraw = sprawozdania.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
                wysylka << idSpraw;
                const dm_arch_x::KluczRaportu klucz{jednostka, sprawozdania.FieldByName(QStringLiteral("CZAST")).AsInteger(),
                                                    sprawozdania.FieldByName(QStringLiteral("PODTYP")).AsInteger(), idSpraw};
                // Moves the stream up to this report's key. With the stream at (3, 0, 1, 40) and
                // the report at (5, 0, 1, 52), the rows of unit 3 are skipped. If the stream
                // already stands at (5, 0, 1, 60), nothing moves: report 52 has no rows, and the
                // row waits for report 60.
                while (jest && dm_arch_x::KluczWiersza(wiersze, zaKolumnami, uklad.idSpraw) < klucz)
                    jest = wiersze.next();
                x.writeStartElement(element);
                x.writeStartElement(QStringLiteral("Naglowek"));
                x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("SPRAWOZD"));
                zrodlo.sprawozdanie = OpisSprawozdaniaXml(typ, idSpraw);
                WypiszNaglowek(plik, sprawozdania, 1, zrodlo);
                x.writeEndElement();
                WypiszPozycje(plik, tabela, idSpraw, wiersze, jest, zrodlo);
                x.writeEndElement();
            }
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        sprawozdania.Close();
        odczyt.commit();
        // Finishing the file can still fail, so the shipment is recorded only after it.
        plik.Zakoncz();
        m_wysylka = wysylka;
        // The time is the one taken before the reading began, cut to whole seconds: 10:15:30.742
        // becomes 10:15:30.000. A valid time is what JestWysylka tests, so a package without
        // reports is pending too.
        m_czasWysylki = czas.addMSecs(-czas.time().msec());
        Wyswietlanie = wyswietlanie;
        return true;
    } catch (const BladPlikuXml& e) {
        Wyswietlanie = wyswietlanie;
        ZglosBlad(QStringLiteral("TdtmArchX.ZapiszPaczkeXml"), e.Tekst(), false, QString(), true);
    } catch (...) {
        Wyswietlanie = wyswietlanie;
        ZglosBlad(QStringLiteral("TdtmArchX.ZapiszPaczkeXml"),
                  QStringLiteral("Nie udało się zapisać pliku %1.").arg(QDir::toNativeSeparators(nazwaPliku)), true, QString(), true);
    }
    return false;
}

bool TdtmArchX::ZapiszWysylke()
{
    // Nothing pending counts as success, so a repeated call after a stored shipment does no harm.
    if (!JestWysylka())
        return true;
    try {
        db::Connection* baza = Baza();
        db::Transaction t(baza, db::Transaction::JoinRunning);
        // DATAWYSLANIA is a date column: both storage modes keep the day.
        const QDate dzien = m_czasWysylki.date();
        for (int id : std::as_const(m_wysylka))
            baza->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ? WHERE IDSPRAW = ? AND DATAWYSLANIA IS NULL"), {dzien, id});
        t.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmArchX.ZapiszWysylke"), QStringLiteral("Nie udało się zapisać daty wysłania sprawozdań."), true,
                  QString(), true);
        return false;
    }
    // Reached only after the commit; on failure the shipment stays pending and the call can be
    // repeated.
    PorzucWysylke();
    return true;
}

void TdtmArchX::PorzucWysylke()
{
    m_wysylka.clear();
    m_czasWysylki = QDateTime();
}

bool UtworzModulArchX()
{
    try {
        // An existing module is kept and reported as success. If the constructor throws, the
        // assignment does not happen.
        if (!dmArchX)
            dmArchX = new TdtmArchX(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulArchX"), QStringLiteral("Niepowodzenie przy dostępie do modułu archiwizacji!"), true,
                  QString(), true);
        return false;
    }
}

bool ZwolnijModulArchX()
{
    try {
        TdtmArchX* m = dmArchX;
        // Cleared before the delete, so that code running during the destruction finds no module.
        // Without a module, deleting null does nothing and the result is true.
        dmArchX = nullptr;
        delete m;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("ZwolnijModulArchX"), QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu archiwizacji"), true,
                  QString(), true);
        return false;
    }
}
