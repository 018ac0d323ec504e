#pragma once
// What a print template names: the data sets its bands and expressions read with their fields, the
// links of its detail bands, the program's variables and functions, and how each is used (a
// condition, a number, a date, a comparison with a literal), so that a fixture can feed it.

#include "platform/report/Expression.h"
#include "platform/report/Template.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace szablonytest {

// How a template uses a name: the values that make it print.
struct Uzycie {
    bool warunek = false;   // a condition: printIf, the first argument of IIF, and, or, not
    bool liczba = false;    // arithmetic, SUM, a number format, an argument of a function
    bool data = false;      // a date format
    QStringList literaly;   // compared for equality with these
};

enum class Kontekst { Tekst, Warunek, Liczba, Data };

inline void Zanotuj(Uzycie& u, Kontekst k)
{
    u.warunek = u.warunek || k == Kontekst::Warunek;
    u.liczba = u.liczba || k == Kontekst::Liczba;
    u.data = u.data || k == Kontekst::Data;
}

struct ZbiorDanych {
    QString nazwa;                      // as the template writes it
    QMap<QString, Uzycie> pola;         // upper case
    QMap<QString, QString> nazwyPol;    // upper case -> as written
};

// A detail band's link to the band above it: its records are those whose fields equal the master's.
struct Powiazanie {
    QString nadrzedny, podrzedny;   // data sets, upper case
    QStringList polaNadrzednego, polaPodrzednego;
};

struct Nazwy {
    QMap<QString, ZbiorDanych> zbiory;   // upper case
    QList<Powiazanie> powiazania;        // in the order of the bands
    QMap<QString, Uzycie> zmienne;
    QMap<QString, Uzycie> funkcje;

    Uzycie& pole(const QString& zbior, const QString& pole)
    {
        ZbiorDanych& z = zbiory[zbior.toUpper()];
        if (z.nazwa.isEmpty())
            z.nazwa = zbior;
        z.nazwyPol.insert(pole.toUpper(), pole);
        return z.pola[pole.toUpper()];
    }
};

inline bool Wbudowana(const QString& nazwa)
{
    static const QStringList wbudowane{QStringLiteral("IIF"), QStringLiteral("FORMATFLOAT"), QStringLiteral("FORMATDATETIME"),
                                       QStringLiteral("STR")};
    return wbudowane.contains(nazwa.toUpper());
}

inline bool StalaZmienna(const QString& nazwa)
{
    static const QStringList stale{QStringLiteral("PAGE#"), QStringLiteral("TOTALPAGES"), QStringLiteral("LINE#"),
                                   QStringLiteral("DATE"), QStringLiteral("TIME")};
    return stale.contains(nazwa.toUpper());
}

inline void Zbierz(const report::ExprNode* n, Kontekst k, Nazwy& nazwy);

// The use a name compared with a literal gets.
inline Uzycie* UzycieNazwy(const report::ExprNode* n, Nazwy& nazwy)
{
    using N = report::ExprNode;
    if (n->kind == N::Field)
        return &nazwy.pole(n->name, n->member);
    if (n->kind == N::Variable && !StalaZmienna(n->name))
        return &nazwy.zmienne[n->name.toUpper()];
    if (n->kind == N::Call && !Wbudowana(n->name))
        return &nazwy.funkcje[n->name.toUpper()];
    return nullptr;
}

inline void Zbierz(const report::ExprNode* n, Kontekst k, Nazwy& nazwy)
{
    using N = report::ExprNode;
    if (!n)
        return;
    const QString op = n->name.toLower();
    switch (n->kind) {
    case N::Constant:
        return;
    case N::Field:
    case N::Variable:
        if (Uzycie* u = UzycieNazwy(n, nazwy))
            Zanotuj(*u, k);
        return;
    case N::Sum:
        for (const auto& a : n->args)
            Zbierz(a.get(), Kontekst::Liczba, nazwy);
        return;
    case N::Unary:
        Zbierz(n->args.front().get(), op == QLatin1String("not") ? Kontekst::Warunek : Kontekst::Liczba, nazwy);
        return;
    case N::Binary: {
        const auto& a = n->args;
        if (op == QLatin1String("and") || op == QLatin1String("or")) {
            for (const auto& x : a)
                Zbierz(x.get(), Kontekst::Warunek, nazwy);
            return;
        }
        static const QStringList porownania{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                            QStringLiteral("<="), QStringLiteral(">=")};
        if (porownania.contains(op)) {
            for (int i = 0; i < 2; ++i) {
                const N* ten = a[size_t(i)].get();
                const N* drugi = a[size_t(1 - i)].get();
                const bool zLiczba = drugi->kind == N::Constant && drugi->value.typeId() != QMetaType::QString;
                Zbierz(ten, zLiczba ? Kontekst::Liczba : Kontekst::Tekst, nazwy);
                if (drugi->kind == N::Constant && op == QLatin1String("="))
                    if (Uzycie* u = UzycieNazwy(ten, nazwy))
                        u->literaly.append(drugi->value.toString());
            }
            return;
        }
        const bool arytmetyka = op != QLatin1String("+");
        for (const auto& x : a)
            Zbierz(x.get(), arytmetyka ? Kontekst::Liczba : k, nazwy);
        return;
    }
    case N::Call: {
        const auto& a = n->args;
        if (n->name == QLatin1String("IIF")) {
            for (size_t i = 0; i < a.size(); ++i)
                Zbierz(a[i].get(), i == 0 ? Kontekst::Warunek : k, nazwy);
            return;
        }
        if (n->name == QLatin1String("FORMATFLOAT") || n->name == QLatin1String("FORMATDATETIME")) {
            if (a.size() == 2)
                Zbierz(a[1].get(), n->name == QLatin1String("FORMATFLOAT") ? Kontekst::Liczba : Kontekst::Data, nazwy);
            return;
        }
        if (n->name == QLatin1String("STR")) {
            for (const auto& x : a)
                Zbierz(x.get(), Kontekst::Liczba, nazwy);
            return;
        }
        Zanotuj(nazwy.funkcje[n->name], k);
        // The program's functions compute over amounts (ROUNDPL, R4VSR1) or look up rows by literal codes.
        for (const auto& x : a)
            Zbierz(x.get(), Kontekst::Liczba, nazwy);
        return;
    }
    }
}

inline bool FormatLiczby(const QString& format)
{
    return !format.isEmpty() && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')));
}

inline void ZbierzWyrazenie(const QString& tekst, Kontekst k, Nazwy& nazwy)
{
    if (!tekst.trimmed().isEmpty())
        Zbierz(report::Expression::parse(tekst).root(), k, nazwy);
}

inline void ZbierzObiekt(const report::ReportObject& o, Nazwy& nazwy)
{
    ZbierzWyrazenie(o.printIf, Kontekst::Warunek, nazwy);
    if (o.kind != report::ObjectKind::Text)
        return;
    const Kontekst k = FormatLiczby(o.format) ? Kontekst::Liczba : o.format.isEmpty() ? Kontekst::Tekst : Kontekst::Data;
    for (const report::TextSegment& s : report::parseText(o.text))
        if (!s.expression.isEmpty())
            Zbierz(s.expression.root(), k, nazwy);
}

inline Nazwy NazwySzablonu(const report::Template& t)
{
    Nazwy nazwy;
    for (const report::PageSetup& strona : t.pages())
        for (const report::Band& pasmo : strona.bands) {
            ZbierzWyrazenie(pasmo.printIf, Kontekst::Warunek, nazwy);
            ZbierzWyrazenie(pasmo.condition, Kontekst::Tekst, nazwy);
            if (!pasmo.dataSet.isEmpty())
                nazwy.zbiory[pasmo.dataSet.toUpper()].nazwa = pasmo.dataSet;
            // The fields that link a detail to its master are read by the engine itself.
            for (const QString& p : pasmo.detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                nazwy.pole(pasmo.dataSet, p.trimmed());
            for (const report::ReportObject& o : pasmo.objects)
                ZbierzObiekt(o, nazwy);
            if (pasmo.columns) {
                nazwy.zbiory[pasmo.columns->dataSet.toUpper()].nazwa = pasmo.columns->dataSet;
                for (const report::ReportObject& o : pasmo.columns->objects)
                    ZbierzObiekt(o, nazwy);
            }
        }
    // A master's link fields are fields of its data set as well.
    for (const report::PageSetup& strona : t.pages()) {
        QString nadrzedny[3];
        for (const report::Band& pasmo : strona.bands) {
            const int poziom = pasmo.kind == report::BandKind::MasterData ? 0 : pasmo.kind == report::BandKind::DetailData ? 1
                               : pasmo.kind == report::BandKind::SubDetailData ? 2 : -1;
            if (poziom < 0)
                continue;
            if (poziom > 0 && !nadrzedny[poziom - 1].isEmpty() && !pasmo.masterFields.isEmpty()) {
                Powiazanie p{nadrzedny[poziom - 1].toUpper(), pasmo.dataSet.toUpper(), {}, {}};
                for (const QString& pole : pasmo.masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    nazwy.pole(nadrzedny[poziom - 1], pole.trimmed());
                    p.polaNadrzednego << pole.trimmed().toUpper();
                }
                for (const QString& pole : pasmo.detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    p.polaPodrzednego << pole.trimmed().toUpper();
                nazwy.powiazania << p;
            }
            nadrzedny[poziom] = pasmo.dataSet;
        }
    }
    return nazwy;
}

} // namespace szablonytest
