/*
 * Builds a paragraph summary as tab-separated text and puts it on the clipboard. Skopiuj drives
 * the run: it opens the queries, counts the steps, appends titles, headers and lines to m_tekst,
 * copies the text and closes the queries. The paragraph list read from P fixes the columns, so
 * headers and amount lines both walk it in the same order. Subclasses supply the leading columns
 * and the lines, and extend opening, counting and closing by calling the base version as well.
 */
#include "MorvikDoSchowka_d.h"

#include "MorvikDM.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/GeneralNumber.h"
#include "platform/win/Clipboard.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>

namespace morvik_do_schowka {

const char* const kIdSkopiuj = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C11}";
const char* const kIdParametry = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C12}";
const char* const kIdKroki = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C13}";
const char* const kIdTytul = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C14}";
const char* const kIdNaglowki = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C15}";
const char* const kIdKwoty = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C16}";
const char* const kIdRazem = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C17}";
const char* const kIdSchowek = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C18}";
const char* const kIdZamknij = "{9D41A6F2-7B3C-4E05-8C1A-5F2E7B9D3C19}";

// The shortest general form of up to 15 significant digits, with the user's decimal separator
// (read once a line) and no thousands separator.
QString Liczba(double x, const QString& przecinek)
{
    // Also catches negative zero, which would otherwise come out as "-0".
    if (x == 0)
        return QStringLiteral("0");
    // A separator of one character goes straight to the formatter; a longer one has to replace the
    // point afterwards. With a comma, 1234.5 becomes "1234,5".
    if (przecinek.size() == 1)
        return text::generalNumber15(x, przecinek.front());
    return QString::number(x, 'g', 15).replace(u'.', przecinek);
}

} // namespace morvik_do_schowka

// The data module becomes the QObject parent, so the copier is deleted with it at the latest.
TMorvikDoSchowka::TMorvikDoSchowka(TMorvikDane* dane) : QObject(dane), m_dane(dane)
{
    OpisZapytaniaParagrafow p;
    p.Klucze = QStringList{QStringLiteral("B.PAR"), QStringLiteral("B.PAR4")};
    P = NoweZapytanie(QStringLiteral("P"), p);
    // The same description serves twice: P lists the paragraphs, Ps holds their sums for the
    // totals line.
    p.Sumowane = true;
    Ps = NoweZapytanie(QStringLiteral("Ps"), p);
}

TMorvikDoSchowka::~TMorvikDoSchowka()
{
    m_dane = nullptr;
}

db::SqlQuery* TMorvikDoSchowka::NoweZapytanie(const QString& nazwa, const OpisZapytaniaParagrafow& opis)
{
    auto* q = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    q->SetName(nazwa);
    q->SetSQL(TekstZapytaniaParagrafow(*dtmMainQV->DB_QV(), opis));
    // UstawParametry prepares just the queries in this list, so subclasses must create theirs here
    // too. The list does not own them; they are children of this object.
    m_zapytania.push_back(q);
    return q;
}

bool TMorvikDoSchowka::UstalTabele()
{
    // An empty table name means there is nothing to query: OtworzQuery then returns false and
    // Skopiuj ends without a message.
    m_tabela = TabelaZestawieniaParagrafow(m_dane->Zrodlo);
    return !m_tabela.isEmpty();
}

QString TMorvikDoSchowka::ZbudujWarunki()
{
    const FiltryZestawieniaParagrafow f = WarunkiZestawieniaParagrafow(m_dane->Wybor);
    m_parametryFiltrow = f.Parametry;
    return f.Filtry;
}

void TMorvikDoSchowka::UstalFiltry()
{
    // Called for its side effect of filling m_parametryFiltrow; the filter text and joins are
    // taken from the call below.
    ZbudujWarunki();
    const FiltryZestawieniaParagrafow f = FiltryZestawieniaParagrafowDla(m_dane->Wybor);
    m_filtry = f.Filtry;
    m_joiny = f.Joiny;
}

void TMorvikDoSchowka::UstawParametry()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdParametry, [&] {
        if (!UstalTabele())
            return;
        // The virtual call closes the subclass's queries too, before any of them gets a new table,
        // filters or parameters. With no table the method has already returned and leaves them
        // untouched.
        ZamknijQuery();
        UstalFiltry();
        const FiltryZestawieniaParagrafow f{m_filtry, m_joiny, m_parametryFiltrow};
        const QVariantMap inne{{QStringLiteral("DATA_POCZ"), m_dane->DataPocz()},
                               {QStringLiteral("DATA_KONC"), m_dane->DataKonc()},
                               {QStringLiteral("ID_VEK"), m_dane->IdVek()}};
        for (db::SqlQuery* q : m_zapytania)
            UstawZapytanieParagrafow(*q, m_tabela, f, m_dane->Rok(), m_dane->Okres(), inne);
    });
}

int TMorvikDoSchowka::PodajLiczbeKrokow()
{
    // The totals line steps once per paragraph.
    return std::max(1, int(m_paragrafy.size()));
}

bool TMorvikDoSchowka::OtworzQuery()
{
    try {
        // Being virtual, this prepares the queries of the whole object, so a subclass can open its
        // own as soon as this method returns true.
        UstawParametry();
        if (m_tabela.isEmpty())
            return false;
        P->Open();
        Ps->Open();
        m_paragrafy.clear();
        m_kluczeParagrafow.clear();
        const int par = Pole(P, "PAR"), par4 = Pole(P, "PAR4");
        // The two lists are filled in step: entry i of both stands for the same paragraph, and its
        // position decides which three columns it gets.
        for (int w = 0; w < P->RecordCount(); ++w) {
            m_paragrafy << QStringList{Tekst(P, w, par), Tekst(P, w, par4)};
            m_kluczeParagrafow << KluczParagrafow(m_paragrafy.back());
        }
        Indeksuj(Ps, m_indeksPs, {QStringLiteral("PAR"), QStringLiteral("PAR4")});
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDoSchowka.OtworzQuery"), QStringLiteral("Błąd w trakcie dostępu do danych."), true, QString(), true);
        return false;
    }
}

// The order of the fields matters: those of the line's key first, then PAR and PAR4, as
// DopiszKwoty builds its keys that way.
void TMorvikDoSchowka::Indeksuj(db::SqlQuery* q, IndeksParagrafow& indeks, const QStringList& pola)
{
    indeks.Zbuduj(*q, pola);
}

void TMorvikDoSchowka::IndeksujDzieci(db::SqlQuery* dziecko, int liczbaPol)
{
    QList<int> pola;
    for (int i = 0; i < liczbaPol; ++i)
        pola << i;
    QHash<QString, int>& pierwsze = m_pierwsze[dziecko];
    pierwsze.clear();
    // Walks backwards so that the lowest row wins, since insert replaces an earlier value. For
    // keys A, A, B in rows 0 to 2 it stores B at 2, A at 1 and finally A at 0.
    for (int w = dziecko->RecordCount() - 1; w >= 0; --w)
        pierwsze.insert(KluczWierszaParagrafow(*dziecko, w, pola), w);
    m_liczbaPolRodzica[dziecko] = liczbaPol;
}

std::vector<int> TMorvikDoSchowka::Dzieci(db::SqlQuery* dziecko, const QStringList& klucz)
{
    std::vector<int> wiersze;
    // Gives -1 both for an unknown key and for a query never passed to IndeksujDzieci; the result
    // is then empty. The key must have as many parts as fields were indexed.
    const int pierwszy = m_pierwsze.value(dziecko).value(KluczParagrafow(klucz), -1);
    if (pierwszy < 0)
        return wiersze;
    QList<int> pola;
    for (int i = 0; i < klucz.size(); ++i)
        pola << i;
    const QString k = KluczParagrafow(klucz);
    // Stops at the first different key, so the query has to be sorted by these fields. For rows
    // 010, 010, 020 the key 010 yields rows 0 and 1.
    for (int w = pierwszy; w < dziecko->RecordCount() && KluczWierszaParagrafow(*dziecko, w, pola) == k; ++w)
        wiersze.push_back(w);
    return wiersze;
}

QString TMorvikDoSchowka::Tekst(db::SqlQuery* q, int wiersz, int pole) const
{
    return q->valueAt(wiersz, pole).toString().trimmed();
}

int TMorvikDoSchowka::Pole(db::SqlQuery* q, const char* nazwa) const
{
    return q->FieldByName(QLatin1String(nazwa)).Index();
}

void TMorvikDoSchowka::Komorka(const QString& tekst)
{
    // The separator follows every cell, the last one included, so lines end in a tab before the
    // break. The header lines are built the same way.
    m_tekst += tekst;
    m_tekst += m_separator;
}

void TMorvikDoSchowka::KoniecLinii()
{
    m_tekst += m_nowaLinia;
}

void TMorvikDoSchowka::Krok()
{
    if (!PleaseWait2Krok()) {
        // Must come before RaiseAbort, which leaves by an exception: the lines still to come and
        // the closing message are skipped, and Skopiuj's catch block and clean-up run.
        WstawDoSchowka();
        RaiseAbort(QString());
    }
}

void TMorvikDoSchowka::DopiszTytul()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdTytul, [&] {
        // Only the source "W" gets the expenditure title; any other value gets the revenue one.
        m_tekst += m_dane->Zrodlo == QLatin1String("W") ? QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU")
                                                        : QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU");
        m_tekst += m_nowaLinia;
        m_tekst += QStringLiteral("za okres od początku roku do dnia ") + m_dane->WydrukGetValue(QStringLiteral("OkresDzienMiesiac")).toString() +
                   QStringLiteral(" roku ") + m_dane->WydrukGetValue(QStringLiteral("OkresRok")).toString() + m_nowaLinia;
    });
}

void TMorvikDoSchowka::KolumnaOpisowa(const QString& tytul)
{
    // Raised before use, so numbering starts at 1. Each header line gets one cell, which keeps the
    // three aligned.
    ++m_kolumna;
    m_naglowek1 += m_separator;
    m_naglowek2 += tytul + m_separator;
    m_naglowek3 += QString::number(m_kolumna) + m_separator;
}

void TMorvikDoSchowka::DopiszNaglowki()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdNaglowki, [&] {
        // Counter and header texts are members, so they are reset here or a second copy would
        // append to the first one's headers.
        m_kolumna = 0;
        m_naglowek1.clear();
        m_naglowek2.clear();
        m_naglowek3.clear();
        DopiszKolumnyOpisowe();
        for (const QStringList& p : m_paragrafy) {
            // The paragraph's code stands over the first of its three columns; the two extra
            // separators leave the others empty. After three leading columns, two paragraphs take
            // columns 4 to 9.
            m_naglowek1 += QStringLiteral("§ ") + p.at(0) + p.at(1) + m_separator + m_separator + m_separator;
            for (const char* tytul : {"Plan", "Wykonanie", "% wykonania"}) {
                ++m_kolumna;
                m_naglowek2 += QString::fromUtf8(tytul) + m_separator;
                m_naglowek3 += QString::number(m_kolumna) + m_separator;
            }
        }
        m_tekst += m_naglowek1 + m_nowaLinia + m_naglowek2 + m_nowaLinia + m_naglowek3 + m_nowaLinia;
    });
}

void TMorvikDoSchowka::DopiszPusteKwoty()
{
    m_tekst += m_separator + m_separator + m_separator;
}

void TMorvikDoSchowka::DopiszKwoty(db::SqlQuery* q, const IndeksParagrafow& indeks, const QStringList& kluczLinii)
{
    using namespace morvik_do_schowka;
    morvik_miejsca::Oznacz(kIdKwoty, [&] {
        const int r1 = Pole(q, "R1"), r4 = Pole(q, "R4");
        const QString przecinek = QLocale().decimalPoint();
        // A key of parts is its parts' keys one after another: the line's part is made once and
        // each paragraph's appended to it in one buffer.
        const QString linia = KluczParagrafow(kluczLinii);
        QString klucz = linia;
        klucz.reserve(linia.size() + 32);
        // Walking the paragraph list rather than the query's rows gives every line the same
        // columns, whatever paragraphs it has.
        for (const QString& paragraf : m_kluczeParagrafow) {
            // Cuts the previous paragraph's part off again, leaving the line's part for the next
            // one.
            klucz.truncate(linia.size());
            klucz += paragraf;
            const int w = indeks.Znajdz(klucz);
            if (w < 0) {
                DopiszPusteKwoty();
                continue;
            }
            const QVariant v1 = q->valueAt(w, r1), v4 = q->valueAt(w, r4);
            const double plan = v1.toDouble(), wykonanie = v4.toDouble();
            // A null amount gives an empty cell but counts as 0 in the ratio: a null plan with an
            // execution of 50 gives an empty cell, "50" and "0".
            Komorka(v1.isNull() ? QString() : Liczba(plan, przecinek));
            Komorka(v4.isNull() ? QString() : Liczba(wykonanie, przecinek));
            // A zero plan is handled apart to avoid dividing by it. The ratio is a fraction, not
            // multiplied by 100: a plan of 200 and an execution of 50 give 0.25.
            Komorka(plan == 0 ? QStringLiteral("0") : Liczba(RoundX(4, wykonanie / plan), przecinek));
        }
        // The line ends here, so callers write the leading cells first and add no break of their
        // own.
        KoniecLinii();
    });
}

void TMorvikDoSchowka::DopiszRazem()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdRazem, [&] {
        // With no line key, the paragraph's part alone is looked up, which fits the index on PAR
        // and PAR4.
        DopiszKwoty(Ps, m_indeksPs, {});
        // The totals line is already complete at this point, so an abort during these steps still
        // copies the full table.
        for (int i = 0; i < m_paragrafy.size(); ++i)
            Krok();
    });
}

void TMorvikDoSchowka::WstawDoSchowka()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdSchowek, [&] { win::Clipboard::setText(m_tekst); });
}

void TMorvikDoSchowka::ZamknijQuery()
{
    morvik_miejsca::Oznacz(morvik_do_schowka::kIdZamknij, [&] {
        for (db::SqlQuery* q : {P, Ps})
            q->Close();
        m_indeksPs.Wyczysc();
    });
}

void TMorvikDoSchowka::Skopiuj()
{
    using namespace morvik_do_schowka;
    // Text and numbering start afresh for each run; afterwards the text stays readable through
    // Tekst().
    m_tekst.clear();
    m_lp = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PleaseWait2PokazKomentarz(QStringLiteral("Tworzenie zestawu danych do skopiowania..."));
        if (OtworzQuery()) {
            // Possible only after opening, as the count uses the paragraph list and the queries'
            // record counts.
            PleaseWait2UstawMax(PodajLiczbeKrokow());
            DopiszTytul();
            PleaseWait2PokazKomentarz(QStringLiteral("Kopiowanie nagłówków paragrafów do schowka..."));
            DopiszNaglowki();
            PleaseWait2PokazKomentarz(QStringLiteral("Kopiowanie zestawienia do schowka..."));
            DopiszWiersze();
            WstawDoSchowka();
            // Hides the progress window before the message is shown; the call at the end covers
            // the other ways out.
            PleaseWait2Ukryj();
            const QObject* wlasciciel = m_dane ? m_dane->parent() : nullptr;
            // The message gets the application's name as its title only if the data module's
            // parent is a TMorvikOkno; otherwise the title is left empty.
            const bool zOkna = wlasciciel && wlasciciel->inherits("TMorvikOkno");
            PokazKomunikat(QStringLiteral("Zakończono kopiowanie zestawienia do schowka."), 0x4 | 0x10,
                           zOkna ? QApplication::applicationDisplayName() : QString());
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDoSchowka.Skopiuj"), QStringLiteral("Błąd w trakcie kopiowania zestawienia do schowka windowsowego."), true,
                  QLatin1String(kIdSkopiuj), true);
    }
    // Runs after success, refusal and failure alike. An error while closing is swallowed so that
    // the progress window and the wait cursor are still dealt with below.
    try {
        ZamknijQuery();
    } catch (...) {
    }
    PleaseWait2Ukryj();
    PleaseWait2Zamknij();
    // Pairs with setOverrideCursor above; Qt stacks override cursors, so a missed restore would
    // leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}
