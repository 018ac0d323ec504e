// Batch signing: 100 approved Rb-27S reports of 500 rows signed through
// TdtmPodpis::PodpiszSprawozdanie (the dialog filled as the PIN dialog leaves it, the signing
// library loaded by its path, every signature verified over the stored XML before it is stored,
// the diagnostic entries written to except.log), against the same 100 stored documents signed by
// xmlsec's C API in a bare loop with the same key, loaded once, and the same signature template.
// The first run also builds and stores each report's XML, a part then timed alone; the later runs
// sign over the stored XML (the signatures deleted between runs). Best of five rounds, the sides
// alternating (a shared machine's load moves single runs by a third); SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: at most 1.3 times the like-for-like loop, which reads
// each report's stored XML from the database (the program signs over what is stored, never over a
// copy of its own), signs, verifies and stores each signature as the program does (its row and the
// report's flag, one committed transaction a report); the same loop over the documents held in
// memory, and the loops that only sign, and sign and verify without storing, are shown beside it.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "CertyfikatyPodpisu.h"

#include "dispatch/sign/dmPodpis.h"
#include "dispatch/sign/fmPodpisPIN.h"

#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "platform/sign/XmlSecInit.h"
#include "platform/sign/XmlSigner.h"

#include "platform/db/connection/Connection.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstdio>

namespace bench_signing {

constexpr int kSprawozdan = 100;
constexpr int kWierszy = 500;

void Wypelnij(db::Connection* c)
{
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
    c->startTransaction();
    QSqlQuery nag(c->database());
    nag.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAROZP, DATAZAK, "
                               "DAT_SKW, OPERATOR, NODATA, AUTOSUM, CZAST) VALUES (?, 5, 1, '11', '1', 0, 'D', 0, ?, ?, ?, ?, 'ADM', 'N', 'N', 0)"));
    QSqlQuery d2(c->database());
    d2.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, "
                              "DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11, R11Z, R11R) "
                              "VALUES (?, 5, 1, '123456789', '00005', '12', '61', '01', '1', '1', '11', '1', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, "
                              "0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    const QDate koniec(2011, 3, 31);
    for (int i = 0; i < kSprawozdan; ++i) {
        const int id = 1001 + i;
        for (const QVariant& v : QVariantList{id, i, koniec, koniec.addDays(10), koniec})
            nag.addBindValue(v);
        if (!nag.exec())
            std::printf("insert: %s\n", qPrintable(nag.lastError().text()));
        for (int w = 0; w < kWierszy; ++w) {
            const QString dzial = QString::number(750 + (w / 40) * 4);
            const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 40 + 1, 2, 10, QLatin1Char('0'));
            const QString par = QStringLiteral("%1").arg(1 + (w % 40) * 2, 3, 10, QLatin1Char('0'));
            for (const QVariant& v : QVariantList{id, koniec, dzial, rozdzial, par, 100.07 + w, 12.25 + i, 1234.5, 0.01 * w})
                d2.addBindValue(v);
            if (!d2.exec())
                std::printf("insert: %s\n", qPrintable(d2.lastError().text()));
        }
    }
    c->commit();
}

// The signature template: a signature of the batch with its computed values emptied; the report's
// reference is put in for each document.
QByteArray Szablon(const QByteArray& podpisany)
{
    QString s = QString::fromUtf8(podpisany);
    const qsizetype od = s.indexOf(QStringLiteral("<ds:Signature"));
    const qsizetype doo = s.indexOf(QStringLiteral("</ds:Signature>"));
    s = s.mid(od, doo + 15 - od);
    for (const char* element : {"DigestValue", "SignatureValue", "X509Certificate"}) {
        const QRegularExpression wzor(QStringLiteral("(<ds:%1[^>]*>)[^<]*(</ds:%1>)").arg(QLatin1String(element)));
        s.replace(wzor, QStringLiteral("\\1\\2"));
    }
    return s.toUtf8();
}

void RejestrujId(xmlDocPtr doc, xmlNodePtr n)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttrPtr a = xmlHasProp(n, BAD_CAST "Id")) {
            xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
            if (v && !xmlGetID(doc, v))
                xmlAddID(nullptr, doc, v, a);
            xmlFree(v);
        }
        RejestrujId(doc, n->children);
    }
}

xmlDocPtr Dokument(const QByteArray& tekst)
{
    xmlDocPtr doc = xmlReadMemory(tekst.constData(), int(tekst.size()), nullptr, nullptr, XML_PARSE_NONET);
    RejestrujId(doc, xmlDocGetRootElement(doc));
    return doc;
}

// Stores the signature of a signed document bare: its row and the report's flag, one transaction.
using Zapis = std::function<void(qsizetype dokument, QByteArrayView podpisany)>;
// A document and its element's reference.
using Dokumenty = QList<std::pair<QByteArray, QByteArray>>;
// Reads the i-th document bare from the database, as it is stored.
using Odczyt = std::function<std::pair<QByteArray, QByteArray>(qsizetype dokument)>;

// The bare loop: each stored document (held in memory, or read from the database by czytaj) with
// the template, Ids registered, signed, written out; with sprawdz, the written document is read
// again and its signature verified with the same key; with zapisz, the signature is then stored.
qint64 Surowo(const Dokumenty& dokumenty, const QByteArray& szablon, const QByteArray& wzorOdwolania, xmlSecKeyPtr klucz,
              bool sprawdz, const Zapis& zapisz = {}, const Odczyt& czytaj = {})
{
    qint64 bajty = 0;
    for (qsizetype i = 0; i < dokumenty.size(); ++i) {
        const auto [xml, odwolanie] = czytaj ? czytaj(i) : dokumenty.at(i);
        QByteArray t = szablon;
        t.replace(wzorOdwolania, "URI=\"" + odwolanie + "\"");
        xmlDocPtr doc = Dokument("<PaczkaSprawozdan>" + xml + "<Podpisz>" + t + "</Podpisz></PaczkaSprawozdan>");
        xmlNodePtr podpis = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        ctx->signKey = xmlSecKeyDuplicate(klucz);
        if (xmlSecDSigCtxSign(ctx, podpis) < 0)
            std::printf("xmlsec: signing failed\n");
        xmlChar* wynik = nullptr;
        int rozmiar = 0;
        xmlDocDumpMemory(doc, &wynik, &rozmiar);
        bajty += rozmiar;
        xmlSecDSigCtxDestroy(ctx);
        xmlFreeDoc(doc);
        if (sprawdz) {
            xmlDocPtr odczyt = Dokument(QByteArray(reinterpret_cast<const char*>(wynik), rozmiar));
            xmlSecDSigCtxPtr w = xmlSecDSigCtxCreate(nullptr);
            w->signKey = xmlSecKeyDuplicate(klucz);
            if (xmlSecDSigCtxVerify(w, xmlSecFindNode(xmlDocGetRootElement(odczyt), xmlSecNodeSignature, xmlSecDSigNs)) < 0
                || w->status != xmlSecDSigStatusSucceeded)
                std::printf("xmlsec: verification failed\n");
            xmlSecDSigCtxDestroy(w);
            xmlFreeDoc(odczyt);
        }
        if (zapisz)
            zapisz(i, QByteArrayView(reinterpret_cast<const char*>(wynik), rozmiar));
        xmlFree(wynik);
    }
    return bajty;
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    QTemporaryDir dir;
    CertyfikatyPodpisu klucze(dir.filePath(QStringLiteral("klucze")));
    if (!klucze.ok()) {
        std::printf("keys: %s\n", qPrintable(klucze.blad()));
        return;
    }
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Modul().DB_QV();
    Wypelnij(c);
    UstawBazeUprawnien(nullptr);
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

    TKonfiguracja konfiguracja;
    konfiguracja.PathMain = dir.path();
    konfiguracja.PathTemp = dir.path();
    UstawKonfiguracjeSzkieletu(&konfiguracja);
    qputenv("WENDRAL_WININI", dir.filePath(QStringLiteral("win.ini")).toUtf8());
    TProfile ini;
    ini.SetFileName(dir.filePath(QStringLiteral("podpis.ini")));
    ini.SetSection(QStringLiteral("Podpis"));
    ini.SetEntry(QStringLiteral("Dll"));
    ini.SetText(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../libXmlpodpis.so")));
    ini.SetSection(QStringLiteral("Weryfikacja"));
    ini.SetEntry(QStringLiteral("Zaufane"));
    ini.SetText(klucze.ca());
    // The diagnostic entries are written as the program writes them.
    TAppException reporter;
    reporter.SetErrorLog(dir.filePath(QStringLiteral("except.log")));
    UstawAppException(&reporter);

    const QString p12 = klucze.p12(QStringLiteral("wazny"));
    TfrmPodpisPIN dialog;
    dialog.DodajProfil(p12, QStringLiteral("Jan Kowalski"), QStringLiteral("Skarbnik"));
    dialog.cbProfile->setCurrentIndex(0);
    dialog.MaskEdit1->setText(QString::fromLatin1(CertyfikatyPodpisu::haslo()));
    dialog.done(QDialog::Accepted);
    UtworzModulPodpis();
    if (!dtmPodpis->RozpocznijPodpisywanie(&dialog)) {
        std::printf("the signing library did not start\n");
        return;
    }

    auto podpiszWszystkie = [&] {
        for (int i = 0; i < kSprawozdan; ++i)
            if (!dtmPodpis->PodpiszSprawozdanie(1001 + i, &dialog, QStringLiteral("D")))
                std::printf("report %d not signed\n", 1001 + i);
    };
    QElapsedTimer t;
    t.start();
    podpiszWszystkie();
    const double zEksportem = t.nsecsElapsed() / 1e9;

    // What the first run has beyond the later ones: each report's XML built and stored once. Timed
    // alone over the same reports (their XML rows made again), so that the first run's figure
    // reads as this part and a signing run.
    c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS"));
    c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDXML"));
    t.restart();
    for (int i = 0; i < kSprawozdan; ++i)
        if (dtmPodpis->EksportujXML(1001 + i, QString()).isEmpty())
            std::printf("report %d: no XML\n", 1001 + i);
    const double samEksport = t.nsecsElapsed() / 1e9;

    // The stored documents and the template, for the bare loop.
    Dokumenty dokumenty;
    QList<std::pair<int, int>> raporty;   // IDSPRAW, ID_SPRAWXML
    QSqlQuery q = c->exec(QStringLiteral("SELECT WYEKSPORTOWANY_XML, XMLELEMENTID, IDSPRAW, ID_SPRAWXML FROM QVSPRAWOZDXML ORDER BY IDSPRAW"));
    while (q.next()) {
        dokumenty.append({q.value(0).toString().toUtf8(), q.value(1).toString().trimmed().toUtf8()});
        raporty.append({q.value(2).toInt(), q.value(3).toInt()});
    }
    // The statements are prepared in each transaction: the server's driver ties a statement to the
    // transaction it was prepared in.
    QSqlDatabase baza = c->database();
    const Zapis zapisz = [&](qsizetype i, QByteArrayView podpisany) {
        const qsizetype od = podpisany.indexOf("<Podpisz>") + 9;
        const qsizetype doo = podpisany.indexOf("</Podpisz>", od);
        baza.transaction();
        QSqlQuery wstaw(baza);
        wstaw.prepare(QStringLiteral("INSERT INTO QVSPRAWOZDEPODPIS (IDSPRAW, ID_SPRAWXML, TYP, DANE, ROLA, PODPISUJACY, DATA_WAZNOSCI, "
                                     "CZY_KWALIFIKOWANY, ZUPOWAZNIENIA) VALUES (?, ?, NULL, ?, 'Skarbnik', 'Jan Kowalski', ?, 0, 0)"));
        QSqlQuery oznacz(baza);
        oznacz.prepare(QStringLiteral("UPDATE QVSPRAWOZDXML SET CZY_EPODPISANE = 1 WHERE IDSPRAW = ?"));
        for (const QVariant& v : QVariantList{raporty.at(i).first, raporty.at(i).second, QString::fromUtf8(podpisany.sliced(od, doo - od)),
                                              QDate::currentDate()})
            wstaw.addBindValue(v);
        oznacz.addBindValue(raporty.at(i).first);
        if (!wstaw.exec() || !oznacz.exec() || !baza.commit())
            std::printf("bare store: %s %s\n", qPrintable(wstaw.lastError().text()), qPrintable(oznacz.lastError().text()));
    };
    // The report's own XML row read bare, one statement outside a transaction, as the program reads
    // it before signing.
    const Odczyt czytaj = [&](qsizetype i) {
        QSqlQuery x(baza);
        x.prepare(QStringLiteral("SELECT WYEKSPORTOWANY_XML, XMLELEMENTID, ID_SPRAWXML FROM QVSPRAWOZDXML WHERE IDSPRAW = ?"));
        x.addBindValue(raporty.at(i).first);
        if (!x.exec() || !x.next())
            std::printf("bare read: %s\n", qPrintable(x.lastError().text()));
        return std::pair{x.value(0).toString().toUtf8(), x.value(1).toString().trimmed().toUtf8()};
    };
    sign::xmlsig::initialise();
    sign::SigningKey kluczProgramu;
    kluczProgramu.load(p12, CertyfikatyPodpisu::haslo());
    sign::SignOptions opcje;
    opcje.wrapRoot = QStringLiteral("PaczkaSprawozdan");
    opcje.container = QStringLiteral("Podpisz");
    const sign::SignResult wzor = sign::signElement(dokumenty.value(0).first, QString::fromUtf8(dokumenty.value(0).second), kluczProgramu, opcje);
    const QByteArray szablon = Szablon(wzor.document);
    const QByteArray wzorOdwolania = "URI=\"" + dokumenty.value(0).second + "\"";
    xmlSecKeyPtr klucz = xmlSecCryptoAppKeyLoad(p12.toLocal8Bit().constData(), xmlSecKeyDataFormatPkcs12,
                                                CertyfikatyPodpisu::haslo().constData(), nullptr, nullptr);
    if (!klucz || dokumenty.size() != kSprawozdan) {
        std::printf("setup failed (%lld documents)\n", static_cast<long long>(dokumenty.size()));
        return;
    }

    double program = 1e9, surowo = 1e9, zeSprawdzeniem = 1e9, zZapisem = 1e9, zOdczytem = 1e9;
    qint64 bajty = 0;
    for (int runda = 0; runda < 5; ++runda) {
        c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS"));
        bench_pomiar::Najlepszy([&] { Surowo(dokumenty, szablon, wzorOdwolania, klucz, true, zapisz); }, &zZapisem);
        c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS"));
        bench_pomiar::Najlepszy(podpiszWszystkie, &program);
        c->exec(QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS"));
        bench_pomiar::Najlepszy([&] { Surowo(dokumenty, szablon, wzorOdwolania, klucz, true, zapisz, czytaj); }, &zOdczytem);
        bench_pomiar::Najlepszy([&] { bajty = Surowo(dokumenty, szablon, wzorOdwolania, klucz, false); }, &surowo);
        bench_pomiar::Najlepszy([&] { Surowo(dokumenty, szablon, wzorOdwolania, klucz, true); }, &zeSprawdzeniem);
    }
    xmlSecKeyDestroy(klucz);
    QSqlQuery ile = c->exec(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS"));
    std::printf("%s: %d reports of %d rows, %d signatures stored; first run with the XML built: %.3f s\n", qPrintable(nazwa),
                kSprawozdan, kWierszy, ile.next() ? ile.value(0).toInt() : 0, zEksportem);
    std::printf("%s: of the first run, the XML of the reports built and stored %.3f s (timed alone), the rest is signing as in the "
                "later runs\n",
                qPrintable(nazwa), samEksport);
    // Against the loop that only signs, and the next line against one that also verifies, for
    // comparison; the goal is set against the third.
    std::printf("%s: PodpiszSprawozdanie over the stored XML %.3f s, bare xmlsec loop that only signs %.3f s (%lld bytes), "
                "%.2f times as long\n",
                qPrintable(nazwa), program, surowo, static_cast<long long>(bajty), program / surowo);
    // Verifying before storing repeats the canonicalisation and digests of the whole document.
    std::printf("%s: bare xmlsec loop signing and verifying %.3f s, ratio %.2f (no goal: without storing)\n", qPrintable(nazwa),
                zeSprawdzeniem, program / zeSprawdzeniem);
    // The same loop storing each signature with a commit of its own, as the program keeps every
    // signed report at once, over the documents held in memory.
    std::printf("%s: bare loop signing, verifying and storing each signature %.3f s, ratio %.2f (no goal: the XML not read)\n",
                qPrintable(nazwa), zZapisem, program / zZapisem);
    // The like-for-like yardstick: the same loop reading each report's XML from the database first.
    std::printf("%s: bare loop reading each stored XML, signing, verifying and storing %.3f s, ratio %.2f %s\n",
                qPrintable(nazwa), zOdczytem, program / zOdczytem,
                bench_pomiar::CelIlorazu(program / zOdczytem, "at most 1.3").constData());

    ZwolnijModulPodpis();
    UstawAppException(nullptr);
    UstawBiezacegoUzytkownika({}, {});
    UstawKonfiguracjeSzkieletu(nullptr);
}

} // namespace bench_signing

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_signing.fdb"), bench_signing::Pomiar);
}
