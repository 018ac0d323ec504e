// Reading archives from the fixture writer into the workstation's slice, in both storage modes: the
// headers with their keys, subtypes and markers, the parameters, signatories and errors under the
// new keys, the plan and the units, another slice untouched; broken reads that leave the slice as
// it was; the marking of non-standard reports, the header's description, the copy of XML and
// signature rows into the database and the zero fill of Rb-Z rows.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "RejestrTestowy.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// A named namespace: the suites of this folder are compiled together in batches.
namespace odczyt_archiwum_testy {

// A workstation of a supervising unit of kind "G" with the import module reading members from a
// folder of its own, boxes answered by their default button and recorded.
struct Odczyt {
    StanowiskoImportu s;
    QTemporaryDir dir;
    ScriptedResponder odpowiedzi;
    TdtmUnArchQV modul;

    explicit Odczyt(const QString& engine) : s(engine)
    {
        // The supervising unit's kind the buffer tests check the paragraphs of the rows against.
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
        modul.UstawKatalogDbf(Czlony());
        modul.RokPliku = QStringLiteral("24");
        modul.OkresPliku = QStringLiteral("2");
    }
    QString Czlony() const { return dir.filePath(QStringLiteral("czlony")); }
    db::Connection* Bufor() const { return modul.DBi_QV(); }
    int Moj() const { return modul.BufId(); }
    int Obcy() const { return modul.BufId() + 1000; }

    // Writes the archive and unpacks it into the member folder (emptied first); its name.
    QString Rozpakuj(const fixtury::Opis& o, fixtury::Usterka usterka = fixtury::Usterka::Brak, const QString& czlon = QStringLiteral("D"))
    {
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath(QStringLiteral("nadawca")), dir.filePath(QStringLiteral("arch")),
                                                         usterka, czlon);
        QDir(Czlony()).removeRecursively();
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        const zip::ExtractResult r = zip::extract(w.archiwum, Czlony(), opcje);
        if (!r.ok())
            qFatal("cannot unpack %s: %s", qPrintable(w.nazwa), qPrintable(r.error));
        return w.nazwa;
    }
    // The member file of the letter in the member folder.
    QString Czlon(const QString& archiwum, QChar litera) const { return litera + archiwum.mid(1, archiwum.size() - 5) + QStringLiteral(".DBF"); }
    void Wczytaj(const QString& plik) { modul.WczytajDoBufora(plik, false, Czlony()); }
    // An unpacked archive is read by its header member, as the wizard selects it.
    void WczytajArchiwum(const QString& archiwum) { Wczytaj(Czlon(archiwum, u'X')); }

    QStringList Teksty() const { return odpowiedzi.texts(); }
    int Ile(const QString& tabela, int bufId, const QString& warunek = QStringLiteral("1 = 1"), const QVariantList& wartosci = {}) const
    {
        return testdb::count(Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND %2").arg(tabela, warunek),
                             QVariantList{bufId} + wartosci);
    }
    // The column values of the slice's rows, each row joined by "/", in the order given.
    QStringList Wiersze(const QString& tabela, int bufId, const QString& kolumny, const QString& porzadek) const
    {
        QStringList out;
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ? ORDER BY %3").arg(kolumny, tabela, porzadek), {bufId});
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < q.record().count(); ++i)
                w << q.value(i).toString().trimmed();
            out << w.join(u'/');
        }
        return out;
    }
    // What a slice holds: its rows per table and its headers.
    QStringList Stan(int bufId) const
    {
        QStringList out;
        for (const char* t : {"BUF_QVSPRAWOZD", "BUF_QVSPRAWOZDPARAMS", "BUF_QVSPRAWOZDPODPISY", "BUF_QVBLEDY", "BUF_QVSPRAWPLAN",
                              "BUF_QVOBS", "BUF_QVDOP", "BUF_QVD2", "BUF_QVW2"})
            out << QStringLiteral("%1: %2").arg(QLatin1String(t)).arg(Ile(QLatin1String(t), bufId));
        return out + Wiersze(QStringLiteral("BUF_QVSPRAWOZD"), bufId, QStringLiteral("IDSPRAW, TYPSPR, PODTYP, ZDARZIMP"),
                             QStringLiteral("IDSPRAW"));
    }
    // The IDSPRAW of the slice's header of the type (and subtype, when given).
    int IdSpraw(const QString& typ, int bufId) const
    {
        return testdb::value(Bufor(), QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = ? AND BUF_ID = ?"), {typ, bufId}).toInt();
    }
};

// The database refuses the rows of the table that meet the condition (on NEW).
void Odmawiaj(db::Connection* baza, const QString& tabela, const QString& warunek)
{
    if (baza->isServer()) {
        baza->exec(QStringLiteral("CREATE OR ALTER EXCEPTION E_ODMOWA_TESTU 'Wiersz odrzucony przez test.'"));
        baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_%1 FOR %1 BEFORE INSERT AS BEGIN IF (%2) THEN EXCEPTION E_ODMOWA_TESTU; END")
                       .arg(tabela, warunek));
    } else {
        baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'Wiersz odrzucony przez test.'); END")
                       .arg(tabela, warunek));
    }
}

fixtury::Jednostka Jednostka(int idQv)
{
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = QStringLiteral("12345678%1").arg(idQv % 10);
    j.regon2 = QStringLiteral("000%1").arg(idQv, 2, 10, QLatin1Char('0'));
    j.nazwa = QStringLiteral("Jednostka %1").arg(idQv);
    return j;
}

fixtury::Sprawozdanie Raport(const QString& typ, int podtyp = 0, const QList<QVariantMap>& wiersze = {})
{
    fixtury::Sprawozdanie s;
    s.typ = typ;
    s.podtyp = podtyp;
    s.wiersze = wiersze;
    return s;
}

// Two units of a whole R archive: unit 7 with Rb-27S (0), Rb-30 (1, subtype in the plan), Rb-31
// (2, subtype not in the plan) and Rb-U (3, sent with ZdarzImp -1); unit 8 with Rb-28S and a
// combined balance header.
fixtury::Opis DwieJednostki()
{
    fixtury::Opis o;
    o.jednaJednostka = false;
    fixtury::Jednostka a = Jednostka(7);
    a.sprawozdania << Raport(QStringLiteral("D"), 0, fixtury::WierszeTypowe(o, QStringLiteral("D"), 3, 1)) << Raport(QStringLiteral("RB30"), 55)
                   << Raport(QStringLiteral("RB31"), 77) << Raport(QStringLiteral("U"));
    a.naglowki.insert(3, {{"ZDARZIMP", -1}});
    a.plan << QVariantMap{{"PODTYP", 55}, {"TYPSPR", "RB30"}, {"VAL1", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}}
           << QVariantMap{{"PODTYP", 56}, {"TYPSPR", "RB50"}, {"VAL1", "97"}}
           << QVariantMap{{"PODTYP", 57}, {"TYPSPR", "RB50"}, {"VAL1", "98"}};
    a.parametry << QVariantMap{{"SPRAWOZDANIE", 0}, {"NAZWA", "P1"}, {"WARTOSC", "1"}}
                << QVariantMap{{"SPRAWOZDANIE", 0}, {"NAZWA", "P2"}, {"WARTOSC", "2"}}
                << QVariantMap{{"SPRAWOZDANIE", 1}, {"NAZWA", "P3"}, {"WARTOSC", "3"}};
    a.podpisy << QVariantMap{{"SPRAWOZDANIE", 0}, {"PRZEWZARZ", "Jan Kowalski"}, {"SKARBNIK", "Anna Nowak"}}
              << QVariantMap{{"SPRAWOZDANIE", 0}, {"PRZEWZARZ", "Drugi wiersz"}, {"SKARBNIK", "Drugi wiersz"}}
              << QVariantMap{{"SPRAWOZDANIE", 1}, {"PRZEWZARZ", "Ewa Lis"}, {"SKARBNIK", "Piotr Wilk"}};
    // The second error of Rb-27S is one the test makes the buffer refuse.
    a.bledy << QVariantMap{{"SPRAWOZDANIE", 0}, {"POLE", "A1"}, {"OPIS", "pierwszy"}}
            << QVariantMap{{"SPRAWOZDANIE", 0}, {"POLE", "ZLE"}, {"OPIS", "odrzucony"}}
            << QVariantMap{{"SPRAWOZDANIE", 1}, {"POLE", "B1"}, {"OPIS", "trzeci"}}
            << QVariantMap{{"SPRAWOZDANIE", 1}, {"POLE", "B2"}, {"OPIS", "czwarty"}};
    fixtury::Jednostka b = Jednostka(8);
    b.sprawozdania << Raport(QStringLiteral("W"), 0, fixtury::WierszeTypowe(o, QStringLiteral("W"), 3, 2)) << Raport(QStringLiteral("BILL"));
    o.jednostki << a << b;
    return o;
}

// Rows of another workstation in every table the read fills; ten headers move the buffer's keys
// past the sender's.
void WypelnijObcy(const Odczyt& t)
{
    db::Connection* b = t.Bufor();
    const int obcy = t.Obcy();
    for (int i = 1; i <= 10; ++i)
        testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "ZDARZIMP", "BUF_ID"},
                          {7, 1, "24", "2", 0, "D", i, 1, 0, -1, obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZDPARAMS"), {"IDSPRAW", "NAZWA", "BUF_ID"}, {1, "P1", obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZDPODPISY"), {"IDSPRAW", "PRZEWZARZ", "BUF_ID"}, {1, "Obcy", obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVBLEDY"), {"IDSPRAW", "POLE", "BUF_ID"}, {1, "A1", obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWPLAN"),
                      {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "BUF_ID"},
                      {1, 7, "24", "2", 0, "RB30", "1", "801", "80101", obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVOBS"), {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "REGON", "BUF_ID"},
                      {"24", "2", 0, 7, 1, "123456787", obcy});
    testdb::insertRow(b, QStringLiteral("BUF_QVDOP"), {"ID_QV", "ID_VEK", "HISTORIA", "BUF_ID"}, {7, 1, 0, obcy});
}

} // namespace odczyt_archiwum_testy

using namespace odczyt_archiwum_testy;

class TestArchiveRead : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    // A whole archive of two units beside another workstation's slice.
    void wholeArchive_data() { testdb::addEngineRows(); }
    void wholeArchive()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Odczyt t(engine);
        for (const char* kod : {"97", "97", "98"})
            t.s.Baza()->exec(QStringLiteral("INSERT INTO S_CZESCIB (CZESCBUDZET, NAZWA, ARCH) VALUES (?, 'x', 'N')"), {QString::fromLatin1(kod)});
        Odmawiaj(t.Bufor(), QStringLiteral("BUF_QVBLEDY"), QStringLiteral("NEW.POLE = 'ZLE'"));
        WypelnijObcy(t);
        const QStringList obcyPrzed = t.Stan(t.Obcy());

        t.WczytajArchiwum(t.Rozpakuj(DwieJednostki()));
        QCOMPARE(t.Stan(t.Obcy()), obcyPrzed);

        // Headers: BILL buffered as BILJ, every marker 0, the subtypes; new keys, not the sender's.
        const int podtypPlanu = testdb::value(t.Bufor(), QStringLiteral("SELECT PODTYP FROM BUF_QVSPRAWPLAN WHERE TYPSPR = 'RB30' AND BUF_ID = ?"),
                                              {t.Moj()})
                                    .toInt();
        QVERIFY(podtypPlanu != 55);
        QCOMPARE(t.Wiersze(QStringLiteral("BUF_QVSPRAWOZD"), t.Moj(), QStringLiteral("ID_QV, TYPSPR, PODTYP, ZDARZIMP"),
                           QStringLiteral("ID_QV, TYPSPR")),
                 (QStringList{"7/D/0/0", QStringLiteral("7/RB30/%1/0").arg(podtypPlanu), "7/RB31/77/0", "7/U/0/0", "8/BILJ/0/0", "8/W/0/0"}));
        QSqlQuery k = t.Bufor()->exec(QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.Moj()});
        QList<int> klucze;
        while (k.next())
            klucze << k.value(0).toInt();
        k.finish();
        for (int id : klucze)
            QVERIFY2(id > 10, qPrintable(QString::number(id)));
        const int d = t.IdSpraw(QStringLiteral("D"), t.Moj()), rb30 = t.IdSpraw(QStringLiteral("RB30"), t.Moj());

        // Satellites under the new keys: the parameters, the first signatories row, the errors of
        // Rb-30 but none of Rb-27S, whose run broke.
        const auto poRaportach = [&](const QString& tabela, const QString& kolumna) {
            return t.Wiersze(tabela, t.Moj(), QStringLiteral("IDSPRAW, %1").arg(kolumna), QStringLiteral("IDSPRAW, %1").arg(kolumna));
        };
        const auto przy = [](int id, const QString& wartosc) { return QStringLiteral("%1/%2").arg(id).arg(wartosc); };
        QCOMPARE(poRaportach(QStringLiteral("BUF_QVSPRAWOZDPARAMS"), QStringLiteral("NAZWA")),
                 (QStringList{przy(d, "P1"), przy(d, "P2"), przy(rb30, "P3")}));
        QCOMPARE(poRaportach(QStringLiteral("BUF_QVSPRAWOZDPODPISY"), QStringLiteral("PRZEWZARZ")),
                 (QStringList{przy(d, "Jan Kowalski"), przy(rb30, "Ewa Lis")}));
        QCOMPARE(poRaportach(QStringLiteral("BUF_QVBLEDY"), QStringLiteral("POLE")), (QStringList{przy(rb30, "B1"), przy(rb30, "B2")}));
        QCOMPARE(t.Wiersze(QStringLiteral("BUF_QVBLEDY"), t.Moj(), QStringLiteral("OPIS"), QStringLiteral("POLE")),
                 (QStringList{"trzeci", "czwarty"}));

        // The plan: a part code two current parts share names none, one part's code its CZB_ID.
        const QString czb98 = testdb::value(t.s.Baza(), QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '98'")).toString();
        QCOMPARE(t.Wiersze(QStringLiteral("BUF_QVSPRAWPLAN"), t.Moj(), QStringLiteral("TYPSPR, VAL1, DZIAL, VAL3"), QStringLiteral("VAL1")),
                 (QStringList{"RB30/1/801/", "RB50/97//", QStringLiteral("RB50/98//%1").arg(czb98)}));

        // Units and their details as sent.
        QCOMPARE(t.Wiersze(QStringLiteral("BUF_QVOBS"), t.Moj(), QStringLiteral("ID_QV, REGON, REGON_2, NAZWA"), QStringLiteral("ID_QV")),
                 (QStringList{"7/123456787/00007/Jednostka 7", "8/123456788/00008/Jednostka 8"}));
        QCOMPARE(t.Wiersze(QStringLiteral("BUF_QVDOP"), t.Moj(), QStringLiteral("ID_QV, URZAD, REGON_2, NAZWA_S"), QStringLiteral("ID_QV")),
                 (QStringList{"7/Jednostka 7/00007/Jednostka 7", "8/Jednostka 8/00008/Jednostka 8"}));
        // Nothing without a slice; the module's tables show the slice read, the server's key of the
        // signatories its own.
        for (const char* tabela : {"BUF_QVSPRAWOZD", "BUF_QVSPRAWOZDPARAMS", "BUF_QVSPRAWOZDPODPISY", "BUF_QVBLEDY", "BUF_QVSPRAWPLAN",
                                   "BUF_QVOBS", "BUF_QVDOP"})
            QCOMPARE(testdb::count(t.Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID IS NULL").arg(QLatin1String(tabela))), 0);
        QCOMPARE(t.modul.tblSprawozd->RecordCount(), 6);
        QCOMPARE(t.modul.tblQvObs->RecordCount(), 2);
        QCOMPARE(t.modul.tblSprawozdPodpisy->FieldByName(QStringLiteral("ID")).ReadOnly(), t.s.serwer);

        // The new balance positions are this slice's.
        for (const auto& [status, bufId] : {std::pair{"I", t.Moj()}, std::pair{"N", t.Moj()}, std::pair{"I", t.Obcy()}})
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVBILPOZ"), {"ID_VEK", "ID_QV", "ROK", "OKRES", "NAZWA", "STATUS", "BUF_ID"},
                              {1, 7, "24", "2", QStringLiteral("Pozycja %1 %2").arg(QLatin1String(status)).arg(bufId), status, bufId});
        t.modul.qryBilPozI->Open();
        QCOMPARE(t.modul.qryBilPozI->RecordCount(), 1);
        QCOMPARE(t.modul.qryBilPozI->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Pozycja I %1").arg(t.Moj()));

        // The report rows under their headers, with the slice.
        QCOMPARE(t.Ile(QStringLiteral("BUF_QVD2"), t.Moj(), QStringLiteral("IDSPRAW = ?"), {d}), 3);
        QCOMPARE(t.Ile(QStringLiteral("BUF_QVW2"), t.Moj(), QStringLiteral("IDSPRAW = ?"), {t.IdSpraw(QStringLiteral("W"), t.Moj())}), 3);
        QCOMPARE(testdb::count(t.Bufor(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVD2 WHERE BUF_ID IS NULL OR BUF_ID NOT IN (?, ?)"),
                               {t.Moj(), t.Obcy()}),
                 0);
        QVERIFY2(t.odpowiedzi.count() == 0, qPrintable(t.Teksty().join(u'|')));
    }

    // A read that fails shows its message and leaves the slice exactly as the read before it left
    // it (rows, headers and the module's tables).
    void brokenReadKeepsSlice_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("usterka");
        QTest::addColumn<QString>("czlon");
        QTest::addColumn<QString>("plik");  // the member read alone, empty: the archive by its header member
        QTest::addColumn<QString>("komunikat");
        const QString niekompletny = QStringLiteral("Plik \"%1\" nie jest poprawną tabelą dBASE: plik jest niekompletny.");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QLatin1String(e);
            const auto wiersz = [&](const char* nazwa) -> QTestData& { return QTest::addRow("%s: %s", e, nazwa) << engine; };
            wiersz("a truncated Rb-28S member alone") << int(fixtury::Usterka::ObcietaTabela) << "W" << "W" << niekompletny;
            wiersz("a truncated errors member") << int(fixtury::Usterka::ObcietaTabela) << "Y" << "" << niekompletny;
            wiersz("no header member") << int(fixtury::Usterka::Brak) << "X" << ""
                                       << QStringLiteral("Brak pliku ze spisem sprawozdań \"%1\".");
            wiersz("a header the buffer refuses") << int(fixtury::Usterka::Brak) << "" << "" << "";
            wiersz("a truncated Rb-28S member") << int(fixtury::Usterka::ObcietaTabela) << "W" << "" << niekompletny;
            wiersz("an Rb-27S member without DZIAL") << int(fixtury::Usterka::BezDzialu) << "D" << ""
                                                    << QStringLiteral("W pliku \"%1\" brak pola DZIAL.");
            const QString nieDbase = QStringLiteral("Plik \"%1\" nie jest poprawną tabelą dBASE: ");
            wiersz("an Rb-27S amount with more decimals than its field") << int(fixtury::Usterka::ZbytDokladnaKwota) << "D" << ""
                << nieDbase + QStringLiteral("liczba \"12.345678\" w polu R1 (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2).");
            wiersz("an Rb-27S member alone with an amount of too many decimals") << int(fixtury::Usterka::ZbytDokladnaKwota) << "D" << "D"
                << nieDbase + QStringLiteral("liczba \"12.345678\" w polu R1 (rekord 1) ma więcej cyfr po przecinku, niż mieści pole (2).");
            wiersz("an Rb-27S member whose header counts no record") << int(fixtury::Usterka::ZeroRekordow) << "D" << ""
                << nieDbase + QStringLiteral("plik jest uszkodzony: liczba rekordów w nagłówku (0) nie zgadza się z długością pliku, który mieści ich 3.");
            wiersz("an errors member whose header counts no record") << int(fixtury::Usterka::ZeroRekordow) << "Y" << ""
                << nieDbase + QStringLiteral("plik jest uszkodzony: liczba rekordów w nagłówku (0) nie zgadza się z długością pliku, który mieści ich 4.");
        }
    }
    void brokenReadKeepsSlice()
    {
        QFETCH(QString, engine);
        QFETCH(int, usterka);
        QFETCH(QString, czlon);
        QFETCH(QString, plik);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Odczyt t(engine);
        // What an earlier read left.
        fixtury::Opis przed;
        fixtury::Jednostka j = Jednostka(9);
        j.sprawozdania << Raport(QStringLiteral("RB30"), 0) << Raport(QStringLiteral("W"), 0, fixtury::WierszeTypowe(przed, QStringLiteral("W"), 2, 3));
        j.parametry << QVariantMap{{"SPRAWOZDANIE", 0}, {"NAZWA", "P"}};
        przed.jednostki << j;
        t.WczytajArchiwum(t.Rozpakuj(przed));
        const QStringList stan = t.Stan(t.Moj());
        QVERIFY(t.Ile(QStringLiteral("BUF_QVSPRAWOZD"), t.Moj()) == 2);

        fixtury::Opis o = DwieJednostki();
        if (usterka == int(fixtury::Usterka::Brak) && czlon.isEmpty())
            o.jednostki[1].sprawozdania << Raport(QStringLiteral("W"), 0);
        const QString archiwum = t.Rozpakuj(o, fixtury::Usterka(usterka), czlon.isEmpty() ? QStringLiteral("D") : czlon);
        if (czlon == QLatin1String("X") && usterka == int(fixtury::Usterka::Brak))
            QVERIFY(QFile::remove(QDir(t.Czlony()).filePath(t.Czlon(archiwum, u'X'))));
        t.odpowiedzi.clear();
        QVERIFY_THROWS_EXCEPTION(EAbort, t.Wczytaj(t.Czlon(archiwum, plik.isEmpty() ? u'X' : plik.at(0))));

        QCOMPARE(t.Stan(t.Moj()), stan);
        QCOMPARE(t.modul.tblSprawozd->RecordCount(), 2);
        QCOMPARE(t.modul.tblSprawozdParams->Active(), true);
        QVERIFY(t.odpowiedzi.count() >= 1);
        QCOMPARE(t.odpowiedzi.last().rodzaj, 0x2);
        if (!komunikat.isEmpty()) {
            const QString tekst = komunikat.arg(t.Czlon(archiwum, czlon.at(0)));
            QVERIFY2(t.odpowiedzi.last().tekst.contains(tekst, Qt::CaseInsensitive), qPrintable(t.odpowiedzi.last().tekst));
        }
    }

    // Marking raises no marker but that of a report the plan treats as non-standard; unmarking
    // gives every marked header its marker back, in this slice only.
    void markingNonStandard_data() { testdb::addEngineRows(); }
    void markingNonStandard()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Odczyt t(engine);
        const auto naglowek = [&](int idSpraw, const char* typ, int zdarzImp, int bufId) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWOZD"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "ZDARZIMP", "BUF_ID"},
                              {idSpraw, 5, 1, "11", "1", 0, typ, idSpraw, 0, 0, zdarzImp, bufId});
        };
        const auto markery = [&](int bufId) {
            return t.Wiersze(QStringLiteral("BUF_QVSPRAWOZD"), bufId, QStringLiteral("IDSPRAW, ZDARZIMP"), QStringLiteral("IDSPRAW"));
        };
        naglowek(1, "RB30", 0, t.Moj());
        naglowek(2, "RB30", -1, t.Moj());
        naglowek(3, "D", 0, t.Moj());
        naglowek(4, "RB30", 1, t.Moj());
        naglowek(5, "RB30", 0, t.Obcy());
        QVERIFY(t.modul.OtworzTabeleBufora());
        testdb::insertRow(t.s.Baza(), QStringLiteral("QVSPRAWPLAN"), {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "IVAL4"},
                          {1, 5, "11", "1", 0, "RB30", "1", -1});

        t.modul.OznaczNiestandardowe();
        QCOMPARE(markery(t.Moj()), (QStringList{"1/-10", "2/-11", "3/0", "4/-9"}));
        QVERIFY(t.modul.CzySaSprawozdaniaBlokowane());
        QCOMPARE(markery(t.Obcy()), QStringList{"5/0"});

        // Unmarking whatever marking left: -10 and -11 back to 0 and -1, others as they are.
        t.Bufor()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = ? WHERE IDSPRAW = ?"), {-10, 1});
        t.Bufor()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = ? WHERE IDSPRAW = ?"), {-11, 2});
        t.Bufor()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = ? WHERE IDSPRAW = ?"), {-10, 5});
        t.modul.OdznaczNiestandardowe();
        QCOMPARE(markery(t.Moj()), (QStringList{"1/0", "2/-1", "3/0", "4/1"}));
        QCOMPARE(markery(t.Obcy()), QStringList{"5/-10"});
        // The header table shows the markers as they now are.
        QVERIFY(t.modul.tblSprawozd->Locate(QStringLiteral("IDSPRAW"), 2));
        QCOMPARE(t.modul.tblSprawozd->FieldByName(QStringLiteral("ZDARZIMP")).AsInteger(), -1);
    }

    // The header's description by its type, subtype and part; nothing while the switch is off.
    void description_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("podtyp");
        QTest::addColumn<bool>("czesc");
        QTest::addColumn<QString>("opis");  // after the type's short name
        QTest::newRow("Rb-30 with its plan row") << "RB30" << 1 << false << " S-2 D-801 R-80101";
        QTest::newRow("Rb-34") << "RB34" << 2 << false << " D-852 R-85201";
        QTest::newRow("another type") << "RB50" << 3 << false << " Część: 97";
        QTest::newRow("a subtype without its plan row") << "RB31" << 99 << false << " ";
        QTest::newRow("a whole report") << "D" << 0 << false << " ";
        QTest::newRow("a partial report") << "D" << 0 << true << " Część oświatowa";
    }
    void description()
    {
        QFETCH(QString, typ);
        QFETCH(int, podtyp);
        QFETCH(bool, czesc);
        QFETCH(QString, opis);
        Odczyt t(QStringLiteral("sqlite"));
        const auto plan = [&](int p, const char* val1, const char* dzial, const char* rozdzial) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWPLAN"),
                              {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "BUF_ID"},
                              {p, 1, 5, "11", "1", 0, "X", val1, dzial, rozdzial, t.Moj()});
        };
        plan(1, "2", "801", "80101");
        plan(2, "", "852", "85201");
        plan(3, "97", "", "");
        t.s.Baza()->exec(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA) VALUES (?)"), {QStringLiteral("Część oświatowa")});
        const int czast = czesc ? testdb::value(t.s.Baza(), QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST")).toInt() : 0;
        testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "BUF_ID"},
                          {1, 5, 1, "11", "1", 0, typ, podtyp, 0, czast, t.Moj()});
        const QString nazwa = testdb::value(t.s.Baza(), QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = ?"), {typ}).toString();
        QVERIFY(!nazwa.isEmpty());

        QVERIFY(t.modul.OtworzTabeleBufora());
        t.modul.tblSprawozd->Refresh();
        QCOMPARE(t.modul.tblSprawozd->FieldByName(QStringLiteral("Typ1")).AsString(), nazwa + opis);
        t.modul.UstawOpisNaglowkow(false);
        t.modul.tblSprawozd->Refresh();
        QCOMPARE(t.modul.tblSprawozd->FieldByName(QStringLiteral("Typ1")).AsString(), QString());
    }

    // The XML rows of a buffered report and their signatures go to the database under the stored
    // version, each signature under its own document, with the buffered flags and dates; another
    // slice's rows stay. A failure inside the caller's transaction takes back only the copy.
    void xmlAndSignatures_data() { testdb::addEngineRows(); }
    void xmlAndSignatures()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Odczyt t(engine);
        db::Connection* baza = t.s.Baza();
        const auto dokument = [&](int id, int idSpraw, const char* element, int podpisane, int bufId) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWOZDXML"),
                              {"ID_SPRAWXML", "IDSPRAW", "TYPPODPISU", "WYEKSPORTOWANY_XML", "XMLELEMENTID", "CZY_EPODPISANE", "BUF_ID"},
                              {id, idSpraw, 2, QStringLiteral("<Dokument id=\"%1\">zażółć</Dokument>").arg(QLatin1String(element)),
                               element, podpisane, bufId});
        };
        const auto podpis = [&](int idXml, int idSpraw, const char* kto, int kwalifikowany, const QDate& wazny, int bufId) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWOZDEPODPIS"),
                              {"ID_SPRAWXML", "IDSPRAW", "DANE", "CZY_KWALIFIKOWANY", "DATA_WAZNOSCI", "PODPISUJACY", "ROLA", "BUF_ID"},
                              {idXml, idSpraw, QStringLiteral("podpis %1").arg(QLatin1String(kto)), kwalifikowany, wazny, kto, "Skarbnik", bufId});
        };
        dokument(901, 500, "A", 0, t.Moj());
        dokument(902, 500, "B", 1, t.Moj());
        dokument(903, 500, "C", 1, t.Obcy());
        podpis(902, 500, "Nowak", 1, QDate(2026, 5, 1), t.Moj());
        podpis(901, 500, "Kowalski", 0, QDate(2025, 1, 31), t.Moj());
        podpis(902, 500, "Lis", 0, QDate(2027, 2, 2), t.Moj());
        podpis(903, 500, "Obcy", 1, QDate(2028, 1, 1), t.Obcy());
        // Keys of the database beside the buffered ones.
        baza->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, XMLELEMENTID) VALUES (1, 'inny')"));

        QVERIFY(t.modul.PrzepiszPodpisyXml(2000, 500));
        const auto zapisane = [&](int idSpraw) {
            QStringList out;
            QSqlQuery q = baza->exec(QStringLiteral("SELECT X.XMLELEMENTID, X.TYPPODPISU, X.CZY_EPODPISANE, X.WYEKSPORTOWANY_XML, P.PODPISUJACY, "
                                                    "P.CZY_KWALIFIKOWANY, P.DATA_WAZNOSCI, P.ROLA, P.DANE, P.IDSPRAW FROM QVSPRAWOZDXML X "
                                                    "LEFT JOIN QVSPRAWOZDEPODPIS P ON P.ID_SPRAWXML = X.ID_SPRAWXML WHERE X.IDSPRAW = ? "
                                                    "ORDER BY X.XMLELEMENTID, P.PODPISUJACY"),
                                     {idSpraw});
            while (q.next()) {
                QStringList w;
                for (int i = 0; i < 10; ++i)
                    w << (q.value(i).metaType().id() == QMetaType::QDate || q.value(i).metaType().id() == QMetaType::QDateTime
                              ? q.value(i).toDate().toString(Qt::ISODate)
                              : q.value(i).toString());
                out << w.join(u'/');
            }
            return out;
        };
        QCOMPARE(zapisane(2000), (QStringList{
                                     "A/2/0/<Dokument id=\"A\">zażółć</Dokument>/Kowalski/0/2025-01-31/Skarbnik/podpis Kowalski/2000",
                                     "B/2/1/<Dokument id=\"B\">zażółć</Dokument>/Lis/0/2027-02-02/Skarbnik/podpis Lis/2000",
                                     "B/2/1/<Dokument id=\"B\">zażółć</Dokument>/Nowak/1/2026-05-01/Skarbnik/podpis Nowak/2000",
                                 }));
        QCOMPARE(testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS")), 3);

        // Nothing to copy is a copy.
        QVERIFY(t.modul.PrzepiszPodpisyXml(2001, 501));
        QCOMPARE(zapisane(2001), QStringList());

        // A signature the database refuses: the caller's own rows stay, nothing of the copy.
        Odmawiaj(baza, QStringLiteral("QVSPRAWOZDEPODPIS"), QStringLiteral("NEW.PODPISUJACY = 'ZLE'"));
        dokument(904, 502, "D", 1, t.Moj());
        podpis(904, 502, "ZLE", 1, QDate(2026, 1, 1), t.Moj());
        baza->startTransaction();
        baza->exec(QStringLiteral("INSERT INTO QVSPRAWOZDXML (IDSPRAW, XMLELEMENTID) VALUES (2003, 'wlasny')"));
        QVERIFY(!t.modul.PrzepiszPodpisyXml(2002, 502));
        baza->commit();
        QCOMPARE(zapisane(2002), QStringList());
        QCOMPARE(testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDXML WHERE IDSPRAW = 2003")), 1);
        // On its own it is all or nothing too.
        QVERIFY(!t.modul.PrzepiszPodpisyXml(2002, 502));
        QCOMPARE(zapisane(2002), QStringList());
    }

    // Empty amounts of each Rb-Z report's first row become 0; texts, dates, other reports and
    // another slice stay as they are.
    void zeroAmountsOfZ_data() { testdb::addEngineRows(); }
    void zeroAmountsOfZ()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Odczyt t(engine);
        const auto naglowek = [&](int idSpraw, const char* typ, int bufId) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVSPRAWOZD"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "BUF_ID"},
                              {idSpraw, 5, 1, "11", "1", 0, typ, idSpraw, 0, 0, bufId});
        };
        const auto wiersz = [&](int idd, int idSpraw, const QVariant& e, int bufId) {
            testdb::insertRow(t.Bufor(), QStringLiteral("BUF_QVZ2"), {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "E", "BUF_ID"},
                              {idd, idSpraw, 5, 1, "11", "1", e, bufId});
        };
        const auto stan = [&](int idd) {
            QSqlQuery q = t.Bufor()->exec(QStringLiteral("SELECT E, EKO, F12I, PT, UWAGI, DAT_SKW FROM BUF_QVZ2 WHERE IDD = ?"), {idd});
            QStringList w;
            if (q.next())
                for (int i = 0; i < 6; ++i)
                    w << (q.value(i).isNull() ? QStringLiteral("null") : QString::number(q.value(i).toDouble()));
            return w.join(u'/');
        };
        naglowek(701, "W", t.Moj());
        naglowek(702, "Z", t.Obcy());
        wiersz(1, 701, QVariant(), t.Moj());
        wiersz(2, 702, QVariant(), t.Obcy());
        t.modul.ZerujPusteKwotyZ();
        QCOMPARE(stan(1), QStringLiteral("null/null/null/null/null/null"));

        naglowek(700, "Z", t.Moj());
        wiersz(3, 700, 5.25, t.Moj());
        wiersz(4, 700, QVariant(), t.Moj());
        t.modul.ZerujPusteKwotyZ();
        QCOMPARE(stan(3), QStringLiteral("5.25/0/0/null/null/null"));
        QCOMPARE(testdb::count(t.Bufor(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVZ2 WHERE IDD = 3 AND EZF = 0 AND E42 = 0")), 1);
        QCOMPARE(stan(4), QStringLiteral("null/null/null/null/null/null"));
        QCOMPARE(stan(1), QStringLiteral("null/null/null/null/null/null"));
        QCOMPARE(stan(2), QStringLiteral("null/null/null/null/null/null"));
    }
};

TERAVO_TEST_MAIN(TestArchiveRead, Widgets);
#include "tst_archive_read.moc"
