/*
 * Prints the list of a period's current reports with their state, version, sending date and error
 * counts. Opening the main query first loads headers, plan rows and type names into hashes, from
 * which the calculated fields of a record are then filled without further queries. The plain
 * printout gives that query directly to the report engine; the import printout copies its records
 * into a memory table and adds exchange dates and, on request, a control code. Both choose the
 * data set, load the template, read the data and only then show the report. While printing, the
 * engine calls back for values that are not fields.
 */
#include "framework/printing/dmDrukWys.h"

#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QSet>

#include <cmath>

// Names of their own: the folder is compiled in batches of files.
namespace wys {
namespace {

// Exclusive limit: a sending date counts only when it is later than this day, so 1999-01-01 itself
// is treated as no date.
const QDate kDataGraniczna(1999, 1, 1);
// Both data sets are registered under this one name, so the one registered last is the one a
// template reads.
const QString kZbiorWydruku = QStringLiteral("frDBSpraw");
const QString kSzablonZwykly = QStringLiteral("frWysylka.frf");
const QString kSzablonZwyklyInf = QStringLiteral("frWysyInf.frf");
const QString kSzablonImportu = QStringLiteral("frWysylkaInf.frf");
const QString kSzablonZKodem = QStringLiteral("frWysylkaSt.frf");
// The two parameter names are matched letter for letter with the trimmed NAZWA of
// QVSPRAWOZDPARAMS.
const QString kParametrImportu = QStringLiteral("DATA_IMPORT");
const QString kParametrEksportu = QStringLiteral("DATA_EKPORT");
// The list's full name is a text field of this many characters: a longer name is cut to it.
constexpr qsizetype kDlugoscPelnejNazwy = 60;

// The reports of the current period: the table and every look-up below read the same ones.
const QString kSprawozdaniaOkresu =
    QStringLiteral("SELECT A.IDSPRAW FROM QVSPRAWAKT A WHERE A.ROK = :ROK AND A.OKRES = :OKRES");

QString Tekst(const db::DataSet& ds, const char* pole) { return ds.FieldByName(QString::fromLatin1(pole)).AsString(); }

void Ustaw(db::DataSet& ds, const char* pole, const QVariant& wartosc)
{
    ds.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
}

// A field that the data set does not have is passed over, so a label for it does no harm.
void Etykieta(db::DataSet& ds, const char* pole, const QString& etykieta)
{
    if (db::Field* f = ds.FindField(QString::fromLatin1(pole)))
        f->SetDisplayLabel(etykieta);
}

bool PoDacieGranicznej(const QVariant& data)
{
    return !data.isNull() && data.toDate().isValid() && data.toDate() > kDataGraniczna;
}

// Gives an empty text when the state table is missing, closed or empty, so the callers need no
// check of their own.
QString PoleStanu(const char* pole)
{
    db::MemTable* stan = BiezacyMemMain();
    return stan && stan->Active() && !stan->IsEmpty() ? Tekst(*stan, pole).trimmed() : QString();
}

// An invalid date stands for a missing state; NazwaJednostki treats it as an open end of the
// period.
QDate DataStanu(const char* pole)
{
    db::MemTable* stan = BiezacyMemMain();
    return stan && stan->Active() && !stan->IsEmpty() ? stan->FieldByName(QString::fromLatin1(pole)).AsDate() : QDate();
}

// A query of the period's current reports, opened.
void OtworzDlaOkresu(db::SqlQuery& q, const QString& sql)
{
    // The statement must contain both :ROK and :OKRES, which is why the plan query repeats the
    // period inside its own subquery.
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("ROK")).SetAsString(PoleStanu("ROK"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(PoleStanu("OKRES"));
    q.Open();
}

// The order of the tests matters: a type containing both RB3 and PRB takes the first form. With
// the name "Rb-30", val1 "1", dzial "758" and rozdzial "75814" the result is "Rb-30 S-1 D-758
// R-75814".
QString PelnaNazwaWykazu(const QString& typ, const QString& nazwaTypu, const QString& val1, const QString& dzial,
                         const QString& rozdzial)
{
    if (typ.contains(QLatin1String("RB3")))
        return nazwaTypu + QStringLiteral(" S-") + val1 + QStringLiteral(" D-") + dzial + QStringLiteral(" R-") + rozdzial;
    if (typ.contains(QLatin1String("PRB")))
        return nazwaTypu + QStringLiteral(" Grupa: ") + val1;
    return nazwaTypu + QStringLiteral(" Część: ") + val1;
}

// (DPOCZ, HISTORIA) of a register entry, a missing start counting as the earliest.
bool Nowszy(const QDate& od, int historia, const QDate& odInnego, int historiaInnego)
{
    // Differing dates decide alone; equal ones, or two missing ones, leave it to HISTORIA. A
    // complete tie gives false, so the entry found first is kept.
    if (od != odInnego)
        return !odInnego.isValid() || (od.isValid() && od > odInnego);
    return historia > historiaInnego;
}

} // namespace
} // namespace wys

// Reads a day count from 1899-12-30 whose fraction is the time of day: "45292,5" gives 2024-01-01
// 12:00. Text that is not a number, zero and negative values give an invalid date, which the
// callers store as null.
QDateTime DataZWartosciParametru(const QString& wartosc)
{
    QString t = wartosc.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double dni = t.toDouble(&ok);
    // Beyond the year 9999 no date exists to print.
    if (!ok || !std::isfinite(dni) || dni <= 0 || dni > 2958465.0)
        return {};
    qint64 dzien = qint64(std::floor(dni));
    // The time of day on the clock, whatever the day's change of time.
    int msDnia = int(std::llround((dni - double(dzien)) * 86400000.0));
    // Rounding to milliseconds can reach a full day: 1.999999999999 gives 86400000 ms, for which
    // QTime has no value. It is carried over to midnight of day 2.
    if (msDnia >= 86400000) {
        ++dzien;
        msDnia = 0;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(dzien), QTime::fromMSecsSinceStartOfDay(msDnia));
}

// Only the first character decides: "3" gives "III Kwartał" and "C" gives "Marzec" (index 2). Any
// other character is returned as it stands, and an empty period gives an empty name.
QString NazwaKwartaluWykazu(const QString& okres)
{
    static const QStringList kwartaly{QStringLiteral("I Kwartał"), QStringLiteral("II Kwartał"), QStringLiteral("III Kwartał"),
                                      QStringLiteral("IV Kwartał")};
    static const QStringList miesiace{QStringLiteral("Styczeń"),  QStringLiteral("Luty"),        QStringLiteral("Marzec"),
                                      QStringLiteral("Kwiecień"), QStringLiteral("Maj"),         QStringLiteral("Czerwiec"),
                                      QStringLiteral("Lipiec"),   QStringLiteral("Sierpień"),    QStringLiteral("Wrzesień"),
                                      QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
    if (okres.isEmpty())
        return {};
    const QChar c = okres.at(0);
    if (c >= u'1' && c <= u'4')
        return kwartaly.at(c.unicode() - u'1');
    if (c >= u'A' && c <= u'L')
        return miesiace.at(c.unicode() - u'A');
    return QString(c);
}

TdmDrukWysylka::TdmDrukWysylka(db::Connection* baza, QObject* parent)
    : QObject(parent), m_baza(baza ? baza : (dtmMainQV ? dtmMainQV->DB_QV() : nullptr)),
      m_raport(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("dmDrukWysylka"));
    using db::FieldType;

    // The table read through a query: the current state's year and period, in the order of the
    // table's index (the units one after the other, so the printout can group by them).
    tblQVSprawAkt = new db::SqlQuery(m_baza, this);
    tblQVSprawAkt->SetName(QStringLiteral("tblQVSprawAkt"));
    tblQVSprawAkt->SetSQL(QStringLiteral(
        "SELECT ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, OBOW, PRZEKPUSTE, CZAST "
        "FROM QVSPRAWAKT WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST"));
    // These fields have no column in the statement; tblQVSprawAktCalcFields fills them.
    // UtworzTabelePamieci later copies their types and sizes into the memory table.
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("LTypSpraw"), FieldType::String, 40);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("PelnaNazwa"), FieldType::String, wys::kDlugoscPelnejNazwy);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("StatusSpraw"), FieldType::String, 20);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("WersjaSl"), FieldType::String, 20);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("DataWysl"), FieldType::DateTime);
    for (const char* pole : {"CountB", "CountO", "CountI"})
        tblQVSprawAkt->AddCalculatedField(QString::fromLatin1(pole), FieldType::Integer);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("Uwagi"), FieldType::String, 2048);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("bUwaga"), FieldType::String, 1);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("bDoPopr"), FieldType::String, 3);
    tblQVSprawAkt->AddCalculatedField(QStringLiteral("Wysylka"), FieldType::String, 32);
    // The handlers must be in place before OtworzTabele below, because that first opening already
    // needs the look-ups, the calculated fields and the filter.
    tblQVSprawAkt->BeforeOpen = [this](db::DataSet&) { tblQVSprawAktBeforeOpen(); };
    tblQVSprawAkt->OnCalcFields = [this](db::DataSet& ds) { tblQVSprawAktCalcFields(ds); };
    tblQVSprawAkt->SetOnFilterRecord([this](db::DataSet& ds) { return tblQVSprawAktFilterRecord(ds); });
    tblQVSprawAkt->SetFiltered(true);
    // The labels are set after an opening, once the fields exist, and UtworzTabelePamieci takes
    // them over from here.
    tblQVSprawAkt->AfterOpen = [](db::DataSet& ds) {
        wys::Etykieta(ds, "DAT_SKW", QStringLiteral("Data"));
        wys::Etykieta(ds, "PelnaNazwa", QStringLiteral("Wykaz aktualnych sprawozdań"));
        wys::Etykieta(ds, "StatusSpraw", QStringLiteral("Stan"));
        wys::Etykieta(ds, "WersjaSl", QStringLiteral("Wersja"));
        wys::Etykieta(ds, "DataWysl", QStringLiteral("Data wysł"));
        wys::Etykieta(ds, "CountB", QStringLiteral("Błędy"));
        wys::Etykieta(ds, "CountO", QStringLiteral("Ostrz."));
        wys::Etykieta(ds, "CountI", QStringLiteral("Kryt."));
        wys::Etykieta(ds, "bUwaga", QStringLiteral("U."));
        wys::Etykieta(ds, "bDoPopr", QStringLiteral("Do popr."));
        wys::Etykieta(ds, "Wysylka", QStringLiteral("Wysyłka"));
    };

    // Left without fields here: UtworzTabelePamieci can define them only when the query is open.
    memQVSprawAkt = new db::MemTable(this);
    memQVSprawAkt->SetName(QStringLiteral("memQVSprawAkt"));

    rxqrQVDOP = new db::SqlQuery(m_baza, this);
    rxqrQVDOP->SetName(QStringLiteral("rxqrQVDOP"));
    rxqrQVDOP->SetSQL(QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :IDQV"));

    m_raport->setOwner(this);
    m_raport->registerDataSet(wys::kZbiorWydruku, tblQVSprawAkt);
    // The report asks here for names that it cannot take from the data set, such as KWARTAL or
    // NazwaQV.
    m_raport->setVariableHandler([this](const QString& nazwa) { return frReportGetValue(nazwa); });

    OtworzTabele();
    try {
        // Loaded only if the file exists and without a message. The plain template follows into
        // the same report object, so that is the one the report is left with.
        if (!PlikSzablonu(KatalogSzablonow(), wys::kSzablonZwyklyInf).isEmpty())
            WczytajSzablon(wys::kSzablonZwyklyInf, false);
        WczytajSzablon(wys::kSzablonZwykly, true);
    } catch (const EAbort&) {
        // EAbort is passed on and ends the construction; other errors are only reported, and the
        // module stays usable.
        throw;
    } catch (...) {
        // Each printout loads its own template again and reports a broken one then.
        ZglosWyjatek(QStringLiteral("TdmDrukWysylka.DataModuleCreate"));
    }
}

// Defined here, where report::Report is a complete type, as the unique_ptr member needs that to
// delete it.
TdmDrukWysylka::~TdmDrukWysylka() = default;

// Closing first makes the opening run BeforeOpen again, so the look-ups are refilled for the year
// and period bound here.
void TdmDrukWysylka::OtworzTabele()
{
    tblQVSprawAkt->Close();
    tblQVSprawAkt->ParamByName(QStringLiteral("ROK")).SetAsString(wys::PoleStanu("ROK"));
    tblQVSprawAkt->ParamByName(QStringLiteral("OKRES")).SetAsString(wys::PoleStanu("OKRES"));
    tblQVSprawAkt->Open();
}

void TdmDrukWysylka::tblQVSprawAktBeforeOpen()
{
    // What every record shows of its header, plan row and type is read once for the period.
    m_naglowki.clear();
    m_plany.clear();
    m_nazwyTypow.clear();
    // The unit rights and the cached names are dropped as well, so a reopened list does not show
    // names kept from the previous opening.
    m_prawaJednostek.Zapomnij();
    m_nazwyJednostek.clear();
    m_nazwyCzastkowych.clear();

    db::SqlQuery typy(m_baza);
    typy.SetSQL(QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR"));
    typy.Open();
    // The key is trimmed here and again in tblQVSprawAktCalcFields, so padding of TYPSPR on either
    // side cannot spoil the match.
    for (typy.First(); !typy.Eof(); typy.Next())
        m_nazwyTypow.insert(wys::Tekst(typy, "TYPSPR").trimmed(), wys::Tekst(typy, "NAZWAS"));

    db::SqlQuery naglowki(m_baza);
    wys::OtworzDlaOkresu(naglowki, QStringLiteral("SELECT IDSPRAW, WERSJA, DATAZAK, DATAWYSLANIA, COUNTB, COUNTO, COUNTI, UWAGI, DOPOPR, "
                                             "STAMP FROM QVSPRAWOZD WHERE IDSPRAW IN (") +
                                  wys::kSprawozdaniaOkresu + u')');
    for (naglowki.First(); !naglowki.Eof(); naglowki.Next()) {
        const auto pole = [&naglowki](const char* nazwa) { return naglowki.FieldByName(QString::fromLatin1(nazwa)).Value(); };
        // Keyed by IDSPRAW; should a key come twice, insert keeps the later row.
        m_naglowki.insert(naglowki.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(),
                          Naglowek{pole("WERSJA"), pole("DATAZAK"), pole("DATAWYSLANIA"), pole("COUNTB"), pole("COUNTO"),
                                   pole("COUNTI"), wys::Tekst(naglowki, "UWAGI"), wys::Tekst(naglowki, "DOPOPR"), wys::Tekst(naglowki, "STAMP")});
    }

    db::SqlQuery plany(m_baza);
    // Only plan rows whose PODTYP occurs among the period's reports are read. They are found again
    // by that number in tblQVSprawAktCalcFields.
    wys::OtworzDlaOkresu(plany, QStringLiteral("SELECT PODTYP, VAL1, DZIAL, ROZDZIAL FROM QVSPRAWPLAN WHERE PODTYP IN ("
                                          "SELECT A.PODTYP FROM QVSPRAWAKT A WHERE A.ROK = :ROK AND A.OKRES = :OKRES)"));
    for (plany.First(); !plany.Eof(); plany.Next())
        m_plany.insert(plany.FieldByName(QStringLiteral("PODTYP")).AsInteger(),
                       Plan{wys::Tekst(plany, "VAL1").trimmed(), wys::Tekst(plany, "DZIAL").trimmed(), wys::Tekst(plany, "ROZDZIAL").trimmed()});
}

// Works from the hashes filled before the opening, since a query here would be repeated for the
// records of the list one after another.
void TdmDrukWysylka::tblQVSprawAktCalcFields(db::DataSet& ds)
{
    const QString typ = wys::Tekst(ds, "TYPSPR").trimmed();
    const QString nazwaTypu = m_nazwyTypow.value(typ);
    wys::Ustaw(ds, "LTypSpraw", nazwaTypu);

    const QString przekaz = wys::Tekst(ds, "PRZEKAZ").trimmed();
    const auto naglowek = m_naglowki.constFind(ds.FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    if (naglowek != m_naglowki.cend()) {
        // The texts for state, version and sending are derived together from the version number,
        // the closing date, the sending date and the PRZEKAZ flag.
        const TekstyStanu stan = StanSprawozdania(naglowek->Wersja.toInt(), naglowek->DataZak.toDate(),
                                                  naglowek->DataWyslania.toDate(), przekaz);
        wys::Ustaw(ds, "StatusSpraw", stan.StatusSpraw);
        wys::Ustaw(ds, "WersjaSl", stan.WersjaSl);
        wys::Ustaw(ds, "Wysylka", stan.Wysylka);
        // Otherwise the field is not set, so a date on or before the limit is not printed.
        if (wys::PoDacieGranicznej(naglowek->DataWyslania))
            wys::Ustaw(ds, "DataWysl", naglowek->DataWyslania.toDateTime());
        wys::Ustaw(ds, "CountB", naglowek->CountB);
        wys::Ustaw(ds, "CountO", naglowek->CountO);
        wys::Ustaw(ds, "CountI", naglowek->CountI);
        const QString uwagi = naglowek->Uwagi.toString();
        wys::Ustaw(ds, "Uwagi", uwagi);
        wys::Ustaw(ds, "bUwaga", uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        wys::Ustaw(ds, "bDoPopr", naglowek->DoPopr.toString().trimmed() == QLatin1String("T") ? QStringLiteral("Tak") : QString());
    } else {
        // Without its header a report still tells whether it is to be sent.
        wys::Ustaw(ds, "Wysylka", przekaz == QLatin1String("1") ? QStringLiteral("Nie wysłane") : QStringLiteral("Nie dotyczy"));
    }

    // A PODTYP of zero or less has no plan row, and a number unknown to m_plany is treated alike:
    // the full name is then just the type's name.
    const db::Field& podtyp = ds.FieldByName(QStringLiteral("PODTYP"));
    const auto plan = podtyp.AsInteger() > 0 ? m_plany.constFind(podtyp.AsInteger()) : m_plany.cend();
    const QString pelnaNazwa =
        plan != m_plany.cend() ? wys::PelnaNazwaWykazu(typ, nazwaTypu, plan->Val1, plan->Dzial, plan->Rozdzial) : nazwaTypu;
    // Cut here to the size declared for the field; a 75-character name keeps its first 60.
    wys::Ustaw(ds, "PelnaNazwa", pelnaNazwa.left(wys::kDlugoscPelnejNazwy));
}

// Hides reports of units the user has no right to. The import printout walks this same filtered
// set, so they are missing from its copy too.
bool TdmDrukWysylka::tblQVSprawAktFilterRecord(db::DataSet& ds)
{
    return m_prawaJednostek.Ma(ds.FieldByName(QStringLiteral("ID_QV")).AsInteger());
}

void TdmDrukWysylka::UtworzTabelePamieci()
{
    // The table's fields in their order (the calculated ones as plain fields), then the dates of
    // the exchange and of the first version and the control code.
    memQVSprawAkt->Close();
    // The fields are defined anew for a printout. tblQVSprawAkt must be open by now, as its field
    // list is the model.
    memQVSprawAkt->ClearFields();
    for (int i = 0; i < tblQVSprawAkt->FieldCount(); ++i) {
        const db::Field& f = tblQVSprawAkt->Fields(i);
        memQVSprawAkt->AddField(f.FieldName(), f.DataType(), f.Size());
    }
    // The added fields come after the copied ones, so the first positions of both tables stay
    // equal; the labels below and the copying in PrzygotujZImportem rely on that.
    for (const char* pole : {"dataekportu", "dataimportu", "datapierweks", "datapierwimp"})
        memQVSprawAkt->AddField(QString::fromLatin1(pole), db::FieldType::DateTime);
    memQVSprawAkt->AddField(QStringLiteral("dat_skwpierw"), db::FieldType::Date);
    memQVSprawAkt->AddField(QStringLiteral("STAMP"), db::FieldType::String, 20);
    memQVSprawAkt->CreateTable();
    for (int i = 0; i < tblQVSprawAkt->FieldCount(); ++i)
        memQVSprawAkt->Fields(i).SetDisplayLabel(tblQVSprawAkt->Fields(i).DisplayLabel());
}

// m_trybImportu must match the data set registered with the report, or the names looked up while
// printing would come from the wrong record.
db::DataSet& TdmDrukWysylka::ZbiorBiezacy() const
{
    return m_trybImportu ? static_cast<db::DataSet&>(*memQVSprawAkt) : *tblQVSprawAkt;
}

// Returns false when the file is missing and throws when it cannot be loaded, so callers have to
// expect both. With komunikat false a missing file is passed over without a message.
bool TdmDrukWysylka::WczytajSzablon(const QString& nazwa, bool komunikat)
{
    const QString plik = PlikSzablonu(KatalogSzablonow(), nazwa);
    if (plik.isEmpty()) {
        // Nothing of an earlier template may be printed in its place.
        m_raport->templ().clear();
        if (komunikat)
            PokazKomunikat(QStringLiteral("Brak pliku definiującego wydruk \r(") + nazwa + u')', 0x2);
        return false;
    }
    // The hourglass is set only after the file has been found, so the message about a missing one
    // appears without it.
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    if (!m_raport->loadTemplate(plik))
        throw Exception(m_raport->templateError().toString());
    return true;
}

bool TdmDrukWysylka::PrzygotujZwykly()
{
    m_trybImportu = false;
    // Registered again because an import printout may have put the memory table under this name.
    m_raport->registerDataSet(wys::kZbiorWydruku, tblQVSprawAkt);
    // The template is checked before the data is read, so a missing file costs no query.
    if (!WczytajSzablon(wys::kSzablonZwykly, true))
        return false;
    OtworzTabele();
    tblQVSprawAkt->First();
    return true;
}

// Reads the dates of a single report. It serves the first versions, whose numbers need not be
// among the period's current reports and so may be absent from DatyParametrowOkresu.
TdmDrukWysylka::DatyWymiany TdmDrukWysylka::DatyParametrow(const QVariant& idSpraw) const
{
    db::SqlQuery q(m_baza);
    q.SetSQL(QStringLiteral("SELECT NAZWA, WARTOSC FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = :IDSPRAW ORDER BY IDSPRAWOZDPARAMS"));
    q.ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
    q.Open();
    DatyWymiany daty;
    // The flags record that a row was seen, not that its date was valid: an unreadable first value
    // still counts, and later rows of that name do not replace it.
    bool jestEksport = false, jestImport = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString nazwa = wys::Tekst(q, "NAZWA").trimmed();
        if (nazwa == wys::kParametrEksportu && !jestEksport) {
            daty.Eksport = DataZWartosciParametru(wys::Tekst(q, "WARTOSC"));
            jestEksport = true;
        } else if (nazwa == wys::kParametrImportu && !jestImport) {
            daty.Import = DataZWartosciParametru(wys::Tekst(q, "WARTOSC"));
            jestImport = true;
        }
    }
    return daty;
}

// One query for the whole period instead of one per report, under the same rule as DatyParametrow.
// A report without such rows has no entry, and value() then gives the caller a pair of empty
// dates.
QHash<int, TdmDrukWysylka::DatyWymiany> TdmDrukWysylka::DatyParametrowOkresu() const
{
    db::SqlQuery q(m_baza);
    wys::OtworzDlaOkresu(q, QStringLiteral("SELECT IDSPRAW, NAZWA, WARTOSC FROM QVSPRAWOZDPARAMS WHERE IDSPRAW IN (") + wys::kSprawozdaniaOkresu +
                           QStringLiteral(") ORDER BY IDSPRAW, IDSPRAWOZDPARAMS"));
    QHash<int, DatyWymiany> wynik;
    QSet<QPair<int, QString>> odczytane;   // the first row of a name counts
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        const QString nazwa = wys::Tekst(q, "NAZWA").trimmed();
        if ((nazwa != wys::kParametrEksportu && nazwa != wys::kParametrImportu) || odczytane.contains({id, nazwa}))
            continue;
        odczytane.insert({id, nazwa});
        DatyWymiany& daty = wynik[id];
        (nazwa == wys::kParametrEksportu ? daty.Eksport : daty.Import) = DataZWartosciParametru(wys::Tekst(q, "WARTOSC"));
    }
    return wynik;
}

// Fills the memory table record by record from the open query. False means only that the template
// is missing; errors from the queries pass through to the caller.
bool TdmDrukWysylka::PrzygotujZImportem(bool zKodemKontrolnym)
{
    m_trybImportu = true;
    m_raport->registerDataSet(wys::kZbiorWydruku, memQVSprawAkt);
    if (!WczytajSzablon(zKodemKontrolnym ? wys::kSzablonZKodem : wys::kSzablonImportu, true))
        return false;
    // The order is fixed: the open query supplies the field list for the memory table and the
    // records copied below.
    OtworzTabele();
    UtworzTabelePamieci();
    const QHash<int, DatyWymiany> daty = DatyParametrowOkresu();

    // Finds the stored versions of one report, lowest WERSJA first. COALESCE turns a missing CZAST
    // or PODTYP into 0, because a comparison with NULL would never be true.
    db::SqlQuery wersje(m_baza);
    wersje.SetSQL(QStringLiteral("SELECT IDSPRAW, DAT_SKW FROM QVSPRAWOZD WHERE ROK = :ROK AND OKRES = :OKRES AND ID_QV = :ID_QV "
                                 "AND TYPSPR = :TYPSPR AND COALESCE(CZAST, 0) = :CZAST AND COALESCE(PODTYP, 0) = :PODTYP "
                                 "ORDER BY WERSJA"));
    // Marks where the copied fields end: below this index both tables have the same field at the
    // same position.
    const int pierwszePoleDodane = tblQVSprawAkt->FieldCount();
    memQVSprawAkt->DisableControls();
    // The destructor switches the controls on again even when a query in the loop throws.
    struct Wlacz {
        db::MemTable* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{memQVSprawAkt};
    for (tblQVSprawAkt->First(); !tblQVSprawAkt->Eof(); tblQVSprawAkt->Next()) {
        memQVSprawAkt->Append();
        for (int i = 0; i < pierwszePoleDodane; ++i)
            memQVSprawAkt->Fields(i).SetValue(tblQVSprawAkt->Fields(i).Value());
        const int idSpraw = tblQVSprawAkt->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        const DatyWymiany wlasne = daty.value(idSpraw);
        // An invalid date is stored as null, so the column stays empty.
        wys::Ustaw(*memQVSprawAkt, "dataimportu", wlasne.Import.isValid() ? QVariant(wlasne.Import) : QVariant());
        wys::Ustaw(*memQVSprawAkt, "dataekportu", wlasne.Eksport.isValid() ? QVariant(wlasne.Eksport) : QVariant());

        const auto naglowek = m_naglowki.constFind(idSpraw);
        // A report of version 0 leaves the three first-version fields empty. For version 2, with
        // versions 0, 1 and 2 stored, the row of version 0 supplies them.
        if (naglowek != m_naglowki.cend() && naglowek->Wersja.toInt() > 0) {
            // The one query serves the whole loop, so it is closed before it gets the parameters
            // of the next report.
            wersje.Close();
            for (const char* pole : {"ROK", "OKRES", "ID_QV", "TYPSPR"})
                wersje.ParamByName(QString::fromLatin1(pole)).SetValue(tblQVSprawAkt->FieldByName(QString::fromLatin1(pole)).Value());
            // Passed as integers to meet the COALESCE(..., 0) in the statement, unlike the four
            // values above, which go over unchanged.
            for (const char* pole : {"CZAST", "PODTYP"})
                wersje.ParamByName(QString::fromLatin1(pole)).SetAsInteger(tblQVSprawAkt->FieldByName(QString::fromLatin1(pole)).AsInteger());
            wersje.Open();
            if (!wersje.IsEmpty()) {
                wersje.First();
                wys::Ustaw(*memQVSprawAkt, "dat_skwpierw", wersje.FieldByName(QStringLiteral("DAT_SKW")).Value());
                const DatyWymiany pierwsze = DatyParametrow(wersje.FieldByName(QStringLiteral("IDSPRAW")).Value());
                wys::Ustaw(*memQVSprawAkt, "datapierweks", pierwsze.Eksport.isValid() ? QVariant(pierwsze.Eksport) : QVariant());
                wys::Ustaw(*memQVSprawAkt, "datapierwimp", pierwsze.Import.isValid() ? QVariant(pierwsze.Import) : QVariant());
            }
        }
        // The field exists in the table either way but is filled only for the template with the
        // control code.
        if (zKodemKontrolnym && naglowek != m_naglowki.cend())
            wys::Ustaw(*memQVSprawAkt, "STAMP", naglowek->Stamp);
        memQVSprawAkt->Post();
    }
    memQVSprawAkt->First();
    return true;
}

void TdmDrukWysylka::Pokaz()
{
    PokazRaport(*m_raport, true, -1, WidokSzerokoscStrony, true);
}

void TdmDrukWysylka::DrukujZwykly()
{
    // When the preparation returns false, the user has already been told about the missing
    // template and nothing is shown.
    if (PrzygotujZwykly())
        Pokaz();
}

void TdmDrukWysylka::DrukujZImportem(bool zKodemKontrolnym)
{
    if (PrzygotujZImportem(zKodemKontrolnym))
        Pokaz();
}

// Names are kept per unit until the next opening of the list, since the printout may ask for the
// same unit repeatedly.
QString TdmDrukWysylka::NazwaJednostki(int idQv)
{
    const auto znana = m_nazwyJednostek.constFind(idQv);
    if (znana != m_nazwyJednostek.cend())
        return znana.value();
    // The entry valid in the period (the latest of them), else the unit's newest entry.
    const QDate poczatek = wys::DataStanu("DPOCZ");
    const QDate koniec = wys::DataStanu("DKON");
    rxqrQVDOP->Close();
    rxqrQVDOP->ParamByName(QStringLiteral("IDQV")).SetAsInteger(idQv);
    rxqrQVDOP->Open();
    // One pass keeps two best entries: the newest that overlaps the period and the newest of any
    // date, the latter for units with no valid entry.
    struct Wpis {
        bool jest = false;
        QDate od;
        int historia = 0;
        QString urzad;
    } wazny, najnowszy;
    for (rxqrQVDOP->First(); !rxqrQVDOP->Eof(); rxqrQVDOP->Next()) {
        const QDate od = rxqrQVDOP->FieldByName(QStringLiteral("DPOCZ")).AsDate();
        const QDate doDnia = rxqrQVDOP->FieldByName(QStringLiteral("DKON")).AsDate();
        const int historia = rxqrQVDOP->FieldByName(QStringLiteral("HISTORIA")).AsInteger();
        const Wpis wpis{true, od, historia, wys::Tekst(*rxqrQVDOP, "URZAD")};
        // Two ranges overlap when each begins no later than the other ends; a missing date leaves
        // its side open. For the period 2024-01-01 to 2024-03-31 an entry ending 2024-01-01 still
        // counts, while one starting 2024-04-01 does not.
        const bool wOkresie = (!od.isValid() || !koniec.isValid() || od <= koniec) &&
                              (!doDnia.isValid() || !poczatek.isValid() || doDnia >= poczatek);
        if (!najnowszy.jest || wys::Nowszy(od, historia, najnowszy.od, najnowszy.historia))
            najnowszy = wpis;
        if (wOkresie && (!wazny.jest || wys::Nowszy(od, historia, wazny.od, wazny.historia)))
            wazny = wpis;
    }
    rxqrQVDOP->Close();
    // A unit with no entries gets an empty name, and that result is remembered too.
    const QString nazwa = wazny.jest ? wazny.urzad : najnowszy.urzad;
    m_nazwyJednostek.insert(idQv, nazwa);
    return nazwa;
}

QString TdmDrukWysylka::NazwaCzastkowego(int czast)
{
    const auto znana = m_nazwyCzastkowych.constFind(czast);
    if (znana != m_nazwyCzastkowych.cend())
        return znana.value();
    // The dictionary itself: the list is printed with no report module in use.
    db::SqlQuery q(m_baza);
    q.SetSQL(QStringLiteral("SELECT NAZWA FROM S_SPRCZAST WHERE CZAST = :CZAST"));
    q.ParamByName(QStringLiteral("CZAST")).SetAsInteger(czast);
    q.Open();
    // An unknown number gives an empty name, which is also cached so the dictionary is not asked
    // again.
    const QString nazwa = q.IsEmpty() ? QString() : wys::Tekst(q, "NAZWA");
    m_nazwyCzastkowych.insert(czast, nazwa);
    return nazwa;
}

// KWARTAL and rok1 come from the current state, the other two names from the record the report is
// standing on. A name not handled here gives an empty QVariant.
QVariant TdmDrukWysylka::frReportGetValue(const QString& nazwa)
{
    if (nazwa == QLatin1String("KWARTAL"))
        return NazwaKwartaluWykazu(wys::PoleStanu("OKRES"));
    // ROK holds the last two digits of the year: "24" becomes "2024".
    if (nazwa == QLatin1String("rok1"))
        return QStringLiteral("20") + wys::PoleStanu("ROK");
    const bool nazwaJednostki = nazwa == QLatin1String("NazwaQV");
    const bool nazwaCzastkowego = nazwa.compare(QLatin1String("CZASTTOSTR"), Qt::CaseInsensitive) == 0;
    if (!nazwaJednostki && !nazwaCzastkowego)
        return {};
    const db::DataSet& zbior = ZbiorBiezacy();
    // Without a record there is no unit or number to look up, so an empty text is returned instead
    // of reading a field.
    if (!zbior.Active() || zbior.IsEmpty())
        return QString();
    if (nazwaJednostki)
        return NazwaJednostki(zbior.FieldByName(QStringLiteral("ID_QV")).AsInteger());
    return NazwaCzastkowego(zbior.FieldByName(QStringLiteral("CZAST")).AsInteger());
}
