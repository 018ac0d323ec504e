// The signature module's lifetime, its data sets, podpis.ini, the stored XML and the deleting of
// signatures. Signing is in dmPodpisPodpisywanie.cpp, the verifier in dmPodpisWeryfikacja.cpp.

#include "dmPodpis.h"
#include "dmPodpisWspolne.h"

#include "fmPodpisPIN.h"
#include "uPodpis.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

#include <stdexcept>

// Keeps one shared module object between UtworzModulPodpis and ZwolnijModulPodpis by a count of
// takers, and fills three queries over the main module's connection. OtworzPodpisy opens all three
// for one report; OtworzXml opens the XML query alone, and the part letter filters both signatures
// and XML through WarunekCzesci. EksportujXML writes a report's text to QVSPRAWOZDXML, from where
// those queries read it back. Database failures in these methods leave through PrzekazDalej with a
// place identifier in front. The main module and its connection must exist before this one is
// made.
TdtmPodpis* dtmPodpis = nullptr;

namespace dm_podpis {

int g_uzycia = 0;

// Place identifiers put before the message of an exception passed on.
const char* const kMiejsceOtworz = "{6E1F0C2A-4B7D-4C55-9E0A-2D3B7A51C801}";
// Shared by UsunPodpis and UsunPodpisy, so the identifier alone does not tell which of them
// failed.
const char* const kMiejsceUsun = "{0B8D5E34-91C2-4F6A-8D17-5C2E6A9B3F02}";
const char* const kMiejsceEksport = "{A47C2D19-3E85-4B0F-B6D2-7F19C4E5A803}";

// Called only from catch handlers, as TekstWyjatku is given no exception to describe. The
// exception leaves as a plain Exception, so its original type is lost to callers; a type they must
// recognise has to be caught and rethrown earlier, as EksportujXML does. Being noreturn, it lets
// methods with a result end in the handler without a return.
[[noreturn]] void PrzekazDalej(const char* miejsce)
{
    throw Exception(QLatin1String(miejsce) + QStringLiteral("\r\n") + TekstWyjatku());
}

// The alias carries its own dot: "P." with part "D" gives (P.TYP IS NULL OR TRIM(P.TYP) = '' OR
// P.TYP = :TYP). Rows without a TYP therefore match every part. The outer parentheses keep the ORs
// from escaping the AND of the caller's WHERE.
QString WarunekCzesci(const QString& alias, const QString& czesc)
{
    const QString pusty = QStringLiteral("%1TYP IS NULL OR TRIM(%1TYP) = ''").arg(alias);
    return czesc.isEmpty() ? QLatin1Char('(') + pusty + QLatin1Char(')')
                           : QLatin1Char('(') + pusty + QStringLiteral(" OR ") + alias + QStringLiteral("TYP = :TYP)");
}

// Opens the query on the report's own XML rows (TYPPODPISU 0 or empty) of the part.
void OtworzWlasneXml(db::SqlQuery* q, int idSpraw, const QString& czesc)
{
    q->Close();
    // The lowest ID_SPRAWXML comes first, the same row EksportujXML picks with MIN for a whole
    // report. With a part given, rows without TYP are in the result too, so the first row need not
    // carry the part's letter.
    q->SetSQL(QStringLiteral("SELECT * FROM QVSPRAWOZDXML WHERE IDSPRAW = :IDSPRAW AND "
                             "(TYPPODPISU IS NULL OR TYPPODPISU = 0) AND %1 ORDER BY ID_SPRAWXML")
                  .arg(WarunekCzesci(QString(), czesc)));
    q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    // :TYP stands in the text only when the part is not empty, so this test must stay in step with
    // WarunekCzesci.
    if (!czesc.isEmpty())
        q->ParamByName(QStringLiteral("TYP")).SetAsString(czesc);
    q->Open();
}

} // namespace dm_podpis

namespace dm_podpis_wspolne {

// Empty when there is no configuration; the paths built on it for podpis.ini and a relative
// library are then relative to the working directory.
QString FolderGlowny()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k ? k->PathMain : QString();
}

QString FolderTymczasowy()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k ? k->PathTemp : QString();
}

// Matches the empty test of WarunekCzesci: a null text and one of spaces both mean no part.
bool CzyCzescPusta(const QString& typ)
{
    return typ.trimmed().isEmpty();
}

} // namespace dm_podpis_wspolne

// The initialisers run before the check in the body, so each tests dtmMainQV itself. The queries
// are children of this object and are freed with it, also when the body throws.
TdtmPodpis::TdtmPodpis(QObject* parent)
    : QObject(parent), QueryPodpisy(new db::SqlQuery(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, this)),
      QueryXML(new db::SqlQuery(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, this)),
      QuerySprawozd(new db::SqlQuery(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, this))
{
    setObjectName(QStringLiteral("dtmPodpis"));
    if (!dtmMainQV || !dtmMainQV->DB_QV())
        throw std::runtime_error("no program database");
    QueryPodpisy->setObjectName(QStringLiteral("QueryPodpisy"));
    QueryXML->setObjectName(QStringLiteral("QueryXML"));
    QuerySprawozd->setObjectName(QStringLiteral("QuerySprawozd"));
    QueryPodpisy->AddCalculatedField(QStringLiteral("CZY_KWALIFIKOWANY_Fmt"), db::FieldType::String, 3);
    QueryPodpisy->AddCalculatedField(QStringLiteral("ZUPOWAZNIENIA_"), db::FieldType::String, 3);
    // Only the value 1 gives "Tak". Both source columns come from P.* in OtworzPodpisy, so a
    // narrower column list there must keep them.
    QueryPodpisy->OnCalcFields = [](db::DataSet& d) {
        auto takNie = [&d](const char* pole) {
            return d.FieldByName(QLatin1String(pole)).AsInteger() == 1 ? QStringLiteral("Tak") : QStringLiteral("Nie");
        };
        d.FieldByName(QStringLiteral("CZY_KWALIFIKOWANY_Fmt")).SetAsString(takNie("CZY_KWALIFIKOWANY"));
        d.FieldByName(QStringLiteral("ZUPOWAZNIENIA_")).SetAsString(takNie("ZUPOWAZNIENIA"));
    };
}

TdtmPodpis::~TdtmPodpis()
{
    ZwolnijPIN();
    // The module is a child of the application object and can be destroyed without
    // ZwolnijModulPodpis; clearing the pointer here keeps it from dangling.
    if (dtmPodpis == this)
        dtmPodpis = nullptr;
}

db::Connection* TdtmPodpis::Baza() const
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

void TdtmPodpis::OtworzPodpisy(int idSpraw, const QString& czesc)
{
    using namespace dm_podpis;
    try {
        QueryPodpisy->Close();
        // The left join keeps signatures whose ID_WERYFIKACJA has no dictionary row; their W
        // columns are NULL.
        QueryPodpisy->SetSQL(QStringLiteral("SELECT P.*, W.KOD AS KOD_WERYFIKAC, W.DATA_POCZ AS DATA_POCZ_WERYFIKAC, "
                                            "W.DATA_KONC AS DATA_KONC_WERYFIKAC, W.NAZWA AS NAZWA_WERYFIKAC "
                                            "FROM QVSPRAWOZDEPODPIS P LEFT JOIN S_EPODPIS_WERYFIKAC W "
                                            "ON W.ID_WERYFIKACJA = P.ID_WERYFIKACJA WHERE P.IDSPRAW = :IDSPRAW AND %1 "
                                            "ORDER BY P.DATA_WAZNOSCI, P.NAZWA, P.ID_EPODPIS")
                                 .arg(WarunekCzesci(QStringLiteral("P."), czesc)));
        QueryPodpisy->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        if (!czesc.isEmpty())
            QueryPodpisy->ParamByName(QStringLiteral("TYP")).SetAsString(czesc);
        QueryPodpisy->Open();

        OtworzWlasneXml(QueryXML, idSpraw, czesc);

        QuerySprawozd->Close();
        // A unit with several QVDOP rows repeats the header once for each, and HISTORIA decides
        // which comes first. The part plays no role here.
        QuerySprawozd->SetSQL(QStringLiteral("SELECT S.*, D.URZAD, D.NAZWA_S, D.TYP_QV, D.HISTORIA FROM QVSPRAWOZD S "
                                             "LEFT JOIN QVDOP D ON D.ID_QV = S.ID_QV WHERE S.IDSPRAW = :IDSPRAW "
                                             "ORDER BY D.HISTORIA DESC"));
        QuerySprawozd->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        QuerySprawozd->Open();
    } catch (...) {
        PrzekazDalej(kMiejsceOtworz);
    }
}

void TdtmPodpis::OtworzXml(int idSpraw, const QString& czesc)
{
    using namespace dm_podpis;
    try {
        OtworzWlasneXml(QueryXML, idSpraw, czesc);
    } catch (...) {
        PrzekazDalej(kMiejsceOtworz);
    }
}

namespace dm_podpis {

// A missing key and a blank one both come back empty, which CzytajBiblioteke takes as "use the
// default" and WczytajProfile as the end of the list.
QString CzytajPodpisIni(const QString& sekcja, const QString& klucz)
{
    TProfile ini;
    ini.SetFileName(QDir(dm_podpis_wspolne::FolderGlowny()).filePath(QStringLiteral("podpis.ini")));
    ini.SetSection(sekcja);
    ini.SetEntry(klucz);
    ini.SetDefaultText(QString());
    return ini.Text().trimmed();
}

} // namespace dm_podpis

void TdtmPodpis::CzytajBiblioteke()
{
    Biblioteka = dm_podpis::CzytajPodpisIni(QStringLiteral("Podpis"), QStringLiteral("Dll"));
    // Three cases: empty takes the copy beside the program, a relative "lib/x.so" is placed under
    // the main folder, and an absolute path stays as written.
    if (Biblioteka.isEmpty())
        Biblioteka = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libXmlpodpis.so"));
    else if (QDir::isRelativePath(Biblioteka))
        Biblioteka = QDir(dm_podpis_wspolne::FolderGlowny()).filePath(Biblioteka);
}

void TdtmPodpis::WczytajProfile()
{
    // Cleared before the early return, so without a PIN dialog the call sets Biblioteka and leaves
    // no profile from an earlier one.
    Profil.clear();
    CzytajBiblioteke();
    auto czytaj = dm_podpis::CzytajPodpisIni;
    if (!frmPodpisPIN)
        return;
    frmPodpisPIN->WyczyscProfile();
    // The first entry has no number: Profil, Nazwa, Rola, then Profil1, Nazwa1, Rola1 and so on.
    // The first empty Profil ends the list, so with Profil1 and Profil3 but no Profil2 the last is
    // not read.
    for (int n = 0;; ++n) {
        const QString k = n == 0 ? QString() : QString::number(n);
        const QString profil = czytaj(QStringLiteral("Profil"), QStringLiteral("Profil") + k);
        if (profil.isEmpty())
            break;
        frmPodpisPIN->DodajProfil(profil, czytaj(QStringLiteral("Profil"), QStringLiteral("Nazwa") + k),
                                  czytaj(QStringLiteral("Profil"), QStringLiteral("Rola") + k));
    }
    if (frmPodpisPIN->cbProfile->count() > 0)
        frmPodpisPIN->cbProfile->setCurrentIndex(0);
    Profil = frmPodpisPIN->Profil();
}

bool TdtmPodpis::UsunPodpis(int idEPodpis)
{
    try {
        db::Connection* c = Baza();
        db::Transaction t(c);
        // Read before the delete, because the report and signer are needed afterwards to find the
        // "W" row. An unknown identifier deletes nothing and still gives true.
        QSqlQuery q = c->exec(QStringLiteral("SELECT IDSPRAW, TYP, PODPISUJACY FROM QVSPRAWOZDEPODPIS WHERE ID_EPODPIS = ?"), {idEPodpis});
        const bool czescD = q.next() && q.value(1).toString().trimmed() == QLatin1String("D");
        const QVariant idSpraw = czescD ? q.value(0) : QVariant();
        const QVariant podpisujacy = czescD ? q.value(2) : QVariant();
        q.finish();
        c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS WHERE ID_EPODPIS = ?"), {idEPodpis});
        // A report signed in parts lists only its "D" signatures: the signer's "W" signature made
        // with it goes too, or it would stay unseen and refuse his next signing as a duplicate.
        if (czescD) {
            // Takes the nearest later "W" of the same signer: with D 10, W 11, D 20, W 21,
            // deleting 10 removes 11 and leaves 21. MIN returns a row even when nothing matches,
            // hence the null test below.
            QSqlQuery w = c->exec(QStringLiteral("SELECT MIN(ID_EPODPIS) FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = ? AND TYP = 'W' "
                                                 "AND PODPISUJACY = ? AND ID_EPODPIS > ?"),
                                  {idSpraw, podpisujacy, idEPodpis});
            const QVariant idW = w.next() ? w.value(0) : QVariant();
            w.finish();
            if (!idW.isNull())
                c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS WHERE ID_EPODPIS = ?"), {idW});
        }
        t.commit();
    } catch (...) {
        dm_podpis::PrzekazDalej(dm_podpis::kMiejsceUsun);
    }
    return true;
}

// Unlike UsunPodpis, this removes the stored XML as well, whatever its TYPPODPISU, so QueryXML
// finds no row for the report until a new export.
void TdtmPodpis::UsunPodpisy(int idSpraw)
{
    try {
        db::Transaction t(Baza());
        Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = ?"), {idSpraw});
        Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"), {idSpraw});
        t.commit();
    } catch (...) {
        dm_podpis::PrzekazDalej(dm_podpis::kMiejsceUsun);
    }
}

QString TdtmPodpis::EksportujXML(int idSpraw, const QString& czesc)
{
    try {
        QString element;
        // Line ends go before both storing and returning, so the caller gets exactly the text that
        // is in the table.
        const QString xml = UsunKonceLinii(WywolajEksportXML(idSpraw, element, 0, czesc));
        // An empty document is never stored: the signing stops on it.
        if (xml.isEmpty())
            return xml;
        db::Connection* c = Baza();
        // A whole report reuses its existing row, which keeps its ID_SPRAWXML; a part gets a new
        // row with each export.
        if (czesc.isEmpty()) {
            QSqlQuery q = c->exec(QStringLiteral("SELECT MIN(ID_SPRAWXML) FROM QVSPRAWOZDXML WHERE IDSPRAW = ? AND "
                                                 "(TYPPODPISU IS NULL OR TYPPODPISU = 0) AND (TYP IS NULL OR TRIM(TYP) = '')"),
                                  {idSpraw});
            const QVariant id = q.next() ? q.value(0) : QVariant();
            if (!id.isNull()) {
                c->exec(QStringLiteral("UPDATE QVSPRAWOZDXML SET WYEKSPORTOWANY_XML = ?, XMLELEMENTID = ? WHERE ID_SPRAWXML = ?"),
                        {xml, element, id});
                return xml;
            }
        }
        // TYPPODPISU 0 is what makes OtworzWlasneXml find the row; a whole report stores NULL as
        // TYP, which WarunekCzesci accepts.
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, TYP, XMLELEMENTID, WYEKSPORTOWANY_XML, TYPPODPISU, "
                               "CZY_EPODPISANE) VALUES (?, ?, ?, ?, 0, 0)"),
                {idSpraw, czesc.isEmpty() ? QVariant() : QVariant(czesc), element, xml});
        return xml;
    } catch (const BladPlikuXml&) {
        // A text the document cannot carry: the caller shows it; nothing was stored.
        throw;
    } catch (...) {
        dm_podpis::PrzekazDalej(dm_podpis::kMiejsceEksport);
    }
}

// May be called with no dialog open: deleting null does nothing, and the reset pointer makes
// WczytajProfile skip the profiles.
void TdtmPodpis::ZwolnijPIN()
{
    // The batch of this PIN ends with it.
    ZakonczPodpisywanie(Biblioteka);
    delete frmPodpisPIN;
    frmPodpisPIN = nullptr;
}

// Each true must be paired with one ZwolnijModulPodpis; after false nothing was counted.
bool UtworzModulPodpis()
{
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        try {
            if (!dtmPodpis) {
                dtmPodpis = new TdtmPodpis(QCoreApplication::instance());
                // A count left from a module destroyed by its parent must not carry over to the
                // new one.
                dm_podpis::g_uzycia = 0;
            }
            ++dm_podpis::g_uzycia;
            return true;
        } catch (...) {
            delete dtmPodpis;
            dtmPodpis = nullptr;
        }
    }
    // The cursor is back before the box shows.
    PokazKomunikat(QStringLiteral("Niepowodzenie przy dostępie do modułu!"), 0x2 | 0x10);
    return false;
}

bool ZwolnijModulPodpis()
{
    try {
        // Two takers go 2 to 1 and the module stays, then 1 to 0 and it is freed. A surplus call
        // reaches -1, is set back to 0 and deletes null, which does nothing.
        if (--dm_podpis::g_uzycia <= 0) {
            dm_podpis::g_uzycia = 0;
            delete dtmPodpis;
            dtmPodpis = nullptr;
        }
        return true;
    } catch (...) {
        PokazKomunikat(QStringLiteral("Niepowodzenie przy dostępie do modułu!"), 0x2 | 0x10);
        return false;
    }
}
