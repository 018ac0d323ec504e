/*
 * Keeps four queries in step with MemMain, the one-row table of the current period and units: the
 * register row, the unit list, the current reports and the unit's details. Cursor moves in the
 * first two can write into MemMain, while the reports and details take their parameters from it.
 * The period must therefore be in MemMain before a list is opened, and a refresh reads the
 * register before the unit list. The active tab, kept in m_zakladka, decides which reports pass
 * the filter and whether a move in the unit list changes the current unit.
 */
#include "ListyJednostek.h"

#include "MemMain.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

// Dates up to and including this day count as not set: the comparisons are strict, so 1999-01-01
// is still "no date" and 1999-01-02 is a real one.
const QDate kDataGraniczna(1999, 1, 1);

QString Tekst(const db::DataSet& ds, const char* pole) { return ds.FieldByName(QString::fromLatin1(pole)).AsString(); }

void Ustaw(db::DataSet& ds, const char* pole, const QVariant& wartosc)
{
    ds.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
}

// A column missing from the result is skipped, so an AfterOpen handler can label columns without
// requiring each of them.
void Etykieta(db::DataSet& ds, const char* pole, const QString& etykieta)
{
    if (db::Field* f = ds.FindField(QString::fromLatin1(pole)))
        f->SetDisplayLabel(etykieta);
}

} // namespace

// The sending texts are settled first and do not depend on the version, so a report with status
// "Brak" can still show "Wysłane" and its date. Example: version 2, no approval date, sent on
// 2005-04-10, przekaz "1" gives "Korekta 2", "Otwarte" and "Wysłane".
TekstyStanu StanSprawozdania(int wersja, const QDate& dataZak, const QDate& dataWyslania, const QString& przekaz)
{
    TekstyStanu t;
    t.Wysylka = przekaz == QLatin1String("1") ? QStringLiteral("Nie wysłane") : QStringLiteral("Nie dotyczy");
    // A real sending date outranks przekaz and replaces either text set above. Without one
    // DataWysl stays null, which the caller tests before filling its column.
    if (dataWyslania.isValid() && dataWyslania > kDataGraniczna) {
        t.DataWysl = QDateTime(dataWyslania, QTime(0, 0));
        t.Wysylka = QStringLiteral("Wysłane");
    }
    // A negative version ends here, so the approval date plays no part in the status.
    if (wersja < 0) {
        t.StatusSpraw = t.WersjaSl = QStringLiteral("Brak");
        return t;
    }
    t.WersjaSl = wersja == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta ") + QString::number(wersja);
    t.StatusSpraw = dataZak.isValid() && dataZak > kDataGraniczna ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
    return t;
}

// With a plan row the first matching kind decides and nazwaCzesci is ignored. Example: a type
// accepted by CzyRB30do33 with nazwaTypu "Rb-30", Val1 "1", Dzial "750", Rozdzial "75011" and Val2
// "2010" gives "Rb-30 S-1 D-750 R-75011 2010".
QString PelnaNazwaSprawozdania(const QString& typ, const QString& nazwaTypu, const WierszPlanu* plan,
                               const QString& nazwaCzesci)
{
    if (plan) {
        if (CzyRB30do33(typ))
            return nazwaTypu + QStringLiteral(" S-") + plan->Val1 + QStringLiteral(" D-") + plan->Dzial + QStringLiteral(" R-") +
                   plan->Rozdzial + u' ' + plan->Val2;
        if (CzyRB34(typ))
            return nazwaTypu + QStringLiteral(" D-") + plan->Dzial + QStringLiteral(" R-") + plan->Rozdzial;
        if (typ.contains(QLatin1String("PRB")))
            return nazwaTypu + QStringLiteral(" Grupa: ") + plan->Val1;
        return nazwaTypu + QStringLiteral(" Część: ") + plan->Val1;
    }
    return nazwaCzesci.isEmpty() ? nazwaTypu : nazwaTypu + u' ' + nazwaCzesci;
}

// Captions and type codes are compared with case. A caption not listed here, including the empty
// one before the first UstawZakladke, shows every report.
bool CzyPokazacSprawozdanie(const QString& zakladka, const QString& typ, const QString& typQV)
{
    const bool zsFj = typ == QLatin1String("ZS") || typ == QLatin1String("FJ");
    // The search covers the whole code, not just its start, so "PRB" types are kept off this tab
    // too: they contain "RB".
    if (zakladka == QLatin1String("Sprawozdania"))
        return !typ.contains(QLatin1String("RB")) && !typ.contains(QLatin1String("BIL")) && !typ.contains(QLatin1String("ZN")) &&
               !zsFj;
    // Only the start of the code counts here, which leaves the "PRB" types to their own tab.
    if (zakladka == QLatin1String("Rb-3x, 50, 27ZZ,ZN"))
        return typ.startsWith(QLatin1String("RB")) || typ.startsWith(QLatin1String("ZN"));
    if (zakladka == QStringLiteral("Dług publiczny"))
        return typ.startsWith(QLatin1String("PRB"));
    if (zakladka == QStringLiteral("Wysyłka/Import"))
        return !typ.contains(QLatin1String("BIL")) || typ.startsWith(QLatin1String("BILJ"));
    // Any TYP_QV other than "G", also the empty one passed when the unit list is closed or empty,
    // selects the BILJ types. ZS and FJ appear in both cases.
    if (zakladka == QLatin1String("Bilans"))
        return typ.startsWith(typQV == QLatin1String("G") ? QLatin1String("BILL") : QLatin1String("BILJ")) || zsFj;
    return true;
}

// The queries are children of this object and are deleted with it; baza and memMain are only
// borrowed and must stay valid while the lists are in use. Nothing is opened here, only SQL,
// handlers and calculated columns are set up.
TListyJednostek::TListyJednostek(db::Connection* baza, db::MemTable* memMain, QObject* parent)
    : QObject(parent), m_baza(baza), m_memMain(memMain), m_vekObs(new db::SqlQuery(baza, this)),
      m_qvObs(new db::SqlQuery(baza, this)), m_sprawAkt(new db::SqlQuery(baza, this)), m_dopAkt(new db::SqlQuery(baza, this))
{
    m_vekObs->SetName(QStringLiteral("rxqrVekObs"));
    m_vekObs->SetSQL(QStringLiteral(
        "SELECT V.ROK, V.OKRES, V.OKRES2, V.ID_VEK, V.NAZWA, V.REGON, V.WK, V.PK, V.GK, V.GT, V.PT, V.ZWK, V.TYPVEK, "
        "V.GMINAG, V.GMINA, V.POWIAT, V.WOJEWODZTWO, T.SKROT AS TblTypNgmL "
        "FROM VEKOBS V LEFT JOIN S_TYPGM T ON T.GT = V.GT WHERE V.ROK = :ROK AND V.OKRES = :OKRES "
        "ORDER BY V.WK, V.PK, V.GK, V.GT"));
    connect(m_vekObs, &db::DataSet::recordMoved, this, &TListyJednostek::srcVekObsDataChange);

    // No SQL is set yet, because its text depends on the filters and the user's right;
    // OdswiezListyJednostek builds it before each opening.
    m_qvObs->SetName(QStringLiteral("rxqrQVObs"));
    m_qvObs->AddCalculatedField(QStringLiteral("REGONPelny"), db::FieldType::String, 15);
    // MemMain holds the two parts in 9 and 5 characters, so a joined number of 14 fits the 15
    // declared above.
    m_qvObs->OnCalcFields = [](db::DataSet& ds) { Ustaw(ds, "REGONPelny", Tekst(ds, "REGON") + Tekst(ds, "REGON_2")); };
    m_qvObs->AfterOpen = [](db::DataSet& ds) { Etykieta(ds, "NAZWA_S", QStringLiteral("Nazwa skrócona")); };
    connect(m_qvObs, &db::DataSet::recordMoved, this, &TListyJednostek::srcQVObsDataChange);

    m_sprawAkt->SetName(QStringLiteral("tblQVSprawAkt"));
    m_sprawAkt->SetSQL(QStringLiteral(
        "SELECT ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, OBOW, PRZEKPUSTE, CZAST "
        "FROM QVSPRAWAKT WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2"));
    m_sprawAkt->SetRequestLive(true);
    using db::FieldType;
    // The calculated columns are filled by tblQVSprawAktCalcFields under these same names, so a
    // rename has to be made in both places.
    for (const char* pole : {"LTypSpraw", "StatusSpraw", "WersjaSl", "bUwaga", "bDoPopr", "Wysylka"})
        m_sprawAkt->AddCalculatedField(QString::fromLatin1(pole), FieldType::String, 40);
    m_sprawAkt->AddCalculatedField(QStringLiteral("PelnaNazwa"), FieldType::String, 60);
    m_sprawAkt->AddCalculatedField(QStringLiteral("DataWysl"), FieldType::Date);
    for (const char* pole : {"CountB", "CountO", "CountI"})
        m_sprawAkt->AddCalculatedField(QString::fromLatin1(pole), FieldType::Integer);
    m_sprawAkt->AddCalculatedField(QStringLiteral("Uwagi"), FieldType::String, 2048);
    m_sprawAkt->OnCalcFields = [this](db::DataSet& ds) { tblQVSprawAktCalcFields(ds); };
    m_sprawAkt->AfterOpen = [](db::DataSet& ds) {
        Etykieta(ds, "DAT_SKW", QStringLiteral("Data"));
        Etykieta(ds, "PelnaNazwa", QStringLiteral("Wykaz aktualnych sprawozdań"));
        Etykieta(ds, "StatusSpraw", QStringLiteral("Stan"));
        Etykieta(ds, "WersjaSl", QStringLiteral("Wersja"));
        Etykieta(ds, "DataWysl", QStringLiteral("Data wysł"));
        Etykieta(ds, "CountB", QStringLiteral("Błędy"));
        Etykieta(ds, "CountO", QStringLiteral("Ostrz."));
        Etykieta(ds, "CountI", QStringLiteral("Kryt."));
        Etykieta(ds, "bUwaga", QStringLiteral("U."));
        Etykieta(ds, "bDoPopr", QStringLiteral("Do popr."));
        Etykieta(ds, "Wysylka", QStringLiteral("Wysyłka"));
    };
    // The answer depends on the tab and on the unit list's current row as well as on the report,
    // so it can change while the report row stays the same. TYP_QV is read only from an open list
    // with rows.
    m_sprawAkt->SetOnFilterRecord([this](db::DataSet& ds) {
        const QString typQV = m_qvObs->Active() && !m_qvObs->IsEmpty() ? Tekst(*m_qvObs, "TYP_QV") : QString();
        return CzyPokazacSprawozdanie(m_zakladka, Tekst(ds, "TYPSPR"), typQV);
    });
    m_sprawAkt->SetFiltered(true);

    m_dopAkt->SetName(QStringLiteral("rxqrQVDopAkt"));
    m_dopAkt->SetSQL(QStringLiteral(
        "SELECT D.UWAGI AS AdresatQV, D.EDYCJA, D.URZAD, D.MIEJSC, D.ULICA, D.KODPOCZ, D.POCZTA, D.TELEFON, D.FAKS, "
        "D.TELFAX, D.KONTAKT, D.EMAIL, D.REGON, D.REGON_2, D.WK, D.PK, D.GK, D.GT, D.PRZEWRADY, D.PRZEWZARZ, D.SKARNIK, "
        "D.RODZ_JEDN, R.RODZ_JEDN_OPIS FROM QVDOP D LEFT JOIN QVS_RODZJEDN R ON R.RODZ_JEDN = D.RODZ_JEDN "
        "WHERE D.ID_QV = :ID_QV AND D.ID_VEK = :ID_VEK AND D.DPOCZ <= :DATA AND D.DKON >= :DATA"));
    // DATA is set at each opening, whoever starts it, so the details follow the current period.
    // Both limits are inclusive: a row ending exactly on the period's last day still counts.
    m_dopAkt->BeforeOpen = [this](db::DataSet&) {
        m_dopAkt->ParamByName(QStringLiteral("DATA")).SetAsDate(KoniecOkresu(Tekst(*m_memMain, "ROK"), Tekst(*m_memMain, "OKRES")));
    };
}

TListyJednostek::~TListyJednostek() = default;

// The open unit list is not touched; the new user and right take effect at the next
// OdswiezListyJednostek.
void TListyJednostek::UstawUzytkownika(const QString& userId, SprawdzenieUprawnienia sprawdzenie)
{
    m_userId = userId;
    m_uprawnienia = std::move(sprawdzenie);
}

void TListyJednostek::UstawZakladke(const QString& zakladka)
{
    // Stored before the filter is switched, because the filter reads it. Changing the tab does not
    // itself take the unit under the cursor; that is the work of UstawBiezacaJednostke.
    m_zakladka = zakladka;
    if (m_sprawAkt->Active()) {
        // The filter is asked again for every record.
        m_sprawAkt->SetFiltered(false);
        m_sprawAkt->SetFiltered(true);
    }
}

// The query is closed first so that opening it reads again with the new year and period. The row
// reaches MemMain through srcVekObsDataChange, not from here.
void TListyJednostek::OtworzRejestr()
{
    m_vekObs->Close();
    m_vekObs->ParamByName(QStringLiteral("ROK")).SetAsString(Tekst(*m_memMain, "ROK"));
    m_vekObs->ParamByName(QStringLiteral("OKRES")).SetAsString(Tekst(*m_memMain, "OKRES"));
    m_vekObs->Open();
}

// The parameters in the text vary with the conditions: USERID, NAZWA and NAZWA_S exist only when
// their fragment was added. A missing right check counts as no right, so the list is then limited
// to the units RIGHTQV gives the user.
QString TListyJednostek::SqlListyJednostek() const
{
    // Only program-built fragments go into the text; the user's texts are parameters.
    QString sql = QStringLiteral("SELECT * FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES");
    const bool wszystkie = m_uprawnienia && m_uprawnienia(QStringLiteral("Uprawnienia"), QStringLiteral("Wszystkie QV"));
    if (!wszystkie)
        sql += QStringLiteral(" AND ID_QV IN (SELECT ID_QV FROM RIGHTQV WHERE USERID = :USERID)");
    if (m_filtry.WNazwie)
        sql += QStringLiteral(" AND UPPER(NAZWA) LIKE :NAZWA");
    if (m_filtry.WSkroconejNazwie)
        sql += QStringLiteral(" AND UPPER(NAZWA_S) LIKE :NAZWA_S");
    switch (m_filtry.Uporzadkowanie) {
    case 1: sql += QStringLiteral(" ORDER BY TYP_QV DESC, NAZWA"); break;
    case 2: sql += QStringLiteral(" ORDER BY TYP_QV DESC, NAZWA_S"); break;
    // Takes 0 and any value outside 1 and 2, so the list has a defined order in every case.
    default: sql += QStringLiteral(" ORDER BY TYP_QV DESC, ID_QV"); break;
    }
    return sql;
}

// The SQL is rebuilt on each call, so changed filters take effect only here. The report list is
// reloaded last, once the register and the units have been read, and only if it was already open.
void TListyJednostek::OdswiezListyJednostek()
{
    OtworzRejestr();

    m_qvObs->Close();
    m_qvObs->SetSQL(SqlListyJednostek());
    m_qvObs->ParamByName(QStringLiteral("ROK")).SetAsString(Tekst(*m_memMain, "ROK"));
    m_qvObs->ParamByName(QStringLiteral("OKRES")).SetAsString(Tekst(*m_memMain, "OKRES"));
    // FindParam gives null when the fragment is not in the SQL, and the value is then skipped.
    if (db::Param* p = m_qvObs->FindParam(QStringLiteral("USERID")))
        p->SetAsString(m_userId);
    // Both sides are in upper case, so case does not matter: "szkoła" becomes "%SZKOŁA%". An empty
    // text with the filter on gives "%%", which matches any name that is not null.
    if (db::Param* p = m_qvObs->FindParam(QStringLiteral("NAZWA")))
        p->SetAsString(u'%' + m_filtry.Nazwa.toUpper() + u'%');
    if (db::Param* p = m_qvObs->FindParam(QStringLiteral("NAZWA_S")))
        p->SetAsString(u'%' + m_filtry.SkroconaNazwa.toUpper() + u'%');
    m_qvObs->Open();

    if (m_sprawAkt->Active()) {
        m_sprawAkt->DisableControls();
        try {
            m_sprawAkt->Close();
            OtworzListeSprawozdan();
        } catch (...) {
            // The controls must be enabled again on failure too, or they would stay cut off from
            // the list after the exception has gone on to the caller.
            m_sprawAkt->EnableControls();
            throw;
        }
        m_sprawAkt->EnableControls();
        m_sprawAkt->First();
    }
}

void TListyJednostek::OtworzListeSprawozdan()
{
    // The link to the current state fills the parameters and re-opens the list when it changes.
    if (m_sprawAkt->MasterSource() != m_memMain)
        m_sprawAkt->SetMasterSource(m_memMain, QStringLiteral("ID_QV;ID_VEK;ROK;OKRES;Okres2"),
                                    QStringLiteral("ID_QV;ID_VEK;ROK;OKRES;OKRES2"));
    // Set on each call from MemMain's row as it is now, before the opening. Callers with an open
    // list close it first, as both callers in this class do.
    for (const char* pole : {"ID_QV", "ID_VEK", "ROK", "OKRES"})
        m_sprawAkt->ParamByName(QString::fromLatin1(pole)).SetValue(m_memMain->FieldByName(QString::fromLatin1(pole)).Value());
    m_sprawAkt->ParamByName(QStringLiteral("OKRES2")).SetValue(m_memMain->FieldByName(QStringLiteral("Okres2")).Value());
    m_sprawAkt->Open();
}

// Only the unit is set here; the DATA parameter comes from the BeforeOpen handler.
void TListyJednostek::OtworzDaneJednostki()
{
    m_dopAkt->Close();
    for (const char* pole : {"ID_QV", "ID_VEK"})
        m_dopAkt->ParamByName(QString::fromLatin1(pole)).SetValue(m_memMain->FieldByName(QString::fromLatin1(pole)).Value());
    m_dopAkt->Open();
}

// MemMain is written first, since the callback and both reloads work from the new unit. Only lists
// that are already open are reloaded, and the callback runs even when the unit list is closed.
void TListyJednostek::UstawBiezacaJednostke()
{
    if (m_qvObs->Active())
        UstawJednostkeZListy(*m_memMain, *m_qvObs);
    if (PoZmianieJednostki)
        PoZmianieJednostki();
    if (m_sprawAkt->Active()) {
        m_sprawAkt->Close();
        OtworzListeSprawozdan();
    }
    if (m_dopAkt->Active())
        OtworzDaneJednostki();
}

// An empty register copies nothing, so MemMain keeps the values it had.
void TListyJednostek::srcVekObsDataChange()
{
    if (m_vekObs->Active() && !m_vekObs->IsEmpty())
        KopiujWierszRejestru(*m_memMain, *m_vekObs);
}

void TListyJednostek::srcQVObsDataChange()
{
    // On the unit-list tab the cursor browses; the current unit changes when the tab is left.
    if (m_zakladka != QLatin1String("Wykaz jednostek"))
        UstawBiezacaJednostke();
}

// Runs for a single row and issues up to four small queries, so its cost grows with the length of
// the list. Without a header row the status, counter and remark columns are not filled, but the
// full name still is.
void TListyJednostek::tblQVSprawAktCalcFields(db::DataSet& ds)
{
    db::SqlQuery typ(m_baza);
    typ.SetSQL(QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = :TYPSPR"));
    typ.ParamByName(QStringLiteral("TYPSPR")).SetAsString(Tekst(ds, "TYPSPR"));
    typ.Open();
    // A type missing from S_TYPSPR gets an empty name, and the full name is then built on that.
    const QString nazwaTypu = typ.IsEmpty() ? QString() : Tekst(typ, "NAZWAS");
    Ustaw(ds, "LTypSpraw", nazwaTypu);

    // Counters, dates and remarks of the moment: the header is read for every row.
    db::SqlQuery naglowek(m_baza);
    naglowek.SetSQL(QStringLiteral("SELECT WERSJA, DATAZAK, DATAWYSLANIA, COUNTB, COUNTO, COUNTI, DOPOPR, UWAGI "
                                   "FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
    naglowek.ParamByName(QStringLiteral("IDSPRAW")).SetValue(ds.FieldByName(QStringLiteral("IDSPRAW")).Value());
    naglowek.Open();
    if (!naglowek.IsEmpty()) {
        for (const char* pole : {"CountB", "CountO", "CountI"})
            Ustaw(ds, pole, naglowek.FieldByName(QString::fromLatin1(pole)).Value());
        Ustaw(ds, "bDoPopr", Tekst(naglowek, "DOPOPR").trimmed() == QLatin1String("T") ? QStringLiteral("Tak") : QString());
        const QString uwagi = Tekst(naglowek, "UWAGI");
        Ustaw(ds, "Uwagi", uwagi);
        // The remark is stored as it is, but the mark ignores blanks: a remark of spaces only
        // gives no "U".
        Ustaw(ds, "bUwaga", uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        // Version and dates come from the header, while PRZEKAZ comes from the list row itself.
        const TekstyStanu stan = StanSprawozdania(naglowek.FieldByName(QStringLiteral("WERSJA")).AsInteger(),
                                                  naglowek.FieldByName(QStringLiteral("DATAZAK")).AsDate(),
                                                  naglowek.FieldByName(QStringLiteral("DATAWYSLANIA")).AsDate(),
                                                  Tekst(ds, "PRZEKAZ").trimmed());
        Ustaw(ds, "Wysylka", stan.Wysylka);
        if (stan.DataWysl.isValid())
            Ustaw(ds, "DataWysl", stan.DataWysl.date());
        Ustaw(ds, "StatusSpraw", stan.StatusSpraw);
        Ustaw(ds, "WersjaSl", stan.WersjaSl);
    }

    const QString typSpr = Tekst(ds, "TYPSPR");
    const db::Field& podtyp = ds.FieldByName(QStringLiteral("PODTYP"));
    // A null PODTYP or one below 1 means no plan row is looked up.
    if (!podtyp.IsNull() && podtyp.AsInteger() >= 1) {
        db::SqlQuery plan(m_baza);
        plan.SetSQL(QStringLiteral("SELECT VAL1, DZIAL, ROZDZIAL, VAL2 FROM QVSPRAWPLAN WHERE PODTYP = :PODTYP"));
        plan.ParamByName(QStringLiteral("PODTYP")).SetAsInteger(podtyp.AsInteger());
        plan.Open();
        // A subtype without a plan row falls through to the partial report's name below.
        if (!plan.IsEmpty()) {
            const WierszPlanu wiersz{Tekst(plan, "VAL1"), Tekst(plan, "DZIAL"), Tekst(plan, "ROZDZIAL"), Tekst(plan, "VAL2")};
            Ustaw(ds, "PelnaNazwa", PelnaNazwaSprawozdania(typSpr, nazwaTypu, &wiersz, {}));
            return;
        }
    }
    QString nazwaCzesci;
    const db::Field& czast = ds.FieldByName(QStringLiteral("CZAST"));
    // With a null or unknown CZAST nazwaCzesci stays empty, and the full name is the type's name
    // alone.
    if (!czast.IsNull()) {
        db::SqlQuery czesc(m_baza);
        czesc.SetSQL(QStringLiteral("SELECT NAZWA FROM S_SPRCZAST WHERE CZAST = :CZAST"));
        czesc.ParamByName(QStringLiteral("CZAST")).SetAsInteger(czast.AsInteger());
        czesc.Open();
        if (!czesc.IsEmpty())
            nazwaCzesci = Tekst(czesc, "NAZWA");
    }
    Ustaw(ds, "PelnaNazwa", PelnaNazwaSprawozdania(typSpr, nazwaTypu, nullptr, nazwaCzesci));
}
