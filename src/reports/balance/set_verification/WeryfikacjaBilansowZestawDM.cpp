/*
 * Runs the stored statements of the current period through verification again, then lists those
 * that are missing or carry errors. OtworzWeryfikacjaBilansowZestaw drives the run: it creates the
 * modules, calls ProcesWeryfikacji and, only if that returns true, Zestawienie, which keeps the
 * summary query open while the modal window lasts. Until the modules are released, the free
 * functions at the end reach the same data module through its global pointer to change the filter
 * type or preview the listing. Both result queries share m_typFiltru through their record filter,
 * and UstawParametry must bind the period before a query of statements is opened.
 */
#include "WeryfikacjaBilansowZestawDM.h"

#include "WeryfikacjaBilansowZestaw.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "core/services/WersjaObiektu.h"
#include "core/ui/PleaseWait2.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/InicjujRaport.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>

#include <algorithm>

// Null outside a run. UtworzDmWeryfikacji sets it and ZwolnijDmWeryfikacji sets it back to null,
// so the preview and filter functions test it before use.
TdmWeryfikacjaBilansowZestaw* dmWeryfikacjaBilansowZestaw = nullptr;

namespace {

// The columns and joins the three lists share: the current version of each statement, the unit's
// register row of the period, the type's name.
const char* const kKolumny =
    "SELECT O.NAZWA, O.REGON, O.REGON_2, S.ID_QV, S.ID_VEK, O.TYP_QV, T.NAZWAS, S.COUNTB, S.COUNTI, S.COUNTO, S.IDSPRAW, "
    "S.TYPSPR, S.WERSJA, S.DATAZAK%1 "
    "FROM QVSPRAWOZD S "
    "INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = S.IDSPRAW "
    "LEFT JOIN QVOBS O ON O.ID_QV = S.ID_QV AND O.ID_VEK = S.ID_VEK AND O.ROK = S.ROK AND O.OKRES = S.OKRES AND O.OKRES2 = S.OKRES2 "
    "LEFT JOIN S_TYPSPR T ON T.TYPSPR = S.TYPSPR ";

// The supervising unit's kind valid on the period's last day, read once for the run: every
// statement of the set is the same unit's, so a join would only look it up again for each (and
// list a statement twice where two rows of the register are valid on the day).
const char* const kRodzajVek =
    "SELECT TYPVEK FROM S_VEKWYK WHERE ID_VEK = :ID_VEK AND DATA_ROZ <= :DATAKON AND (DATA_ZAK IS NULL OR DATA_ZAK >= :DATAKON) "
    "ORDER BY DATA_ROZ DESC";

// The supervising unit's statements of the set in the period; the combined sheets of groups never.
const char* const kWarunek =
    "WHERE S.ID_VEK = :ID_VEK AND S.ROK = :ROK AND S.OKRES = :OKRES AND S.OKRES2 = :OKRES2 "
    "AND S.TYPSPR IN ('BILJ', 'ZS', 'FJ') AND COALESCE(O.TYP_QV, '') <> 'G' ";

// Version -1 marks a statement that is missing. A null counter counts as zero: version 2 with
// counters null, 0 and 3 is listed, while version 2 with null, 0 and 0 is not.
const char* const kBrakujaceLubBledne =
    "AND (S.WERSJA = -1 OR COALESCE(S.COUNTB, 0) <> 0 OR COALESCE(S.COUNTI, 0) <> 0 OR COALESCE(S.COUNTO, 0) <> 0) ";

// Joins the fragments as they stand, so warunek must end with a space and porzadek must be empty
// or begin with a comma. A non-empty bledy does two things: it adds the error columns at %1 and
// its join on alias B, without which those columns could not be read.
QString TekstZapytania(const QString& warunek, const QString& bledy, const QString& porzadek)
{
    const QString bledyKolumny = bledy.isEmpty() ? QString()
                                                 : QStringLiteral(", B.IDBL, B.FORM, B.POLE, B.POLEOPIS, B.KOLEJN, B.FUNKCJA, "
                                                                  "B.OPIS, B.LEWA, B.PRAWA, B.ROZNICA, B.OPERATOR, B.STATUS, "
                                                                  "B.DZIAL, B.ROZDZIAL, B.PAR, B.KTO, B.ZRODLO, B.ALGORYTM, "
                                                                  "B.TYP AS TYP_BLEDU");
    return QString::fromLatin1(kKolumny).arg(bledyKolumny) + bledy + QString::fromLatin1(kWarunek) + warunek +
           QStringLiteral("ORDER BY O.NAZWA, S.ID_QV, S.TYPSPR, S.IDSPRAW") + porzadek;
}

// Expects a data set with WERSJA and DATAZAK. The version is tested first, so a missing statement
// reads "Brak" whatever its closing date holds.
QString Stan(const db::DataSet& ds)
{
    if (ds.FieldByName(QStringLiteral("WERSJA")).AsInteger() < 0)
        return QStringLiteral("Brak");
    const QDate zamkniete = ds.FieldByName(QStringLiteral("DATAZAK")).AsDateTime().date();
    // Only a date later than 1 January 1999 counts as a closing: 1999-01-01 still gives "Otwarte",
    // 1999-01-02 gives "Zatwierdzone". An invalid date gives "Otwarte" too.
    return zamkniete.isValid() && zamkniete > QDate(1999, 1, 1) ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
}

// The amount in whole grosze, as NUMERIC(15,2) holds it.
qint64 Grosze(const db::Field& pole)
{
    // Rounding matters, because the product can fall just below the whole number: 0.29 * 100.0 is
    // 28.999999999999996 in a double, which truncation would turn into 28 instead of 29.
    return qRound64(pole.AsFloat() * 100.0);
}

const QString kProceduraModulow = QStringLiteral("WeryfikacjaBilansowZestawDM.UtworzModuly");

} // namespace

// Only prepares: the queries get their text, filters and calculated fields here but stay closed
// until ProcesWeryfikacji, Zestawienie or PodgladWydruku binds their parameters and opens them.
TdmWeryfikacjaBilansowZestaw::TdmWeryfikacjaBilansowZestaw(QObject* parent)
    : QObject(parent), m_raport(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("dmWeryfikacjaBilansowZestaw"));
    // Must come before the first NoweZapytanie, which uses dtmMainQV without a test. The exception
    // reaches UtworzModuly, which reports it and returns false.
    if (!dtmMainQV || !dtmMainQV->DBi_QV())
        throw Exception(QStringLiteral("Brak połączenia z bazą danych sprawozdań."));
    // The rule script of the program folder (the verification module reads it from its data folder).
    m_sciezkaSkryptu = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("definicjaQV.pas"));

    // Version -1 is left out because such a statement has nothing to verify. The filter below
    // tests the right to the unit and not the type, so a run covers balance sheets, ZS and FJ
    // alike, whichever type the summary is set to.
    qryQVSprawozd = NoweZapytanie(QStringLiteral("qryQVSprawozd"), TekstZapytania(QStringLiteral("AND S.WERSJA > -1 "), {}, {}));
    qryQVSprawozd->SetOnFilterRecord([this](db::DataSet& ds) { return PrawoDoJednostki(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger()); });
    qryQVSprawozd->SetFiltered(true);
    qryRodzajVek = NoweZapytanie(QStringLiteral("qryRodzajVek"), QString::fromLatin1(kRodzajVek));

    qryQVSprawozdWynik = NoweZapytanie(QStringLiteral("qryQVSprawozdWynik"),
                                       TekstZapytania(QString::fromLatin1(kBrakujaceLubBledne), {}, {}));
    // The width of 12 is exactly the length of "Zatwierdzone", the longest text Stan returns; a
    // longer state name would need a wider field here and in qryQVBledy.
    qryQVSprawozdWynik->AddCalculatedField(QStringLiteral("STAN"), db::FieldType::String, 12);
    qryQVSprawozdWynik->AddCalculatedField(QStringLiteral("REGONpelny"), db::FieldType::String, 14);
    qryQVSprawozdWynik->OnCalcFields = [this](db::DataSet& ds) { ObliczPolaWyniku(ds); };
    qryQVSprawozdWynik->SetOnFilterRecord([this](db::DataSet& ds) { return OnFilterRecordWyniku(ds); });
    qryQVSprawozdWynik->SetFiltered(true);
    srcQVSprawozdWynik = new db::DataSource(qryQVSprawozdWynik, this);
    srcQVSprawozdWynik->setObjectName(QStringLiteral("srcQVSprawozdWynik"));

    // The left join keeps a statement that has no error rows, such as a missing one: it comes out
    // once with the error columns null. A statement with three errors comes out three times, and
    // the extra sort keys put its errors in order.
    qryQVBledy = NoweZapytanie(QStringLiteral("qryQVBledy"),
                               TekstZapytania(QString::fromLatin1(kBrakujaceLubBledne),
                                              QStringLiteral("LEFT JOIN QVBLEDY B ON B.IDSPRAW = S.IDSPRAW "),
                                              QStringLiteral(", B.POLEOPIS, B.KOLEJN, B.IDBL")));
    qryQVBledy->AddCalculatedField(QStringLiteral("STAN"), db::FieldType::String, 12);
    qryQVBledy->AddCalculatedField(QStringLiteral("REGONpelny"), db::FieldType::String, 14);
    qryQVBledy->AddCalculatedField(QStringLiteral("ROZNICA_KWOT"), db::FieldType::Float);
    qryQVBledy->OnCalcFields = [this](db::DataSet& ds) { ObliczPolaBledow(ds); };
    qryQVBledy->SetOnFilterRecord([this](db::DataSet& ds) { return OnFilterRecordWyniku(ds); });
    qryQVBledy->SetFiltered(true);

    m_raport->registerDataSet(QStringLiteral("fdsQVBledy"), qryQVBledy);
    m_raport->setOwner(this);
    // Variables the report does not get from the data set come from frZWBGetValue. The lambda
    // holds this module, which owns the report, so it cannot be left pointing at a deleted module.
    m_raport->setVariableHandler([this](const QString& nazwa) { return frZWBGetValue(nazwa); });
}

// Defaulted here and not in the header because the unique_ptr members need the complete Report and
// ForwardQuery types to delete them, and the header only declares those names.
TdmWeryfikacjaBilansowZestaw::~TdmWeryfikacjaBilansowZestaw() = default;

// The query gets this module as its parent, so the raw pointers kept in the public members are not
// deleted by hand. dtmMainQV must exist, which the constructor has checked.
db::SqlQuery* TdmWeryfikacjaBilansowZestaw::NoweZapytanie(const QString& nazwa, const QString& sql)
{
    auto* q = new db::SqlQuery(dtmMainQV->DBi_QV(), this);
    q->SetName(nazwa);
    q->SetSQL(sql);
    return q;
}

QString TdmWeryfikacjaBilansowZestaw::TabelaTypu(const QString& typ)
{
    // The returned name is put into SQL text by MaKwoty, so only these three types get through.
    // Another type, "BILL" for example, gives an empty name, and ProcesWeryfikacji then ends the
    // run with false.
    if (typ != QLatin1String("BILJ") && typ != QLatin1String("ZS") && typ != QLatin1String("FJ"))
        return {};
    return TabelaSprawozdania(typ);
}

// Throws instead of returning null, so callers use the result without a test. They must therefore
// run inside a try block, as the three public procedures do.
db::MemTable* TdmWeryfikacjaBilansowZestaw::StanBiezacy()
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active())
        throw Exception(QStringLiteral("Brak bieżącego okresu sprawozdawczego."));
    return m;
}

// Fits only queries built by TekstZapytania, which have these four parameters. It also sets
// m_dataKon, on which RodzajVek depends, so it has to be called first and again whenever the
// period changes.
void TdmWeryfikacjaBilansowZestaw::UstawParametry(db::SqlQuery* q)
{
    db::MemTable* m = StanBiezacy();
    const QString rok = m->FieldByName(QStringLiteral("ROK")).AsString();
    const QString okres = m->FieldByName(QStringLiteral("OKRES")).AsString();
    m_dataKon = KoniecOkresu(rok, okres);
    q->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(m->FieldByName(QStringLiteral("ID_VEK")).AsInteger());
    q->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    q->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    q->ParamByName(QStringLiteral("OKRES2")).SetAsInteger(m->FieldByName(QStringLiteral("Okres2")).AsInteger());
}

// Takes the first row of a query sorted by starting date, newest first: of two open-ended entries
// from 2015 and 2019, a period ending in 2020 gets the one from 2019. No row, or a kind made only
// of spaces, gives rodzajStanu.
QString TdmWeryfikacjaBilansowZestaw::RodzajVek(int idVek, const QString& rodzajStanu)
{
    qryRodzajVek->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek);
    qryRodzajVek->ParamByName(QStringLiteral("DATAKON")).SetAsDate(m_dataKon);
    qryRodzajVek->Open();
    const QString zapisany =
        qryRodzajVek->IsEmpty() ? QString() : qryRodzajVek->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed();
    qryRodzajVek->Close();
    return zapisany.isEmpty() ? rodzajStanu : zapisany;
}

// Called by the record filters for the rows they test. ProcesWeryfikacji and Zestawienie call
// Zapomnij before they open their query, so the rights are settled before the first row is
// filtered.
bool TdmWeryfikacjaBilansowZestaw::PrawoDoJednostki(int idQv)
{
    return m_prawaJednostek.Ma(idQv);
}

// Keeps one query per table in m_wierszeTabel and opens it again with another IDSPRAW for each
// statement. A statement without rows gives false, so ProcesWeryfikacji skips it.
bool TdmWeryfikacjaBilansowZestaw::MaKwoty(const QString& tabela, int idSpraw)
{
    std::unique_ptr<db::ForwardQuery>& wiersze = m_wierszeTabel[tabela];
    // The position table comes only from the program's list of the set's types.
    if (!wiersze)
        wiersze = std::make_unique<db::ForwardQuery>(dtmMainQV->DBi_QV(),
                                                     QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(tabela));
    wiersze->open({{QStringLiteral("IDSPRAW"), idSpraw}});
    QList<int> kwoty;
    // The amounts are recognised by column type, since the tables have different columns and the
    // query takes them all. Keys and texts are thereby ignored; a new Float column in a table
    // would be tested as an amount as well.
    for (int i = 0; i < wiersze->columnCount(); ++i)
        if (wiersze->type(i) == db::FieldType::Float)
            kwoty << i;
    bool sa = false;
    while (!sa && wiersze->next())
        sa = std::any_of(kwoty.cbegin(), kwoty.cend(), [&](int i) { return CzyKwotaNiezerowa(wiersze->value(i)); });
    // Closed even when the search stopped at the first amount with rows still unread, because the
    // same query object is opened again for the next statement of this type.
    wiersze->close();
    return sa;
}

void TdmWeryfikacjaBilansowZestaw::ObliczPolaWyniku(db::DataSet& ds)
{
    ds.FieldByName(QStringLiteral("STAN")).SetAsString(Stan(ds));
    ds.FieldByName(QStringLiteral("REGONpelny"))
        .SetAsString(ds.FieldByName(QStringLiteral("REGON")).AsString() + ds.FieldByName(QStringLiteral("REGON_2")).AsString());
}

// Handler of the listing's calculated fields. It reuses the summary's handler for STAN and
// REGONpelny, so both result queries must define those two fields.
void TdmWeryfikacjaBilansowZestaw::ObliczPolaBledow(db::DataSet& ds)
{
    ObliczPolaWyniku(ds);
    // The two sides are exact to the grosz: their difference is taken in whole grosze.
    db::Field& roznica = ds.FieldByName(QStringLiteral("ROZNICA_KWOT"));
    // With both sides null there is nothing to compare, so the difference stays empty and is not
    // shown as 0. Otherwise 100.10 against 100.00 gives 10010 - 10000 = 10 grosze, that is 0.10,
    // where subtracting the doubles would leave 0.0999999....
    if (ds.FieldByName(QStringLiteral("LEWA")).IsNull() && ds.FieldByName(QStringLiteral("PRAWA")).IsNull())
        roznica.Clear();
    else
        roznica.SetAsFloat(double(Grosze(ds.FieldByName(QStringLiteral("LEWA"))) - Grosze(ds.FieldByName(QStringLiteral("PRAWA")))) / 100.0);
}

void TdmWeryfikacjaBilansowZestaw::UstawTypFiltru(const QString& typ, bool zGrupami)
{
    if (typ == QLatin1String("BIL") || typ == QLatin1String("BILJ"))
        m_typFiltru = zGrupami ? QStringLiteral("BIL") : QStringLiteral("BILJ");
    else
        m_typFiltru = typ;
}

// Filter of both the summary and the listing, so they hold the same statements. The type is
// compared after trimming and before the right is asked, so the right is looked up only for rows
// of the chosen type.
bool TdmWeryfikacjaBilansowZestaw::OnFilterRecordWyniku(db::DataSet& ds)
{
    const QString typ = ds.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    const bool typPasuje = m_typFiltru == QLatin1String("BIL") ? typ.contains(QLatin1String("BIL")) : typ == m_typFiltru;
    return typPasuje && PrawoDoJednostki(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger());
}

// Names are compared in capitals, so the template may write them in any case. A known name with no
// value gives an empty text, while an unknown one gives an invalid variant.
QVariant TdmWeryfikacjaBilansowZestaw::frZWBGetValue(const QString& nazwa) const
{
    const QString n = nazwa.toUpper();
    // While the listing is open the name follows its current row, so the title can change from
    // statement to statement; with a closed or empty listing the filter type decides.
    if (n == QLatin1String("GV_NAZWA_SPRAWOZDANIA"))
        return PodajNazweSprawozdania(qryQVBledy->Active() && !qryQVBledy->IsEmpty()
                                          ? qryQVBledy->FieldByName(QStringLiteral("TYPSPR")).AsString()
                                          : m_typFiltru,
                                      false);
    if (n == QLatin1String("GV_NAZWA_OKRESU")) {
        db::MemTable* m = BiezacyMemMain();
        return m ? PodajNazweOkresu(m->FieldByName(QStringLiteral("OKRES")).AsString(), m->FieldByName(QStringLiteral("ROK")).AsString())
                 : QString();
    }
    // Reading this variable has a side effect: it closes the progress window. A template can so
    // remove it at the moment it evaluates the variable, and prints nothing in its place.
    if (n == QLatin1String("GV_PLEASEWAIT_OFF")) {
        PleaseWait2Zamknij();
        return QString();
    }
    if (n == QLatin1String("GV_FILTR_TYPSPR"))
        return m_typFiltru;
    if (n == QLatin1String("GV_FILTR_NAZWA")) {
        if (m_typFiltru == QLatin1String("ZS"))
            return QStringLiteral("Rachunki zysków i strat jednostek");
        if (m_typFiltru == QLatin1String("FJ"))
            return QStringLiteral("Zmiany w funduszu jednostek");
        if (m_typFiltru == QLatin1String("BILJ"))
            return QStringLiteral("Bilanse jednostkowe");
        if (m_typFiltru == QLatin1String("BIL"))
            return QStringLiteral("Bilanse jednostkowe i łączne");
        return QString();
    }
    return {};
}

// Returns true when the loop reached the end, even if errors were found. A stop by the user, a
// type without a table, a verification that could not be done or an exception gives false, and
// then the summary is not opened.
bool TdmWeryfikacjaBilansowZestaw::ProcesWeryfikacji()
{
    bool wynik = false;
    try {
        PleaseWait2PokazKomentarz(QStringLiteral("Weryfikacja sprawozdań finansowych..."));
        db::MemTable* m = StanBiezacy();
        DataModule1QV->ROK = m->FieldByName(QStringLiteral("ROK")).AsString();
        DataModule1QV->OKRES = m->FieldByName(QStringLiteral("OKRES")).AsString();
        m_prawaJednostek.Zapomnij();
        // Has to precede RodzajVek below, which looks the kind up on the day this call stores in
        // m_dataKon.
        UstawParametry(qryQVSprawozd);
        // Without the supervising unit's kind recorded for the period's last day, the kind of the
        // current state: an empty kind would select the rules of every kind.
        const QString rodzaj = RodzajVek(m->FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                                         m->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed());
        qryQVSprawozd->Open();
        if (qryQVSprawozd->Active()) {
            PleaseWait2UstawMax(qryQVSprawozd->RecordCount());
            if (TPleaseWait2Frm* okno = PleaseWait2Frm())
                DataModule1QV->ProgressBar = okno->PasekPostepu2;
            PleaseWait2PokazPaski();
            PleaseWait2PokazCzyPrzerwac();
            // Set before the loop, so an empty set is a success: if all the statements are
            // missing, nothing is verified and the summary still opens to list them.
            wynik = true;
            // The set's reports are verified as one series: the rules' statements stay prepared
            // from one report to the next, as the reading of each table of rows does.
            SeriaPrzebiegow seria(DataModule1QV);
            for (qryQVSprawozd->First(); !qryQVSprawozd->Eof(); qryQVSprawozd->Next()) {
                if (PleaseWait2Frm() && PleaseWait2Frm()->Przerwano()) {
                    wynik = false;
                    break;
                }
                const int idSpraw = qryQVSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
                const QString typ = qryQVSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
                const QString tabela = TabelaTypu(typ);
                if (tabela.isEmpty()) {
                    wynik = false;
                    break;
                }
                // A statement holding no amount is left with the errors and counters it has.
                if (MaKwoty(tabela, idSpraw)) {
                    const bool poprawne = DataModule1QV->SprawdzFormularz(
                        idSpraw, typ, rodzaj, QStringLiteral("VEK"),
                        m_sciezkaSkryptu, qryQVSprawozd->FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                        qryQVSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger());
                    // Errors found are the run's result; only a verification that could not be
                    // done ends the run.
                    if (!poprawne && DataModule1QV->PrzebiegNieWykonany()) {
                        wynik = false;
                        break;
                    }
                }
                if (!PleaseWait2Krok()) {
                    wynik = false;
                    break;
                }
            }
        }
    } catch (...) {
        // An exception in the loop comes after wynik was already set to true, so it must be taken
        // back here.
        wynik = false;
        ZglosBlad(QStringLiteral("TdmWeryfikacjaBilansowZestaw.ProcesWeryfikacji"),
                  QStringLiteral("Błąd procedury weryfikacji błędów sprawozdań bilansowych."), true, QString(), true);
    }
    // The bar belongs to the progress window. The verification module must not keep the pointer
    // after the run, whichever way the loop ended.
    if (DataModule1QV)
        DataModule1QV->ProgressBar = nullptr;
    qryQVSprawozd->Close();
    // Their statements do not outlive the run's transactions.
    m_wierszeTabel.clear();
    return wynik;
}

// PokazFmWeryfikacji returns only after the modal window is closed, so both queries can be closed
// below. True means the window was shown, not that the set is free of errors.
bool TdmWeryfikacjaBilansowZestaw::Zestawienie()
{
    bool wynik = false;
    try {
        PleaseWait2PokazKomentarz(QStringLiteral("Otwarcie zestawienia weryfikacji sprawozdań bilansowych..."));
        m_prawaJednostek.Zapomnij();
        UstawParametry(qryQVSprawozdWynik);
        qryQVSprawozdWynik->Open();
        if (qryQVSprawozdWynik->Active()) {
            // The progress window goes first, so it does not stand over the modal summary.
            PleaseWait2Zamknij();
            PokazFmWeryfikacji();
            wynik = true;
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdmWeryfikacjaBilansowZestaw.Zestawienie"),
                  QStringLiteral("Błąd procedury podglądu wydruku weryfikacji błędów sprawozdań bilansowych."), true, QString(), true);
    }
    // The listing may still be open from a preview started during the window, as PodgladWydruku
    // leaves it open.
    qryQVBledy->Close();
    qryQVSprawozdWynik->Close();
    return wynik;
}

bool TdmWeryfikacjaBilansowZestaw::PodgladWydruku()
{
    const QString procedura = QStringLiteral("TdmWeryfikacjaBilansowZestaw.PodgladWydruku");
    try {
        const QString plik = WersjaObiektuNaDzien(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, QStringLiteral("qv_BilansWeryfikacja.frf"));
        // An empty name means the dictionary has no template for the day. It is reported as an
        // incomplete dictionary and the listing query is not touched.
        if (plik.trimmed().isEmpty()) {
            ZglosBlad(procedura,
                      QStringLiteral("Słownik plików wydruków jest niekompletny, konieczna jest aktualizacja bazy do nowszej wersji."), false,
                      QStringLiteral("(ten log nie pochodzi z bloku try-except)"), true);
            return false;
        }
        RejestrujFunkcjeFR();
        if (!InicjujRaport(*m_raport, plik))
            return false;
        // An earlier preview may have left the query open with its old rows; closing it before the
        // parameters are set makes the listing read the errors anew.
        qryQVBledy->Close();
        UstawParametry(qryQVBledy);
        qryQVBledy->Open();
        PokazRaport(*m_raport, false, 2, WidokSzerokoscStrony, false);
        return true;
    } catch (...) {
        ZglosBlad(procedura, QStringLiteral("Błąd procedury podglądu wydruku weryfikacji błędów sprawozdań bilansowych."), true, QString(),
                  true);
    }
    return false;
}

// ---- the routines of the run --------------------------------------------------------------------

bool UtworzDmWeryfikacji()
{
    // Calling it again keeps the existing module. If the constructor throws, the assignment does
    // not take place and the pointer stays null.
    if (!dmWeryfikacjaBilansowZestaw)
        dmWeryfikacjaBilansowZestaw = new TdmWeryfikacjaBilansowZestaw();
    return true;
}

void ZwolnijDmWeryfikacji()
{
    delete dmWeryfikacjaBilansowZestaw;
    dmWeryfikacjaBilansowZestaw = nullptr;
}

bool UtworzModuly()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool wynik = false;
    try {
        // The data module comes first, and without it the window is not attempted. An exception
        // from either ends in the handler below, which restores the cursor before it reports.
        wynik = UtworzDmWeryfikacji() && UtworzFmWeryfikacji();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ZglosBlad(kProceduraModulow, QStringLiteral("Błąd w trakcie tworzenia dostępu do danych."), true, QString(), true);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return wynik;
}

void ZwolnijModuly()
{
    try {
        // Released in the reverse of the order of creation, so the window is gone before the data
        // module whose rows it lists.
        ZwolnijFmWeryfikacji();
        ZwolnijDmWeryfikacji();
    } catch (...) {
        ZglosBlad(kProceduraModulow, QStringLiteral("Błąd w trakcie zakończenia dostępu do danych."), true, QString(), true);
    }
}

bool OtworzWeryfikacjaBilansowZestaw()
{
    PleaseWait2Utworz();
    PleaseWait2SchowajCzyPrzerwac();
    PleaseWait2SchowajPaski();
    PleaseWait2Wyswietl();
    bool wynik = false;
    try {
        // Each module is created inside the condition of the previous one and released in the
        // reverse order, so a failed creation skips only the releases that belong to it and to
        // later steps.
        if (UtworzModuly() && UtworzModulBledow()) {
            if (UtworzModulWydrukow()) {
                if (dmWeryfikacjaBilansowZestaw->ProcesWeryfikacji())
                    wynik = dmWeryfikacjaBilansowZestaw->Zestawienie();
                ZwolnijModulWydrukow();
            }
            ZwolnijModulBledow();
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("OtworzWeryfikacjaBilansowZestaw"));
    }
    // Runs on every path, also when UtworzModuly stopped halfway: deleting a data module that was
    // never created does nothing.
    ZwolnijModuly();
    PleaseWait2Zamknij();
    return wynik;
}

void WeryfikacjaBilansowPodgladWydruku()
{
    if (!dmWeryfikacjaBilansowZestaw)
        return;
    try {
        PleaseWait2Utworz();
        PleaseWait2SchowajCzyPrzerwac();
        PleaseWait2SchowajPaski();
        PleaseWait2PokazKomentarz(QStringLiteral("Przygotowanie wydruku..."));
        PleaseWait2Wyswietl();
        dmWeryfikacjaBilansowZestaw->PodgladWydruku();
    } catch (...) {
        ZglosBlad(QStringLiteral("WeryfikacjaBilansowPodgladWydruku"),
                  QStringLiteral("Błąd procedury podglądu wydruku weryfikacji błędów sprawozdań bilansowych."), true, QString(), true);
    }
    // Closes the progress window also when the preview failed or returned early; GV_PLEASEWAIT_OFF
    // may already have closed it while the report was being prepared.
    PleaseWait2Zamknij();
    QApplication::restoreOverrideCursor();
}

bool WeryfikacjaBilansowUstawFiltracjeWyniku(const QString& typ, bool zGrupami)
{
    TdmWeryfikacjaBilansowZestaw* dm = dmWeryfikacjaBilansowZestaw;
    if (!dm)
        return false;
    try {
        // The type must be stored before the filters are switched off and on, because that is when
        // the rows are tested against it.
        dm->UstawTypFiltru(typ, zGrupami);
        // The record filter reads the type anew.
        for (db::SqlQuery* q : {dm->qryQVSprawozdWynik, dm->qryQVBledy})
            if (q->Active()) {
                q->SetFiltered(false);
                q->SetFiltered(true);
            }
        // The listing is refreshed only when the summary was, so false can mean that the second
        // refresh was not tried.
        return RefreshDataSet(dm->qryQVSprawozdWynik, false) && RefreshDataSet(dm->qryQVBledy, false);
    } catch (...) {
        ZglosBlad(QStringLiteral("WeryfikacjaBilansowUstawFiltracjeWyniku"),
                  QStringLiteral("Błąd procedury filtrowania wyniku weryfikacji błędów sprawozdań bilansowych."), true, QString(), true);
    }
    return false;
}
