// The chapter sums of the classification grid: the control number and the amount sums of each
// chapter, written into its SUM row. Amounts are added as whole grosze, so 0,10 + 0,20 is 0,30.

#include "SiatkaKlasyfikacji.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/CompositeKey.h"
#include "platform/ui/DataGrid.h"

#include <QPalette>
#include <QSet>

#include <cmath>

namespace {

// The running sums of one chapter, one accumulator of grosze per amount field.
struct SumaRozdzialu {
    QString Dzial, Rozdzial;
    // The plain sum of the codes read as numbers: dział, rozdział and the paragraph of each row.
    // Dział 801, rozdział 80101 and the rows 4010 and 4110 give 801 + 80101 + 4010 + 4110 = 89022.
    qint64 Kontrolna = 0;
    QList<qint64> Grosze;
};

// Rounding to the nearest grosz is essential: 0.29 * 100.0 is 28.999999999999996 as a double,
// which a plain cast would cut to 28, while llround gives 29.
qint64 Grosze(double kwota)
{
    return std::llround(kwota * 100.0);
}

double ZGroszy(qint64 grosze)
{
    return double(grosze) / 100.0;
}

// Display updates of both tables stopped while the sums walk the rows, and the cursor given back.
class ZachowanaPozycja {
public:
    // The end flag, bookmark and index name are taken in the initialisers, before the body
    // switches the index, so they describe the caller's position. The sums table may be null; the
    // rows table is required.
    ZachowanaPozycja(db::MemTable& wiersze, db::MemTable* sumy, const QString& indeks)
        : m_w(wiersze), m_sumy(sumy), m_koniec(wiersze.Eof()), m_zakladka(wiersze.GetBookmark()), m_indeks(wiersze.IndexName())
    {
        m_w.DisableControls();
        if (m_sumy)
            m_sumy->DisableControls();
        // The walks stop at the first row of another chapter, so they need an order in which the
        // rows of a chapter lie together. An empty name keeps the current index.
        if (!indeks.isEmpty() && indeks != m_indeks)
            m_w.SetIndexName(indeks);
    }
    ~ZachowanaPozycja()
    {
        // An exception leaving a destructor would end the program, so a failed restore is
        // swallowed here. The controls are enabled after the catch, and therefore also when the
        // restore failed.
        try {
            if (m_w.IndexName() != m_indeks)
                m_w.SetIndexName(m_indeks);
            // The index is restored first, then the row. If the cursor was past the last row at
            // the start, going to the bookmark alone would put it on a record, so one more step
            // leads it past that record again.
            if (m_zakladka.isValid() && m_w.BookmarkValid(m_zakladka)) {
                m_w.GotoBookmark(m_zakladka);
                if (m_koniec)
                    m_w.Next();
            }
        } catch (...) {
            // The cursor stays where the walk left it.
        }
        if (m_sumy)
            m_sumy->EnableControls();
        m_w.EnableControls();
    }
    // A copy would restore the cursor and enable the controls a second time.
    ZachowanaPozycja(const ZachowanaPozycja&) = delete;
    ZachowanaPozycja& operator=(const ZachowanaPozycja&) = delete;

private:
    db::MemTable& m_w;
    db::MemTable* m_sumy;
    bool m_koniec;
    db::Bookmark m_zakladka;
    QString m_indeks;
};

} // namespace

// Blank or non-numeric codes count as 0 instead of failing the sum. Leading zeros have no effect:
// "0750" gives 750.
qint64 TSiatkaKlasyfikacji::LiczbaKontrolnaKodu(const QString& kod) const
{
    bool ok = false;
    const qint64 n = kod.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The fourth digit is joined as text, not added: PAR "401" with PAR4 "0" gives 4010, or 401 when
// CzwartaCyfra is off. An empty PAR gives 0 even if PAR4 is filled.
qint64 TSiatkaKlasyfikacji::ParagrafWiersza(const db::DataSet& ds) const
{
    const db::Field* par = ds.FindField(QStringLiteral("PAR"));
    if (!par || par->AsString().trimmed().isEmpty())
        return 0;
    QString tekst = par->AsString().trimmed();
    if (m_u.CzwartaCyfra)
        if (const db::Field* c = ds.FindField(QStringLiteral("PAR4")))
            tekst += c->AsString().trimmed();
    return LiczbaKontrolnaKodu(tekst);
}

// The callback, when set, decides alone. Otherwise the header's AutoSum field must hold "T"; a
// missing or inactive header means no.
bool TSiatkaKlasyfikacji::AutoSum() const
{
    if (m_u.SumyAutomatyczne)
        return m_u.SumyAutomatyczne();
    const db::Field* f = m_u.Naglowek && m_u.Naglowek->Active() ? m_u.Naglowek->FindField(QStringLiteral("AutoSum")) : nullptr;
    return f && f->AsString().trimmed() == QLatin1String("T");
}

namespace {

// The caller must have put the table in insert or edit state, and posts afterwards. Amounts are
// matched by position, so s.Grosze needs one entry for each name in kwoty. The sum of R1 goes to
// AR1, and with autoSum also to R1 itself; columns the table lacks are skipped.
void ZapiszSumy(db::MemTable& sumy, const QStringList& kwoty, const SumaRozdzialu& s, bool autoSum)
{
    sumy.FieldByName(QStringLiteral("DZIAL")).SetAsString(s.Dzial);
    sumy.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(s.Rozdzial);
    sumy.FieldByName(QStringLiteral("APAR")).SetAsString(QString::number(s.Kontrolna));
    for (int i = 0; i < kwoty.size(); ++i)
        if (db::Field* f = sumy.FindField(u'A' + kwoty[i]))
            f->SetAsFloat(ZGroszy(s.Grosze[i]));
    if (autoSum) {
        sumy.FieldByName(QStringLiteral("PAR")).SetAsString(QString::number(s.Kontrolna));
        for (int i = 0; i < kwoty.size(); ++i)
            if (db::Field* f = sumy.FindField(kwoty[i]))
                f->SetAsFloat(ZGroszy(s.Grosze[i]));
    }
}

} // namespace

// Recomputes only the chapter of the current row: posts a pending edit, walks the chapter's rows,
// then writes the single row the linked sums table shows. PrzeliczWszystko does the same for the
// whole table with the link taken off.
void TSiatkaKlasyfikacji::PrzeliczRozdzial()
{
    if (!MozeModyfikowac || !m_obslugaZmian || !m_u.Wiersze || !m_u.Sumy)
        return;
    db::MemTable& w = *m_u.Wiersze;
    if (WierszWEdycji()) {
        // Once a row has been refused, it is not posted again from here while the flag stands, so
        // the same refusal is not repeated at each recompute.
        if (m_odmowaWiersza)
            return;
        try {
            w.Post();
        } catch (const EAbort&) {
            // An abort ends the recompute quietly, and the flag is raised only if the row is still
            // being edited. Other exceptions pass to the caller.
            m_odmowaWiersza = WierszWEdycji();
            return;
        }
    }
    if (WierszWEdycji() || w.IsEmpty())
        return;
    BezObslugiZmian bez(*this);
    // Copied before the walk, because Tekst reads the current row and the cursor is about to move.
    const QString dzial = Tekst(QStringLiteral("DZIAL"));
    const QString rozdzial = Tekst(QStringLiteral("ROZDZIAL"));
    // Declared after bez and therefore destroyed before it, so the cursor goes back while that
    // guard is still in force.
    ZachowanaPozycja pozycja(w, m_u.Sumy, m_u.IndeksGlowny);
    const QVariantList klucz{dzial, rozdzial};
    // The current row may lie in the middle of the chapter and the walk only goes forward, so it
    // starts from the row found by the chapter key.
    if (!w.Locate(m_u.PolaRozdzialu, klucz))
        return;
    SumaRozdzialu s;
    s.Dzial = dzial;
    s.Rozdzial = rozdzial;
    s.Kontrolna = LiczbaKontrolnaKodu(dzial) + LiczbaKontrolnaKodu(rozdzial);
    s.Grosze = QList<qint64>(m_u.Kwoty.size(), 0);
    while (!w.Eof() && Tekst(QStringLiteral("DZIAL")) == dzial && Tekst(QStringLiteral("ROZDZIAL")) == rozdzial) {
        for (int i = 0; i < m_u.Kwoty.size(); ++i)
            if (const db::Field* f = w.FindField(m_u.Kwoty[i]))
                s.Grosze[i] += Grosze(f->AsFloat());
        s.Kontrolna += ParagrafWiersza(w);
        w.Next();
    }
    // The SUM table follows the positions: on the chapter it shows this chapter's row only.
    w.Locate(m_u.PolaRozdzialu, klucz);
    db::MemTable& sumy = *m_u.Sumy;
    if (sumy.IsEmpty())
        sumy.Append();
    else
        sumy.Edit();
    ZapiszSumy(sumy, m_u.Kwoty, s, AutoSum());
    sumy.Post();
}

// Expects the cursor on the first row of a chapter and leaves it on the first row of the next one,
// or at the end. PrzeliczWszystko relies on this to advance, and it also checks the table
// pointers, which are used here unchecked.
void TSiatkaKlasyfikacji::SumujRozdzial()
{
    db::MemTable& w = *m_u.Wiersze;
    SumaRozdzialu s;
    s.Dzial = Tekst(QStringLiteral("DZIAL"));
    s.Rozdzial = Tekst(QStringLiteral("ROZDZIAL"));
    s.Kontrolna = LiczbaKontrolnaKodu(s.Dzial) + LiczbaKontrolnaKodu(s.Rozdzial);
    s.Grosze = QList<qint64>(m_u.Kwoty.size(), 0);
    while (!w.Eof() && Tekst(QStringLiteral("DZIAL")) == s.Dzial && Tekst(QStringLiteral("ROZDZIAL")) == s.Rozdzial) {
        for (int i = 0; i < m_u.Kwoty.size(); ++i)
            if (const db::Field* f = w.FindField(m_u.Kwoty[i]))
                s.Grosze[i] += Grosze(f->AsFloat());
        s.Kontrolna += ParagrafWiersza(w);
        w.Next();
    }
    db::MemTable& sumy = *m_u.Sumy;
    // The master link is off during the full recompute, so the chapter's row has to be searched
    // for among those of all chapters.
    if (sumy.Locate(m_u.PolaRozdzialu, QVariantList{s.Dzial, s.Rozdzial}))
        sumy.Edit();
    else
        sumy.Append();
    ZapiszSumy(sumy, m_u.Kwoty, s, AutoSum());
    sumy.Post();
}

void TSiatkaKlasyfikacji::PrzeliczWszystko()
{
    if (!MozeModyfikowac || !m_u.Wiersze || !m_u.Sumy)
        return;
    db::MemTable& w = *m_u.Wiersze;
    // Unlike in PrzeliczRozdzial, an abort from this Post reaches the caller; nothing has been
    // detached yet at that point.
    if (WierszWEdycji())
        w.Post();
    if (WierszWEdycji())
        return;
    db::MemTable& sumy = *m_u.Sumy;
    db::DataSet* mistrz = sumy.MasterSource();
    sumy.SetMasterSource(nullptr, QString(), QString());
    // Puts the link back on every way out, exceptions included. It is declared before the other
    // guards, so it runs last, when the rows are back on the caller's record and the sums can
    // follow that record.
    struct PonowniePolacz {
        db::MemTable& sumy;
        db::DataSet* mistrz;
        QString pola;
        ~PonowniePolacz()
        {
            if (mistrz)
                sumy.SetMasterSource(mistrz, pola, pola);
        }
    } polacz{sumy, mistrz, m_u.PolaRozdzialu};
    BezObslugiZmian bez(*this);
    {
        ZachowanaPozycja pozycja(w, &sumy, m_u.IndeksGlowny);
        w.First();
        while (!w.Eof())
            SumujRozdzial();
        UsunZbedneSumy();
    }
}

// Drops sum rows whose APAR is blank or 0, or whose chapter has no position left. The positions
// are read by index, which leaves their cursor alone.
void TSiatkaKlasyfikacji::UsunZbedneSumy()
{
    if (!m_u.Wiersze || !m_u.Sumy)
        return;
    const db::MemTable& w = *m_u.Wiersze;
    const int pd = w.fieldIndex(QStringLiteral("DZIAL"));
    const int pr = w.fieldIndex(QStringLiteral("ROZDZIAL"));
    QSet<QString> rozdzialy;
    for (int i = 0; i < w.RecordCount(); ++i)
        rozdzialy.insert(text::compositeKey({w.valueAt(i, pd).toString().trimmed(), w.valueAt(i, pr).toString().trimmed()}));
    db::MemTable& sumy = *m_u.Sumy;
    sumy.First();
    while (!sumy.Eof()) {
        const QString apar = sumy.FieldByName(QStringLiteral("APAR")).AsString().trimmed();
        const QString klucz = text::compositeKey({sumy.FieldByName(QStringLiteral("DZIAL")).AsString().trimmed(),
                                                  sumy.FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed()});
        // Next is called only when nothing was deleted: after a Delete the following row takes the
        // place of the removed one, and a further step would skip it.
        if (apar.isEmpty() || apar == QLatin1String("0") || !rozdzialy.contains(klucz))
            sumy.Delete();
        else
            sumy.Next();
    }
    sumy.Refresh();
}

// Takes the computed A columns of the current sum row over into the visible ones, as ZapiszSumy
// does with autoSum. A row already in edit or insert is used as it stands, and is posted with the
// rest of its changes.
void TSiatkaKlasyfikacji::KopiujWyliczone()
{
    if (!m_u.Sumy || m_u.Sumy->IsEmpty())
        return;
    db::MemTable& sumy = *m_u.Sumy;
    if (sumy.State() == db::DataSetState::Browse)
        sumy.Edit();
    sumy.FieldByName(QStringLiteral("PAR")).SetAsString(sumy.FieldByName(QStringLiteral("APAR")).AsString());
    for (const QString& k : m_u.Kwoty)
        if (db::Field* cel = sumy.FindField(k))
            if (const db::Field* z = sumy.FindField(u'A' + k))
                cel->SetValue(z->Value());
    sumy.Post();
}

void TSiatkaKlasyfikacji::ZapiszRekordy()
{
    ZapiszRekord(m_u.Sumy, false, true);
    ZapiszRekord(m_u.Wiersze, true, true);
}

// The colours are applied in layers and the last match wins: error mark, then locked amount, then
// remark mark.
void TSiatkaKlasyfikacji::GridGetCellParams(db::Field* pole, int wiersz, ui::CellParams& parametry, bool wybrana)
{
    if (!pole || !m_grid)
        return;
    if (ZaznaczBledy) {
        BezObslugiZmian bez(*this);
        const QColor kolor = OznaczBlednePole(m_u.Wiersze, wiersz, pole->FieldName(), wybrana);
        if (kolor.isValid())
            parametry.background = kolor;
    }
    const int kolumna = m_grid->columnOfField(pole->FieldName());
    const QColor twarz = m_grid->palette().color(QPalette::Button);
    // Text and background get the same colour, so the figure in a locked amount column cannot be
    // read.
    if (kolumna >= m_u.PierwszaKwota && m_u.Kwoty.contains(pole->FieldName(), Qt::CaseInsensitive) && m_grid->column(kolumna).readOnly) {
        parametry.background = twarz;
        parametry.text = twarz;
    }
    if (pole->FieldName().compare(QLatin1String("JESTU"), Qt::CaseInsensitive) == 0) {
        const int u = m_u.Wiersze->fieldIndex(QStringLiteral("UWAGI"));
        // The remark is read from the row being painted, not from the current one, hence the range
        // check on wiersz.
        if (u >= 0 && wiersz >= 0 && wiersz < m_u.Wiersze->RecordCount() && !m_u.Wiersze->valueAt(wiersz, u).toString().trimmed().isEmpty()) {
            parametry.background = QColor(128, 128, 0);
            parametry.text = QColor(128, 128, 0);
        }
    }
}
