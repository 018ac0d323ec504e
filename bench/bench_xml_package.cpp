// The XML report packages of the dispatch: 500 units, each with an approved Rb-27S and Rb-28S of
// 500 rows. Times TdtmArchX::ZapiszPaczkeXml for every unit (the "D" package and the "W" package)
// against QXmlStreamWriter alone writing the same elements from one plain SELECT per table (units,
// headers, rows), values formatted alike; best of three alternating runs; SQLite, and Firebird when
// TERAVO_TEST_FIREBIRD names a server. Goal: ratio at most 1.5.

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "dispatch/xml/dmArchX.h"

#include "core/users/Uprawnienia.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cstdio>

namespace bench_xml_package {

constexpr int kJednostek = 500;
constexpr int kWierszy = 500;
const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");

using bench_pomiar::Wstaw;

void Wypelnij(db::Connection* c)
{
    c->exec(QStringLiteral("DELETE FROM QVOBS"));
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
    c->startTransaction();
    QSqlQuery obs(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ZWK, NAZWA, "
                               "NAZWA_S, TYPVEK, TYP_QV, TSTAMP) VALUES ('11', '1', 0, ?, 1, ?, ?, '12', '61', '01', '1', '1', '0120', ?, ?, 'G', 'J', ?)"));
    QSqlQuery nag(c->database());
    nag.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAROZP, DATAZAK, "
                               "DAT_SKW, OPERATOR, LASTMODIFY, NODATA, AUTOSUM, CZAST) "
                               "VALUES (?, ?, 1, '11', '1', 0, ?, 0, 0, ?, ?, ?, 'ADM', ?, 'N', 'N', 0)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, ?, 0, 0, ?, 0)"));
    QSqlQuery d2(c->database());
    d2.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, "
                              "DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11, R11Z, R11R) "
                              "VALUES (?, ?, 1, ?, ?, '12', '61', '01', '1', '1', '11', '1', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    QSqlQuery w2(c->database());
    w2.prepare(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, "
                              "DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R10, R4, R11, R12, R9, R12U, R12B, R14) "
                              "VALUES (?, ?, 1, ?, ?, '12', '61', '01', '1', '1', '11', '1', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, 0, 0, 0, 0, 0)"));
    const QDate koniec(2011, 3, 31);
    int idSpraw = 1000;
    for (int i = 1; i <= kJednostek; ++i) {
        const QString regon = QStringLiteral("%1").arg(100000000 + i, 9, 10, QLatin1Char('0'));
        const QString regon2 = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString nazwa = QStringLiteral("Jednostka budżetowa nr %1 w Łodzi").arg(i);
        Wstaw(obs, {i, regon, regon2, nazwa, nazwa.left(50), QDateTime(koniec, QTime(8, 0))});
        for (const QString& typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            ++idSpraw;
            Wstaw(nag, {idSpraw, i, typ, koniec, koniec.addDays(10), koniec, QDateTime(koniec.addDays(10), QTime(9, 30))});
            Wstaw(akt, {i, typ, idSpraw});
            QSqlQuery& rows = typ == QLatin1String("D") ? d2 : w2;
            for (int w = 0; w < kWierszy; ++w) {
                const QString dzial = QString::number(750 + (w / 40) * 4);
                const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 40 + 1, 2, 10, QLatin1Char('0'));
                const QString par = QStringLiteral("%1").arg(1 + (w % 40) * 2, 3, 10, QLatin1Char('0'));
                Wstaw(rows, {idSpraw, i, regon, regon2, koniec, dzial, rozdzial, par, 100.07 + w, 12.25 + i, 1234.5, 0.01 * w});
            }
        }
    }
    c->commit();
}

QString Tekst(const QVariant& v, schema::Typ typ)
{
    if (typ == schema::Typ::Numeric || typ == schema::Typ::Double)
        return QString::number(v.toDouble(), 'f', 2);
    return v.isNull() ? QString() : v.toString();
}

QStringList Kolumny(const QString& tabela, QList<schema::Typ>* typy = nullptr)
{
    QStringList out;
    for (const schema::Kolumna& k : schema::Katalog::Biezacy().TabelaONazwie(tabela)->kolumny) {
        out << k.nazwa.toUpper();
        if (typy)
            *typy << k.typ;
    }
    return out;
}

void Element(QXmlStreamWriter& x, const QString& nazwa, const QString& tekst)
{
    if (tekst.isEmpty())
        x.writeEmptyElement(nazwa);
    else
        x.writeTextElement(nazwa, tekst);
}

// The yardstick: the same elements from three plain statements, the rows of the period in one read.
qint64 Surowo(db::Connection* c, const QString& typ, const QString& plik)
{
    QFile f(plik);
    f.open(QIODevice::WriteOnly);
    f.write("\xEF\xBB\xBF");
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
    x.writeStartElement(QStringLiteral("Okres"));
    Element(x, QStringLiteral("Rok"), kRok);
    Element(x, QStringLiteral("Okres"), kOkres);
    x.writeEndElement();

    const QStringList kolObs = Kolumny(QStringLiteral("QVOBS"));
    QStringList kolNag = Kolumny(QStringLiteral("QVSPRAWOZD"));
    const QString tabela = typ == QLatin1String("D") ? QStringLiteral("QVD2") : QStringLiteral("QVW2");
    QList<schema::Typ> typy;
    const QStringList kolPoz = Kolumny(tabela, &typy);
    QList<QVariantList> jednostki;
    {
        db::RowStream q(c, QStringLiteral("SELECT %1 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV").arg(kolObs.join(u',')),
                        {{"ROK", kRok}, {"OKRES", kOkres}});
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolObs.size(); ++i)
                w << q.value(i);
            jednostki << w;
        }
    }
    QHash<int, QList<QVariantList>> naglowki;
    {
        db::RowStream q(c, QStringLiteral("SELECT %1 FROM QVSPRAWOZD WHERE ROK = :ROK AND OKRES = :OKRES AND TYPSPR = :TYP ORDER BY IDSPRAW")
                               .arg(kolNag.join(u',')),
                        {{"ROK", kRok}, {"OKRES", kOkres}, {"TYP", typ}});
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolNag.size(); ++i)
                w << q.value(i);
            naglowki[w[1].toInt()] << w;
        }
    }
    db::RowStream p(c, QStringLiteral("SELECT %1 FROM %2 WHERE ROK = :ROK ORDER BY ID_QV, IDSPRAW, IDD").arg(kolPoz.join(u','), tabela),
                    {{"ROK", kRok}});
    bool jest = p.next();
    qint64 n = 0;
    x.writeStartElement(QStringLiteral("Jednostki"));
    for (const QVariantList& j : jednostki) {
        x.writeStartElement(QStringLiteral("Jednostka"));
        x.writeStartElement(QStringLiteral("Naglowek"));
        x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("QVOBS"));
        for (int i = 0; i < kolObs.size(); ++i)
            Element(x, kolObs[i], j[i].toString());
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Sprawozdania"));
        for (const QVariantList& h : naglowki.value(j[3].toInt())) {
            x.writeStartElement(typ == QLatin1String("D") ? QStringLiteral("Rb-27s") : QStringLiteral("Rb-28s"));
            x.writeStartElement(QStringLiteral("Naglowek"));
            x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("SPRAWOZD"));
            for (int i = 0; i < kolNag.size(); ++i)
                Element(x, kolNag[i], h[i].toString());
            x.writeEndElement();
            x.writeStartElement(QStringLiteral("Pozycje"));
            x.writeAttribute(QStringLiteral("tabela"), tabela);
            while (jest && p.value(1).toInt() == h[0].toInt()) {
                x.writeStartElement(QStringLiteral("Pozycja"));
                for (int i = 0; i < kolPoz.size(); ++i)
                    Element(x, kolPoz[i], Tekst(p.value(i), typy[i]));
                x.writeEndElement();
                ++n;
                jest = p.next();
            }
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndDocument();
    f.close();
    return n;
}

using bench_pomiar::Najlepszy;

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    StanowiskoPomiaru st(plik, serwer, ustawienia);
    db::Connection* c = st.Modul().DB_QV();
    QElapsedTimer t;
    t.start();
    Wypelnij(c);
    std::printf("%s: %d units, %d rows made in %.1f s\n", qPrintable(nazwa), kJednostek, 2 * kJednostek * kWierszy, t.nsecsElapsed() / 1e9);
    UstawBazeUprawnien(nullptr);
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));

    QTemporaryDir dir;
    TdtmArchX m;
    double tModul = 1e9, tSurowe = 1e9;
    qint64 rozmiar = 0, surowych = 0, raportow = 0;
    for (int proba = 0; proba < 3; ++proba) {
        Najlepszy([&] { surowych = Surowo(c, "D", dir.filePath("d0.xml")) + Surowo(c, "W", dir.filePath("w0.xml")); }, &tSurowe);
        Najlepszy([&] {
            if (!m.ZapiszPaczkeXml(dir.filePath("d.xml"), "D", kRok, kOkres, 0))
                std::printf("ZapiszPaczkeXml D failed\n");
            raportow = m.SprawozdaniaWysylki().size();
            if (!m.ZapiszPaczkeXml(dir.filePath("w.xml"), "W", kRok, kOkres, 0))
                std::printf("ZapiszPaczkeXml W failed\n");
            raportow += m.SprawozdaniaWysylki().size();
        }, &tModul);
    }
    rozmiar = QFileInfo(dir.filePath("d.xml")).size() + QFileInfo(dir.filePath("w.xml")).size();
    const qint64 rozmiarSurowy = QFileInfo(dir.filePath("d0.xml")).size() + QFileInfo(dir.filePath("w0.xml")).size();
    std::printf("%s ZapiszPaczkeXml D and W: %lld reports, %.1f MB, %.3f s; QXmlStreamWriter from plain selects: %lld rows, %.1f MB, "
                "%.3f s; ratio %.2f (goal: at most 1.5)\n",
                qPrintable(nazwa), raportow, rozmiar / 1e6, tModul, surowych, rozmiarSurowy / 1e6, tSurowe, tModul / tSurowe);
    UstawBiezacegoUzytkownika({}, {});
}

} // namespace bench_xml_package

int main(int argc, char** argv)
{
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, QStringLiteral("bench_xml_package.fdb"), bench_xml_package::Pomiar);
}
