// The automatic sums of an Rb-N or Rb-ZN version: the position totals (by the tree of PARENT, or
// by the fixed rows of the 2008-2009 form) and the row totals of the sector columns, all in whole
// grosze.

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_N21Pomocnicze.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QList>
#include <QVector>

namespace {

using Kwoty = QVector<qint64>;

Kwoty Odczytaj(const db::DataSet& t, const QStringList& kolumny)
{
    Kwoty k;
    k.reserve(kolumny.size());
    for (const QString& c : kolumny)
        k << rbn::Grosze(t.FieldByName(c).AsFloat());
    return k;
}

// Writes the amounts into the current row, posting it only when one of them changed.
void Wpisz(db::DataSet& t, const QStringList& kolumny, const Kwoty& k)
{
    bool zmiana = false;
    for (int i = 0; i < kolumny.size(); ++i)
        zmiana = zmiana || rbn::Grosze(t.FieldByName(kolumny[i]).AsFloat()) != k[i] || t.FieldByName(kolumny[i]).IsNull();
    if (!zmiana)
        return;
    t.Edit();
    for (int i = 0; i < kolumny.size(); ++i)
        t.FieldByName(kolumny[i]).SetAsFloat(rbn::Kwota(k[i]));
    t.Post();
}

// Restores the remembered row and the controls however the sums end.
class StanTabel {
public:
    explicit StanTabel(const QList<db::MemTable*>& tabele) : m_tabele(tabele)
    {
        for (db::MemTable* t : m_tabele) {
            t->CheckBrowseMode();
            m_wiersze << t->RecNo();
            t->DisableControls();
        }
    }
    ~StanTabel()
    {
        for (int i = 0; i < m_tabele.size(); ++i) {
            db::MemTable* t = m_tabele[i];
            try {
                if (t->Active() && !t->IsEmpty() && m_wiersze[i] > 0)
                    t->SetRecNo(qMin(m_wiersze[i], t->RecordCount()));
            } catch (...) {
            }
            t->EnableControls();
        }
    }

private:
    QList<db::MemTable*> m_tabele;
    QList<int> m_wiersze;
};

} // namespace

namespace rbn {

QString TekstKwoty(double kwota)
{
    QString t = QString::number(kwota, 'f', 5);
    // Trailing zeros beyond the second decimal are not digits the clerk typed.
    while (t.endsWith(u'0') && t.indexOf(u'.') >= 0 && t.size() - t.indexOf(u'.') - 1 > 2)
        t.chop(1);
    t.replace(u'.', u',');
    return t;
}

QString CzescZPlanu(db::SqlQuery* plan)
{
    if (!plan || !plan->Active() || plan->IsEmpty())
        return {};
    db::Field* f = plan->FindField(QStringLiteral("VAL1"));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace rbn

void TdtmSprawQV_N21::PrzeliczSumy(db::MemTable* czescA, db::MemTable* czescB)
{
    if (BlokadaSum || !czescA || !czescB || !czescA->Active() || !czescB->Active())
        return;
    BlokadaSum = true;
    struct Odblokuj {
        bool& blokada;
        ~Odblokuj() { blokada = false; }
    } odblokuj{BlokadaSum};
    StanTabel stan({czescA, czescB});
    const std::pair<db::MemTable*, const CzescSprawozdaniaPozycji*> czesci[] = {{czescA, &m_uklad.A}, {czescB, &m_uklad.B}};
    for (const auto& [t, c] : czesci) {
        const bool drzewo = c->SumyDrzewa == CzescSprawozdaniaPozycji::Drzewo::Zawsze ||
                            (c->SumyDrzewa == CzescSprawozdaniaPozycji::Drzewo::Od2010 && CzyOkresOd20100101());
        if (drzewo)
            SumujDrzewo(t, c->Kwoty);
        else if (c->StaleWiersze2008)
            SumujStaleWiersze(t, c->Kwoty);
    }
    for (const auto& [t, c] : czesci)
        SumujWiersze(t, c->RodzajSum);
}

void TdtmSprawQV_N21::SumujDrzewo(db::MemTable* t, const QStringList& kwoty)
{
    // From the last row up: a parent receives what was added since the last sum written, and a row
    // whose parent does not come before it goes to the next parent met.
    Kwoty suma(kwoty.size(), 0);
    int rodzic = 0;
    if (t->IsEmpty())
        return;
    for (t->Last();; t->Prior()) {
        if (t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger() == rodzic && rodzic != 0) {
            Wpisz(*t, kwoty, suma);
            suma.fill(0);
            rodzic = 0;
        } else {
            const int parent = t->FieldByName(QStringLiteral("PARENT")).AsInteger();
            if (parent != rodzic)
                rodzic = parent;
            const Kwoty w = Odczytaj(*t, kwoty);
            for (int i = 0; i < w.size(); ++i)
                suma[i] += w[i];
        }
        if (t->RecNo() <= 1)
            break;
    }
}

void TdtmSprawQV_N21::SumujStaleWiersze(db::MemTable* t, const QStringList& kwoty)
{
    // The 2008-2009 form: eighteen rows in a fixed order. A dictionary that gives fewer leaves only
    // the row totals.
    if (t->RecordCount() < 18)
        return;
    static const QList<QPair<int, QList<int>>> cele = {
        {2, {3, 4}}, {5, {6, 7}}, {8, {9, 10, 11}}, {12, {13, 14}}, {15, {16, 17, 18}}, {1, {2, 5, 8, 12, 15}}};
    for (const auto& [cel, skladniki] : cele) {
        Kwoty suma(kwoty.size(), 0);
        for (int nr : skladniki) {
            t->SetRecNo(nr);
            const Kwoty w = Odczytaj(*t, kwoty);
            for (int i = 0; i < w.size(); ++i)
                suma[i] += w[i];
        }
        t->SetRecNo(cel);
        Wpisz(*t, kwoty, suma);
    }
}

void TdtmSprawQV_N21::SumujWiersze(db::MemTable* t, CzescSprawozdaniaPozycji::Sumy rodzaj)
{
    auto g = [t](const char* pole) { return rbn::Grosze(t->FieldByName(QString::fromLatin1(pole)).AsFloat()); };
    for (t->First(); !t->Eof(); t->Next()) {
        if (rodzaj == CzescSprawozdaniaPozycji::Sumy::Sektorowe) {
            const qint64 kf = g("KR") + g("KP") + g("KS") + g("KU");
            const qint64 ko = kf + g("KC") + g("KK") + g("KI") + g("KB") + g("KG") + g("KD");
            const qint64 zo = g("ZZ") + g("ZF");
            Wpisz(*t, {"KF", "KO", "ZO", "K_0"}, {kf, ko, zo, ko + zo});
        } else {
            const qint64 f = g("R") + g("P") + g("S") + g("U");
            Wpisz(*t, {"F", "K_0"}, {f, f + g("Z")});
        }
    }
}
