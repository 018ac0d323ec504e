// The Rb-Z workbooks: the open report as it stands in memory, or the latest Rb-Z of every unit of
// the period (the base's export, which saves first and loads the window's report again). One sheet
// per report: the METRYKA block, then parts A to E with the form's captions, from the cell table.

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"

#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"

#include "core/data/MemMain.h"

#include "platform/db/datasets/MemTable.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Turns the report held in the module's memory tables into a worksheet and saves it in a workbook
// made from a template. The export handler saves the window's data, unpacks the template into a
// folder and has DodajArkusz fill a sheet named after the unit. DodajArkusz reads parts A and B
// from MemZ2 and parts C to E from MemZ2KP. WierszeArkusza does the row writing and holds the
// sheet's number style. The workbook must stay open from RozpakujSzablon until the confirmed save
// at the end.
QString RokBiezacy()
{
    db::MemTable* m = BiezacyMemMain();
    return m && m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("ROK")).AsString().trimmed() : QString();
}

// One row of the sheet: texts, then amounts of a memory row (an empty amount, and a missing row,
// written as 0).
class WierszeArkusza {
public:
    WierszeArkusza(TEksportXlsx& zeszyt, int styl) : m_zeszyt(zeszyt), m_styl(styl) {}

    void Teksty(const QStringList& teksty)
    {
        m_zeszyt.NowyWiersz();
        for (const QString& t : teksty)
            Tekst(t);
        m_zeszyt.ZakonczWiersz();
    }
    void Kwoty(const QString& opis, db::MemTable* tabela, const QStringList& pola)
    {
        m_zeszyt.NowyWiersz();
        Tekst(opis);
        for (const QString& pole : pola) {
            if (pole.isEmpty()) {
                m_zeszyt.PominKomorke();
                continue;
            }
            const bool jest = tabela && tabela->Active() && !tabela->IsEmpty();
            // The amount goes through whole grosze, so 12345 grosze is written as 123.45 and the
            // sheet agrees with the sums the window compares.
            m_zeszyt.DodajLiczbeStyl(m_styl, jest ? double(rbz::Grosze(tabela->FieldByName(pole).Value())) / 100.0 : 0.0);
            m_zeszyt.PominKomorke();
        }
        m_zeszyt.ZakonczWiersz();
    }

private:
    // A text, like an amount in Kwoty, is one cell followed by one skipped cell. Headings and
    // amounts thus advance by the same step and stay under each other.
    void Tekst(const QString& t)
    {
        m_zeszyt.DodajTekst(t);
        m_zeszyt.PominKomorke();
    }
    TEksportXlsx& m_zeszyt;
    int m_styl;
};

} // namespace

QString TFrmInpZ21QV::NazwaZeszytu() const
{
    return QStringLiteral("Zobowiazania");
}

// With no workbook or no module it returns before a sheet is started, so no half-open sheet is
// left behind.
void TFrmInpZ21QV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!zeszyt || !m)
        return;
    // One wide column for the descriptions and 16 narrow ones for the amounts, 17 widths in all.
    QList<double> szerokosci{80};
    for (int i = 0; i < 16; ++i)
        szerokosci << 16;
    WierszeArkusza w(*zeszyt, zeszyt->ZacznijArkusz(nazwaArkusza, 19, 5, szerokosci));
    ZapiszMetryke(zeszyt);

    // Rows count from 1 and amount columns from 2, because column 1 of the form is the
    // description. A page with 5 columns therefore gives 4 amounts a row.
    const auto czesc = [&](int strona, const QString& tytul) {
        w.Teksty({tytul});
        w.Teksty(rbz::NaglowkiKolumn(strona));
        for (int r = 1; r <= rbz::WierszeStrony(strona); ++r) {
            QStringList pola;
            for (int k = 2; k <= rbz::KolumnyStrony(strona); ++k)
                pola << rbz::NazwaPola(strona, r, k);
            w.Kwoty(rbz::OpisWiersza(strona, r), m->MemZ2, pola);
        }
    };
    czesc(rbz::StronaA, QStringLiteral("A. Zobow. wg tytułów dłużnych"));
    czesc(rbz::StronaB, QStringLiteral("B. Poręczenia i gwaranc."));

    w.Teksty({QStringLiteral("C1. Kredyty i pożyczki oraz wyemitowane papiery wartościowe na realizację programów, projektów lub zadań "
                             "finansowanych z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2")});
    w.Teksty(rbz::NaglowkiKolumnC());
    // Descriptions and field lists of part C are both indexed from 0, unlike the rows of pages A
    // and B.
    for (int r = 0; r < 2; ++r)
        w.Kwoty(rbz::OpisyWierszyC().at(r), m->MemZ2KP, rbz::PolaWierszaC(r));

    w.Teksty({QStringLiteral("C2. Dodatkowe dane uzupełniające")});
    w.Teksty({QStringLiteral("Wyszczególnienie"), QStringLiteral("Plan"), QStringLiteral("Wykonanie")});
    for (const rbz::WierszC2& c2 : rbz::WierszeC2())
        w.Kwoty(c2.opis, m->MemZ2KP, {c2.plan, c2.wykonanie});

    w.Teksty({QStringLiteral("D. Zobow. z umów na lata nast..")});
    w.Teksty({QStringLiteral("Wyszczególnienie"), QStringLiteral("kwota zobowiązania ogółem ")});
    for (const rbz::WierszKwot& d : rbz::WierszeD())
        w.Kwoty(d.opis, m->MemZ2KP, d.pola);

    w.Teksty({QStringLiteral("E. Zobow. z ods jed. z osob.prawną")});
    w.Teksty(rbz::NaglowkiKolumnE());
    w.Kwoty(rbz::WierszE().opis, m->MemZ2KP, rbz::WierszE().pola);
    zeszyt->ZakonczArkusz();
}

void TFrmInpZ21QV::Eksportdoxlsx1Click()
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    // DodajArkusz reads the memory tables, so the window's data is saved before the sheet is
    // built.
    ZapiszTabeleDanych(true);
    const int idQv = Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    // The folder lies beside the program and its name joins the workbook name, the year and the
    // version id. Year 2014 and id 57 give Zobowiazania201457; without a current year it is
    // Zobowiazania57.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(NazwaZeszytu() + RokBiezacy() + QString::number(idQv));
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), folder))
        return;
    QString nazwa;
    m->NazwaJednostki(idQv, nazwa);
    DodajArkusz(&zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

void TFrmInpZ21QV::Eksportwszystkichsprawozda1Click()
{
    EksportujWszystkie();
}
