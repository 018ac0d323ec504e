/*
 * Prepares and shows one collective printout at a time. The constructor creates a query for each
 * row group; Drukuj then has PrzygotujWydruk bind the parameters, load the template, settle the
 * addressee, choose the pages and open the queries of the chosen type before the report is shown.
 * Typ and Czesc must be set before Drukuj, since the parameters, template name and page choice are
 * read from them. While the report is printed it calls back for variables and row wordings, which
 * are answered from the current state, the unit lists and the choice stored in the module.
 */
#include "dmRBZestawQV.h"

#include "RBZestaw3xQV.h"
#include "ZapytaniaRBZestaw.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"

#include "framework/printing/PokazRaport.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QDir>

QPointer<TdtmRBZestawQV> dtmRBZestawQV;

namespace dmRBZestawQVPomocnicze {

// A null, closed or empty data set and a missing field all give an empty text, so a template
// variable prints blank instead of stopping the report.
QString TekstPola(const db::DataSet* ds, const char* pole)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

TListyJednostek* Listy()
{
    return dtmMainQV ? dtmMainQV->Listy() : nullptr;
}

// The hourglass for the length of a printout.
struct Klepsydra {
    // Override cursors form a stack in Qt, so each set needs exactly one restore. Copying is
    // disabled because a copy would restore a second time.
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

// The queries of a type's printout come from the groups of this type.
QString TypZapytan(const QString& typ)
{
    // No group carries the type RB34, so its printout borrows the Rb-32 queries and only the table
    // they read is exchanged.
    return typ == QLatin1String("RB34") ? QStringLiteral("RB32") : typ;
}

// The wording of a fixed row of the type's form in the current period.
QString Wyszczegolnienie(const QString& typ, const QString& kod, const QString& par)
{
    // Stays empty for a type outside the five, and the row then prints without wording.
    QString wynik;
    if (typ == QLatin1String("RB30"))
        PodajWyszczegolnienieRB30(kod, par, wynik);
    else if (typ == QLatin1String("RB31"))
        PodajWyszczegolnienieRB31(kod, par, wynik);
    else if (typ == QLatin1String("RB32"))
        PodajWyszczegolnienieRB32(kod, par, wynik);
    else if (typ == QLatin1String("RB33"))
        PodajWyszczegolnienieRB33(kod, par, wynik);
    else if (typ == QLatin1String("RB34"))
        PodajWyszczegolnienieRB34(kod, par, wynik);
    return wynik;
}

} // namespace dmRBZestawQVPomocnicze

TdtmRBZestawQV::TdtmRBZestawQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmRBZestawQV"));
    db::Connection* baza = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    // One query is appended per group, without skipping any, because UstawParametry matches
    // m_lista[i] with GrupyRBZestaw()[i]. Leaving a group out here would bind the later queries to
    // the wrong row codes.
    for (const TGrupaRBZestaw& g : GrupyRBZestaw()) {
        auto* q = new db::SqlQuery(baza, this);
        q->setObjectName(g.NazwaZapytania());
        // The statement text depends on the connection, so without one the query objects exist
        // under their names but carry no SQL.
        if (baza)
            q->SetSQL(TekstZapytaniaRBZestaw(*baza, g));
        // Only the Rb-32 statements contain this macro. The value is a starting one, and
        // UstawParametry replaces it before each Rb-32 or Rb-34 printout.
        if (db::Macro* m = q->FindMacro(QStringLiteral("baza32")))
            m->SetValue(QStringLiteral("QVRB32"));
        m_lista.append(q);
        m_zapytania.insert(g.NazwaZapytania().toUpper(), q);
    }
    m_raport.setOwner(this);
    m_raport.setVariableHandler([this](const QString& nazwa) { return frRBzestawGetValue(nazwa); });
    // The fixed rows print the wording of the chosen type's form valid in the current period.
    m_raport.registerFunction(QStringLiteral("WYSZCZEGOLNIENIE"), [this](const QVariantList& a) -> QVariant {
        // A template call with too few arguments gets an empty text, as a[0] and a[1] must exist
        // below.
        if (a.size() < 2)
            return QString();
        return dmRBZestawQVPomocnicze::Wyszczegolnienie(Typ, a[0].toString().trimmed(), a[1].toString().trimmed());
    });
    PokazWydruk = [](report::Report& raport) { PokazRaportZoom(raport, 1); };
}

TdtmRBZestawQV::~TdtmRBZestawQV() = default;

db::SqlQuery* TdtmRBZestawQV::Zapytanie(const QString& nazwa) const
{
    return m_zapytania.value(nazwa.toUpper());
}

QList<db::SqlQuery*> TdtmRBZestawQV::ZapytaniaTypu(const QString& typ) const
{
    // For "RB34" the prefix becomes "qryRB32Par", which selects the same query objects that an
    // Rb-32 printout uses.
    const QString prefiks = QStringLiteral("qry") + dmRBZestawQVPomocnicze::TypZapytan(typ) + QStringLiteral("Par");
    QList<db::SqlQuery*> w;
    for (db::SqlQuery* q : m_lista)
        if (q->objectName().startsWith(prefiks))
            w.append(q);
    return w;
}

QString TdtmRBZestawQV::NazwaSzablonu(const QString& szablon) const
{
    // Under this condition Rb-30 disregards the name passed in and uses one fixed template. Rb-34
    // has its name resolved by WersjaObiektuNaDzien, and the other cases keep the name as given.
    if (Typ == QLatin1String("RB30") && CzyOkresOd20140101())
        return QStringLiteral("qvRB30Par_1.frf");
    if (Typ == QLatin1String("RB34"))
        return WersjaObiektuNaDzien(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, szablon);
    return szablon;
}

// Binds the queries of one type to the current unit and period; those of other types keep their
// earlier values. It has to run before the queries are opened.
void TdtmRBZestawQV::UstawParametry(const QString& typ)
{
    const db::MemTable* stan = BiezacyMemMain();
    auto pole = [stan](const char* nazwa) { return stan ? stan->FieldByName(QString::fromLatin1(nazwa)).Value() : QVariant(); };
    const QString baza32 = TabelaBaza32(typ);
    const QString typZapytan = dmRBZestawQVPomocnicze::TypZapytan(typ);
    for (int i = 0; i < m_lista.size(); ++i) {
        // Group and query share an index because the constructor filled m_lista in the order of
        // this list.
        const TGrupaRBZestaw& g = GrupyRBZestaw()[i];
        if (g.Typ != typZapytan)
            continue;
        db::SqlQuery* q = m_lista[i];
        q->Close();
        // Rb-32 and Rb-34 share these queries, so the table is set again for each printout.
        // Without this an Rb-32 printout made after an Rb-34 one would still read QVRB34.
        if (!baza32.isEmpty() && q->objectName().toUpper().startsWith(QLatin1String("QRYRB32")))
            q->MacroByName(QStringLiteral("baza32")).SetValue(baza32);
        q->ParamByName(QStringLiteral("ROK")).SetValue(pole("ROK").toString().trimmed());
        q->ParamByName(QStringLiteral("OKRES")).SetValue(pole("OKRES").toString().trimmed());
        q->ParamByName(QStringLiteral("ID_VEK")).SetValue(pole("ID_VEK"));
        q->ParamByName(QStringLiteral("ID_QV")).SetValue(pole("ID_QV"));
        q->ParamByName(QStringLiteral("KOD")).SetValue(g.Kod);
        // PAR occurs only in one-row groups and VAL1 only in Rb-33, so both are looked up with
        // FindParam and skipped when absent.
        if (db::Param* p = q->FindParam(QStringLiteral("PAR")))
            p->SetValue(g.Par);
        if (db::Param* p = q->FindParam(QStringLiteral("VAL1")))
            p->SetValue(Czesc);
    }
}

// The steps run from cheap to costly: a missing template or an unconfirmed addressee ends the
// printout before any query is opened.
bool TdtmRBZestawQV::PrzygotujWydruk(const QString& szablon)
{
    const QString nazwa = NazwaSzablonu(szablon);
    UstawParametry(Typ);

    const QString sciezka = QDir(KatalogSzablonow()).filePath(nazwa);
    const QString plik = PlikSzablonu(KatalogSzablonow(), nazwa);
    if (plik.isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak pliku definiującego wydruk zestawienia\r\n(") + sciezka + u')', 0x2);
        ZamknijZbiory();
        return false;
    }
    // The report keeps its template between printouts, and the file is read again only when the
    // path differs from the last one loaded.
    if (plik != m_zaladowany) {
        // Cleared before loading, so that after a failed load the next attempt reads the file
        // again instead of taking the old template for a valid one.
        m_zaladowany.clear();
        if (!m_raport.loadTemplate(plik)) {
            PokazKomunikat(QStringLiteral("Błąd odczytu pliku definiującego wydruk zestawienia\r\n(") + sciezka + QStringLiteral(")\r\n") +
                               m_raport.templateError().toString(),
                           0x2);
            ZamknijZbiory();
            return false;
        }
        m_zaladowany = plik;
    }

    // Any result other than 1 ends the printout; the addressee text is fetched only after the
    // choice has been made.
    if (UstalAdresata() != 1) {
        ZamknijZbiory();
        return false;
    }
    m_adresat = AdresatQV();

    // Page visibility lives in the retained template, so all pages are shown first; otherwise
    // pages hidden by an earlier printout would stay hidden.
    std::vector<report::PageSetup>& strony = m_raport.templ().pages();
    for (int i = 0; i < int(strony.size()); ++i)
        m_raport.templ().setPageVisible(i, true);
    if (Typ == QLatin1String("RB30") || Typ == QLatin1String("RB31")) {
        // Pages 2, 4 and 6 hold the form of 2005, pages 1, 3 and 5 the earlier one.
        const bool postac2005 = CzyPostac2005(Typ);
        // The index counts from 0 and pages from 1: i = 1 is page 2, which is even and shown when
        // postac2005 is true, while i = 0 is page 1 and shown when it is false. Pages after the
        // sixth stay visible.
        for (int i = 0; i < int(strony.size()) && i < 6; ++i)
            m_raport.templ().setPageVisible(i, ((i + 1) % 2 == 0) == postac2005);
    }

    for (const TGrupaRBZestaw& g : GrupyRBZestaw()) {
        if (g.Typ != dmRBZestawQVPomocnicze::TypZapytan(Typ))
            continue;
        db::SqlQuery* q = Zapytanie(g.NazwaZapytania());
        // Opening comes after UstawParametry, so the rows belong to the current unit, period and
        // symbol. The report then finds the query by its own name, and a paragraph group also by
        // its "frds" name.
        q->Open();
        m_raport.registerDataSet(g.NazwaZapytania(), q);
        if (g.Rodzaj == TRodzajGrupyRB::Paragrafy)
            m_raport.registerDataSet(g.NazwaZbioru(), q);
    }
    // Comes last because the Rb-33 module switches pages itself, and the reset above would undo
    // its choice.
    if (Modul3x)
        Modul3x->PoczatekDokumentu(m_raport);
    return true;
}

void TdtmRBZestawQV::Drukuj(const QString& szablon)
{
    dmRBZestawQVPomocnicze::Klepsydra klepsydra;
    // Closes the queries however the function is left, by return or by exception. Being declared
    // after the hourglass it is destroyed first, so the wait cursor lasts until the data sets are
    // closed.
    struct Zamknij {
        TdtmRBZestawQV* m;
        ~Zamknij() { m->ZamknijZbiory(); }
    } zamknij{this};
    if (PrzygotujWydruk(szablon) && PokazWydruk)
        PokazWydruk(m_raport);
}

void TdtmRBZestawQV::ZamknijZbiory()
{
    // Goes through the queries of all types, not just those of the chosen one.
    for (db::SqlQuery* q : m_lista) {
        try {
            q->Close();
        } catch (...) {
            // Each data set is closed on its own.
        }
    }
}

QVariant TdtmRBZestawQV::frRBzestawGetValue(const QString& nazwa) const
{
    using namespace dmRBZestawQVPomocnicze;
    const db::MemTable* stan = BiezacyMemMain();
    auto tekstStanu = [stan](const char* pole) { return TekstPola(stan, pole); };
    db::DataSet* vek = Listy() ? Listy()->rxqrVekObs() : nullptr;
    db::DataSet* qv = Listy() ? Listy()->rxqrQVObs() : nullptr;
    if (nazwa == QLatin1String("nazwa_woj"))
        return TekstPola(vek, "Wojewodztwo");
    if (nazwa == QLatin1String("nazwa_powiatu"))
        return TekstPola(vek, "Powiat");
    if (nazwa == QLatin1String("nazwa_gminy"))
        return TekstPola(vek, "Gmina");
    if (nazwa == QLatin1String("regon"))
        return TekstPola(qv, "REGON") + TekstPola(qv, "REGON_2");
    if (nazwa == QLatin1String("nazwa_qv"))
        return TekstPola(qv, "NAZWA");
    if (nazwa == QLatin1String("typ_gminy"))
        return tekstStanu("GT");
    if (nazwa == QLatin1String("typ_powiatu"))
        return tekstStanu("PK");
    if (nazwa == QLatin1String("woj"))
        return tekstStanu("WK");
    if (nazwa == QLatin1String("gmina"))
        return tekstStanu("GK");
    // Only "B" selects the first wording; any other value, an empty one included, gives the
    // second.
    if (nazwa == QLatin1String("typ_vek"))
        return tekstStanu("TYPVEK").trimmed() == QLatin1String("B") ? QStringLiteral("jednostki budżetowej")
                                                                    : QStringLiteral("jednostki samorządu terytorialnego");
    if (nazwa == QLatin1String("data1"))
        return TekstKoncaOkresu(tekstStanu("ROK").trimmed(), tekstStanu("OKRES").trimmed());
    // ROK holds the year without its century: "14" becomes "2014".
    if (nazwa == QLatin1String("rok1"))
        return QStringLiteral("20") + tekstStanu("ROK").trimmed();
    // Known names that print a blank. They are answered here because an invalid value would mark
    // them as unknown to the module.
    if (nazwa == QLatin1String("zwiazek_vek") || nazwa == QLatin1String("typ_zw"))
        return QStringLiteral(" ");
    if (nazwa == QLatin1String("adresatQV"))
        return m_adresat;
    if (nazwa == QLatin1String("czesc"))
        return Czesc;
    if (nazwa == QLatin1String("dzial"))
        return Dzial;
    if (nazwa == QLatin1String("rozdzial"))
        return Rozdzial;
    if (nazwa == QLatin1String("telefon")) {
        if (!KonfiguracjaSzkieletu() || !KonfiguracjaSzkieletu()->IsTel || !Listy())
            return QString();
        db::SqlQuery* dop = Listy()->rxqrQVDopAkt();
        // This query is shared with other users of the lists, so its state is remembered: it is
        // opened only if it was closed, and closed again only if it was opened here.
        const bool byl = dop->Active();
        if (!byl) {
            try {
                // The details of the unit chosen in the main window.
                dop->ParamByName(QStringLiteral("ID_QV")).SetValue(stan ? stan->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant());
                dop->ParamByName(QStringLiteral("ID_VEK")).SetValue(stan ? stan->FieldByName(QStringLiteral("ID_VEK")).Value() : QVariant());
                dop->Open();
            } catch (...) {
                // A failure to read the unit's details costs only the telephone number; the
                // printout goes on with an empty text.
                return QString();
            }
        }
        const QString t = TekstPola(dop, "TELEFON");
        if (!byl)
            dop->Close();
        return t;
    }
    // This name is matched in any letter case, while the names above must match exactly.
    if (nazwa.compare(QLatin1String("JESTROZP_2010_02_03"), Qt::CaseInsensitive) == 0)
        return NowyWzor2010(Typ);
    return {};
}

bool UtworzModulRBZestaw()
{
    // An existing module is kept with its queries and loaded template, and dtmSprawAkt is then
    // left as it is.
    if (dtmRBZestawQV)
        return true;
    try {
        dtmRBZestawQV = new TdtmRBZestawQV();
        // The common print routines must see no open report while the collective printout runs.
        dtmSprawAkt = nullptr;
        return true;
    } catch (...) {
        return false;
    }
}

void ZwolnijModulRBZestaw()
{
    delete dtmRBZestawQV.data();
    dtmRBZestawQV = nullptr;
}
