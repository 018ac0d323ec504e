/*
 * Turns the computed export rows into output files and swaps a whole set of files into place. Text
 * exports are built in memory as a main file plus files for the accounts of partial reports; the
 * table export copies a template and appends the export rows to it. New content first goes to
 * randomly named files in the output folder, and Zatwierdz then renames them to their final names,
 * undoing the earlier steps if one fails. A set destroyed without a successful Zatwierdz removes
 * its temporary files, so that call must come last.
 */
#include "PlikiExpObce.h"

#include "DaneExpObce.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/text/Cp1250.h"
#include "platform/text/OsNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <memory>
#include <system_error>

namespace PlikiExpObce_cpp {

QString Losowy()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The rename that replaces a file of the target's name in one step.
bool Przenies(const QString& z, const QString& na)
{
    std::error_code blad;
    std::filesystem::rename(text::osPath(z), text::osPath(na), blad);
    return !blad;
}

QString BladZapisu(const QString& sciezka)
{
    return QStringLiteral("Nie udało się zapisać pliku %1.").arg(QDir::toNativeSeparators(sciezka));
}

// The sign is written apart from the digits because whole-number division would lose it: -5 grosze
// divides to 0 zł, yet must read "-0,05" with a comma as separator. The remainder is padded to two
// digits for the same kind of amount.
QString TekstKwoty(qint64 grosze, QChar separator)
{
    const qint64 bez = grosze < 0 ? -grosze : grosze;
    return (grosze < 0 ? QStringLiteral("-") : QString()) + QString::number(bez / 100) + separator +
           QStringLiteral("%1").arg(bez % 100, 2, 10, QLatin1Char('0'));
}

QString Wartosc(const db::DataSet& t, int wiersz, const char* pole)
{
    return t.valueAt(wiersz, t.fieldIndex(QString::fromLatin1(pole))).toString().trimmed();
}

} // namespace PlikiExpObce_cpp

using namespace PlikiExpObce_cpp;

TZestawPlikow::TZestawPlikow(const QString& folder) : m_folder(folder) {}

TZestawPlikow::~TZestawPlikow()
{
    if (m_zatwierdzony)
        return;
    // After a failed Zatwierdz some of these names may already be gone; removing a missing file
    // merely returns false.
    for (const auto& [tymczasowy, nazwa] : m_pliki) {
        QFile::remove(tymczasowy);
        // A table's memo file made beside its temporary file.
        const QString notatki = QFileInfo(tymczasowy).dir().filePath(dbf::memoFileName(tymczasowy));
        if (notatki != tymczasowy)
            QFile::remove(notatki);
    }
}

QString TZestawPlikow::Sciezka(const QString& nazwa) const
{
    return QDir(m_folder).filePath(nazwa);
}

// The temporary file lies in the target folder so that the later rename stays within one
// directory. Its name is recorded before anything is written, which lets the destructor clear away
// a half-written file too.
QString TZestawPlikow::Tymczasowy(const QString& nazwa)
{
    const QString sciezka = Sciezka(QStringLiteral("~") + Losowy() + QLatin1Char('_') + nazwa);
    m_pliki.append({sciezka, nazwa});
    return sciezka;
}

void TZestawPlikow::Zapisz(const QString& nazwa, const QByteArray& tresc)
{
    const QString sciezka = Tymczasowy(nazwa);
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(tresc) != tresc.size() || !f.flush()) {
        f.close();
        // The message names the final file, since the user would not recognise the random
        // temporary name.
        throw BladPlikuExpObce(BladZapisu(Sciezka(nazwa)));
    }
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw BladPlikuExpObce(BladZapisu(Sciezka(nazwa)));
}

// Each target goes through two renames: the existing file is moved aside, then the new one takes
// its name. The copies are deleted after the last file is in place, because until then any failure
// needs them for the way back.
void TZestawPlikow::Zatwierdz()
{
    struct Krok {
        QString cel;
        QString kopia;  // the earlier file, moved aside; empty when there was none
        bool wlozony = false;
    };
    QList<Krok> kroki;
    QString blad;
    for (const auto& [tymczasowy, nazwa] : m_pliki) {
        Krok k;
        k.cel = Sciezka(nazwa);
        if (QFileInfo::exists(k.cel)) {
            k.kopia = k.cel + QStringLiteral(".~") + Losowy();
            if (!Przenies(k.cel, k.kopia)) {
                blad = BladZapisu(k.cel);
                break;
            }
        }
        // The step is recorded before the second rename: if that fails, the way back still finds
        // the copy to restore, and wlozony, still false, tells it that there is no new file to
        // remove.
        kroki.append(k);
        if (!Przenies(tymczasowy, k.cel)) {
            blad = BladZapisu(k.cel);
            break;
        }
        kroki.last().wlozony = true;
    }
    if (blad.isEmpty()) {
        for (const Krok& k : kroki)
            if (!k.kopia.isEmpty())
                QFile::remove(k.kopia);
        m_zatwierdzony = true;
        return;
    }
    // Back to the files as they were.
    for (auto k = kroki.crbegin(); k != kroki.crend(); ++k) {
        if (k->wlozony)
            QFile::remove(k->cel);
        if (!k->kopia.isEmpty())
            Przenies(k->kopia, k->cel);
    }
    throw BladPlikuExpObce(blad);
}

// Returns an empty string when the text is acceptable, otherwise the message for the user. Tabs
// and line ends are refused because they separate the fields and records of the text files.
QString SprawdzTekstExpObce(const QString& opis, const QString& tekst)
{
    if (tekst.contains(u'\t') || tekst.contains(u'\r') || tekst.contains(u'\n'))
        return QStringLiteral("Pole „%1” nie może zawierać znaku tabulacji ani końca wiersza.").arg(opis);
    if (!text::isCp1250Representable(tekst))
        return QStringLiteral("Pole „%1” zawiera znaki, których nie można zapisać w pliku w stronie kodowej Windows-1250.")
            .arg(opis);
    return QString();
}

// Nothing is written to disk here; the result pairs file names with contents. Index 0 is the main
// file, which takes the leading rows with CZAST 0, and a change of CZAST switches the target to
// the file named after that row's account.
QList<QPair<QString, QByteArray>> PlikiTekstoweExpObce(const TDaneExpObce& dane, QChar rodzaj, const QString& rdzen,
                                                       const LinieExpObce& linie)
{
    const db::MemTable& t = *dane.memSpraw;
    QList<QPair<QString, QByteArray>> pliki{{rdzen + QStringLiteral(".txt"), QByteArray()}};
    qsizetype biezacy = 0;
    int poprzedniaCzesc = 0;
    int numer = 0;
    const int czast = t.fieldIndex(QStringLiteral("CZAST"));
    for (int w = 0; w < t.RecordCount(); ++w) {
        const int czesc = t.valueAt(w, czast).toInt();
        if (czesc != poprzedniaCzesc) {
            poprzedniaCzesc = czesc;
            const QString rachunek = Wartosc(t, w, "ID_RACHUNKU");
            // The account names a file in the output folder and nothing else.
            static const QString kNiedozwolone = QStringLiteral("/\\:*?\"<>|");
            for (QChar c : rachunek)
                if (kNiedozwolone.contains(c) || c.unicode() < 0x20)
                    throw BladPlikuExpObce(QStringLiteral("Identyfikator rachunku „%1” sprawozdania cząstkowego %2 nie może być "
                                                          "częścią nazwy pliku.")
                                               .arg(rachunek, Wartosc(t, w, "CZAST")));
            const QString nazwa = rdzen + rachunek + QStringLiteral(".txt");
            biezacy = -1;
            // Names are compared without regard to case, since on Windows "a1" and "A1" would be
            // one file. Partial reports sharing an account therefore add to the same content
            // instead of producing two entries with one target.
            for (qsizetype i = 0; i < pliki.size(); ++i)
                if (pliki[i].first.compare(nazwa, Qt::CaseInsensitive) == 0)
                    biezacy = i;
            if (biezacy < 0) {
                biezacy = pliki.size();
                pliki.append({nazwa, QByteArray()});
            }
        }
        const qint64 kwota = dane.KwotaWiersza(w, rodzaj);
        if (kwota == 0)
            continue;
        QStringList pola{QString::number(++numer)};
        // Labels for the error message, index for index with pola; both lists must keep the same
        // length, as the check below reads them together.
        QStringList opisy{QString()};
        if (linie.pk) {
            pola << Wartosc(t, w, "ID_QV") << Wartosc(t, w, "REGON") << Wartosc(t, w, "DZIAL") << Wartosc(t, w, "ROZDZIAL")
                 << Wartosc(t, w, "PAR") << TekstKwoty(kwota, linie.separator) << QString();
            opisy << QStringLiteral("Identyfikator") << QStringLiteral("REGON") << QStringLiteral("DZIAL")
                  << QStringLiteral("ROZDZIAL") << QStringLiteral("PAR") << QString() << QString();
        } else {
            pola << Wartosc(t, w, "ID_OBCY") << linie.kategoria << linie.numer << TekstKwoty(kwota, linie.separator)
                 << QStringLiteral("PLN");
            opisy << QStringLiteral("Identyf. OTAGO") << QStringLiteral("Kategoria zadania") << QStringLiteral("Numer dowodu")
                  << QString() << QString();
        }
        // The check precedes the conversion to Windows-1250, so a character outside that code page
        // stops the export with the unit's name. The loop starts at 1 because the line number
        // needs neither check nor "#".
        for (qsizetype i = 1; i < pola.size(); ++i) {
            const QString blad = SprawdzTekstExpObce(opisy[i], pola[i]);
            if (!blad.isEmpty())
                throw BladPlikuExpObce(blad + QStringLiteral("\nJednostka: ") + Wartosc(t, w, "URZAD"));
            // Every field after the number starts with "#"; the PK line ends with a bare tab.
            if (!linie.pk || i < pola.size() - 1)
                pola[i].prepend(u'#');
        }
        pliki[biezacy].second += text::toCp1250(pola.join(u'\t')) + "\r\n";
    }
    // A partial report's file holds its lines; one without any is not made.
    for (qsizetype i = pliki.size() - 1; i > 0; --i)
        if (pliki[i].second.isEmpty())
            pliki.removeAt(i);
    // The loop above stops before index 0, so the main file is returned even when it has no lines.
    return pliki;
}

void ZapiszTsoft(TZestawPlikow& pliki, const QString& nazwa, const QString& szablon, const TDaneExpObce& dane, QChar rodzaj)
{
    const QString nazwaSzablonu = QDir::toNativeSeparators(szablon);
    if (!QFileInfo(szablon).isFile())
        throw BladPlikuExpObce(QStringLiteral("Brak pliku wzorcowego %1.").arg(nazwaSzablonu));
    std::unique_ptr<dbf::Reader> wzor;
    try {
        wzor = std::make_unique<dbf::Reader>(szablon);
    } catch (const dbf::Error& e) {
        throw BladPlikuExpObce(e.message());
    }
    const int ko = wzor->fieldIndex(QStringLiteral("KO"));
    const int kw = wzor->fieldIndex(QStringLiteral("KW"));
    // The index tests come first so that a missing field is never used to read the field list. KW
    // needs two decimals to hold the grosze.
    if (ko < 0 || kw < 0 || wzor->fields()[size_t(ko)].type != 'C' || wzor->fields()[size_t(ko)].length < 29 ||
        (wzor->fields()[size_t(kw)].type != 'N' && wzor->fields()[size_t(kw)].type != 'F') ||
        wzor->fields()[size_t(kw)].decimals < 2)
        throw BladPlikuExpObce(QStringLiteral("Plik wzorcowy %1 nie ma pola KO (tekst, co najmniej 29 znaków) "
                                              "albo pola KW (liczba z dwoma miejscami po przecinku).")
                                   .arg(nazwaSzablonu));
    std::vector<dbf::FieldLayout> uklad;
    // The order of the template's fields is kept, so ko and kw also index the rows written below.
    for (const dbf::Field& f : wzor->fields())
        uklad.push_back({f.name, f.type == 'F' ? 'N' : f.type, f.length, f.decimals});

    const QString sciezka = pliki.Tymczasowy(nazwa);
    try {
        dbf::Writer w(sciezka, uklad);
        const int pol = int(uklad.size());
        // The template's own records come first, unchanged in order, and the export rows follow
        // them.
        for (int r = 0; r < wzor->recordCount(); ++r) {
            QVariantList wartosci;
            for (int f = 0; f < pol; ++f)
                wartosci << wzor->value(r, f);
            w.append(wartosci);
        }
        const db::MemTable& t = *dane.memSpraw;
        const QString przedrostek = rodzaj == u'D' ? QStringLiteral("991") : QStringLiteral("992");
        for (int r = 0; r < t.RecordCount(); ++r) {
            const QString par = Wartosc(t, r, "PAR");
            const QString par4 = Wartosc(t, r, "PAR4");
            // PAR is cut by the length of PAR4, which relies on PAR ending with it. PAR "4010"
            // with PAR4 "0" gives "401" and then "0"; PAR "401" with an empty PAR4 gets the filler
            // "0", so both end as "4010".
            const QString paragraf = par.left(par.size() - par4.size());
            QVariantList wartosci;
            // Fields other than KO and KW stay null in the appended rows. Unlike in the text
            // files, rows with a zero amount are written too.
            for (int f = 0; f < pol; ++f)
                wartosci << QVariant();
            wartosci[ko] = przedrostek + Wartosc(t, r, "REGON") + Wartosc(t, r, "DZIAL") + Wartosc(t, r, "ROZDZIAL") + paragraf +
                           (par4.isEmpty() ? QStringLiteral("0") : par4);
            // Amounts stay in whole grosze up to this point; 123456 becomes 1234.56.
            wartosci[kw] = double(dane.KwotaWiersza(r, rodzaj)) / 100.0;
            w.append(wartosci);
        }
        w.commit();
    } catch (const dbf::Error& e) {
        throw BladPlikuExpObce(e.message());
    }
    // The memo file is added under the memo name belonging to the final table, so that both are
    // renamed together. If an exception comes earlier, the destructor finds it through the table's
    // temporary name.
    if (wzor->hasMemo())
        pliki.Dodaj(QFileInfo(sciezka).dir().filePath(dbf::memoFileName(sciezka)), dbf::memoFileName(nazwa));
}
