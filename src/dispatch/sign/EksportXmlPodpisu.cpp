#include "EksportXmlPodpisu.h"

#include "dispatch/xml/PlikXml.h"

#include "core/services/TypySprawozdan.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>
#include <QSqlQuery>
#include <QXmlStreamWriter>

namespace eksport_xml_podpisu {

// The report's element, named as the coded packages name its type; other types by the type itself.
QString NazwaElementu(const QString& typ)
{
    static const QHash<QString, QString> nazwy{
        {"D", "Rb-27s"},     {"W", "Rb-28s"},   {"NWS", "Rb-28nws"}, {"F", "Rb-NDS"},    {"P", "Rb-PDP"},
        {"ST", "Rb-ST"},     {"WS", "Rb-WS"},   {"FJ", "F-Zzf"},     {"ZS", "F-Rzs"},    {"Z", "Rb-Z"},
        {"N", "Rb-N"},       {"ZN", "Rb-ZN"},   {"UN", "Rb-UN"},     {"UZ", "Rb-UZ"},    {"RBZZ", "Rb-27ZZ"},
        {"BILJ", "B-Jed"},   {"BILS", "B-Skon"}, {"BILB", "B-Wyk"},  {"RB50", "Rb-50"},  {"RB30", "Rb-30"},
        {"RB31", "Rb-31"},   {"RB32", "Rb-32"}, {"RB33", "Rb-33"},   {"RB34", "Rb-34"}};
    return nazwy.value(typ, typ);
}

// The tables holding a version's rows: every table the type may use, whatever the layout of its
// period (the one not used has no rows of the version).
QStringList TabeleTypu(const QString& typ)
{
    if (typ == QLatin1String("Z"))
        return {"QVZ2", "QVZ2KZ", "QVZ2PW", "QVZ2JEDNOSTKI", "QVZ2KP", "QVZ2ZB"};
    if (typ == QLatin1String("N"))
        return {"QVN2", "QVN21", "QVN21B"};
    if (typ == QLatin1String("PRBZ"))
        return {"QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP"};
    if (typ == QLatin1String("RBZZ"))
        return {"QVRBZZ", "QVRBZZDU"};
    const QString t = TabelaSprawozdania(typ);
    return t.isEmpty() ? QStringList() : QStringList{t};
}

// The header columns, as the report packages carry them: the report, its supervising unit and
// unit, then the columns from ROK to WERPROG, then CZAST.
QStringList KolumnyNaglowka()
{
    QStringList out{"IDSPRAW", "ID_VEK", "ID_QV"};
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVSPRAWOZD"));
    bool w = false;
    for (const schema::Kolumna& k : t ? t->kolumny : QList<schema::Kolumna>()) {
        const QString n = k.nazwa.toUpper();
        w = w || n == QLatin1String("ROK");
        if (w)
            out << n;
        if (n == QLatin1String("WERPROG"))
            break;
    }
    return out << QStringLiteral("CZAST");
}

// Every text is checked before it goes in (TZrodloTekstuXml): what is signed is the stored text
// itself, never one the writer had to leave a character out of.
void Element(QXmlStreamWriter& x, const QString& nazwa, const QString& tekst)
{
    if (tekst.isEmpty())
        x.writeEmptyElement(nazwa);
    else
        x.writeTextElement(nazwa, tekst);
}

// The rows of one table of the version, in their key's order; of a part only the part's rows
// (part "D" the SYMBOL "D" rows, any other part the rest) where the table has SYMBOL.
void WypiszPozycje(QXmlStreamWriter& x, db::Connection* baza, const schema::Tabela& tabela, int idSpraw, const QString& czesc,
                   const TZrodloTekstuXml& zrodlo)
{
    QStringList kolumny;
    QList<schema::Typ> typy;
    for (const schema::Kolumna& k : tabela.kolumny) {
        kolumny << k.nazwa.toUpper();
        typy << k.typ;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = :IDSPRAW").arg(kolumny.join(QStringLiteral(", ")), tabela.nazwa);
    QVariantMap parametry{{QStringLiteral("IDSPRAW"), idSpraw}};
    if (!czesc.isEmpty() && kolumny.contains(QStringLiteral("SYMBOL"))) {
        sql += czesc == QLatin1String("D") ? QStringLiteral(" AND SYMBOL = :SYMBOL")
                                           : QStringLiteral(" AND (SYMBOL IS NULL OR SYMBOL <> :SYMBOL)");
        parametry.insert(QStringLiteral("SYMBOL"), QStringLiteral("D"));
    }
    if (!tabela.klucz.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + tabela.klucz.join(QStringLiteral(", "));

    x.writeStartElement(QStringLiteral("Pozycje"));
    x.writeAttribute(QStringLiteral("tabela"), tabela.nazwa);
    db::RowStream wiersze(baza, sql, parametry);
    while (wiersze.next()) {
        x.writeStartElement(QStringLiteral("Pozycja"));
        for (qsizetype i = 0; i < kolumny.size(); ++i) {
            const QString tekst = TekstPozycjiXml(wiersze.value(int(i)), typy[i]);
            zrodlo.Sprawdz(tabela.nazwa, kolumny[i], tekst);
            Element(x, kolumny[i], tekst);
        }
        x.writeEndElement();
    }
    x.writeEndElement();
}

// The report's unit by its name in the report's period, for the message that refuses a text.
QString OpisJednostki(db::Connection* baza, db::SqlQuery& naglowek)
{
    const int idQv = naglowek.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    QSqlQuery q = baza->exec(QStringLiteral("SELECT NAZWA FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV = ?"),
                             {naglowek.FieldByName(QStringLiteral("ROK")).AsString(),
                              naglowek.FieldByName(QStringLiteral("OKRES")).AsString(), idQv});
    return OpisJednostkiXml(q.next() ? q.value(0).toString() : QString(), idQv);
}

WynikEksportuXML Eksportuj(db::Connection* baza, int idSpraw, const QString& czesc)
{
    WynikEksportuXML wynik;
    db::Transaction odczyt(baza, db::Transaction::JoinRunning);
    db::SqlQuery naglowek(baza);
    naglowek.SetSQL(QStringLiteral("SELECT %1 FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW").arg(KolumnyNaglowka().join(QStringLiteral(", "))));
    naglowek.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    naglowek.Open();
    if (naglowek.IsEmpty())
        return wynik;

    const QString typ = naglowek.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    TZrodloTekstuXml zrodlo;
    zrodlo.jednostka = OpisJednostki(baza, naglowek);
    zrodlo.sprawozdanie = OpisSprawozdaniaXml(typ, idSpraw);
    const QString nazwa = NazwaElementu(typ);
    const QString id = nazwa + u'-' + QString::number(idSpraw) + czesc;

    QXmlStreamWriter x(&wynik.Xml);
    x.writeStartElement(nazwa);
    x.writeAttribute(QStringLiteral("Id"), id);
    x.writeStartElement(QStringLiteral("Naglowek"));
    x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("QVSPRAWOZD"));
    for (int i = 0; i < naglowek.FieldCount(); ++i) {
        const db::Field& pole = naglowek.Fields(i);
        const QString n = pole.FieldName().toUpper();
        const QString tekst = TekstNaglowkaXml(pole);
        zrodlo.Sprawdz(n, tekst);
        Element(x, n, tekst);
    }
    x.writeEndElement();
    naglowek.Close();
    for (const QString& t : TabeleTypu(typ))
        if (const schema::Tabela* tabela = schema::Katalog::Biezacy().TabelaONazwie(t))
            WypiszPozycje(x, baza, *tabela, idSpraw, czesc, zrodlo);
    x.writeEndElement();
    odczyt.commit();
    wynik.Referencja = u'#' + id;
    return wynik;
}

} // namespace eksport_xml_podpisu

WynikEksportuXML EkportujXML(db::Connection* baza, int idSpraw, int flaga)
{
    Q_UNUSED(flaga);
    return eksport_xml_podpisu::Eksportuj(baza, idSpraw, QString());
}

WynikEksportuXML EkportujRB50XML(db::Connection* baza, int idSpraw, int flaga, const QString& czesc)
{
    Q_UNUSED(flaga);
    return eksport_xml_podpisu::Eksportuj(baza, idSpraw, czesc);
}
