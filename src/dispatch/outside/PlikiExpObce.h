#pragma once
// The files of the outside-systems export: every file of one export is written under a temporary
// name in the output folder and put in place only once all of them are complete, so a failure
// leaves no new or half file and the earlier files of the same names as they were. The text files
// of OTAGO and PK and the TSOFT turnover tables are built here from the export rows.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace db {
class DataSet;
}
class TDaneExpObce;

// A file of the export that could not be written or a template that cannot serve; the text is for
// the user, in Polish.
class BladPlikuExpObce : public std::runtime_error {
public:
    explicit BladPlikuExpObce(const QString& tekst) : std::runtime_error(tekst.toStdString()), m_tekst(tekst) {}
    const QString& Tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

class TZestawPlikow {
public:
    explicit TZestawPlikow(const QString& folder);
    // Removes the temporary files of a set that was not put in place.
    ~TZestawPlikow();
    TZestawPlikow(const TZestawPlikow&) = delete;
    TZestawPlikow& operator=(const TZestawPlikow&) = delete;

    // The temporary file that will become the file of that name in the folder (the extension is
    // kept, so that a table's memo file lies beside it under the matching name).
    QString Tymczasowy(const QString& nazwa);
    // A file written elsewhere under its temporary name (a table's memo file).
    void Dodaj(const QString& tymczasowy, const QString& nazwa) { m_pliki.append({tymczasowy, nazwa}); }
    // Writes the whole file under its temporary name.
    void Zapisz(const QString& nazwa, const QByteArray& tresc);
    // Puts every file in place; on a failure the files put so far are taken back and the earlier
    // files are restored, and BladPlikuExpObce is raised.
    void Zatwierdz();

    QString Sciezka(const QString& nazwa) const;

private:
    QString m_folder;
    QList<QPair<QString, QString>> m_pliki;  // temporary path, final name
    bool m_zatwierdzony = false;
};

// The text files of a kind ('D' or 'W') of the rows in grid order, by name in the order first
// written: the file stem + ".txt" first, then, at every change of CZAST, the stem followed by the
// row's ID_RACHUNKU (rows of the same name go into the same file). Rows whose amount is zero are
// left out; the lines are numbered over all files of the kind. PK lines carry the classification;
// OTAGO lines the task category and the document number. Windows-1250, CR LF.
struct LinieExpObce {
    bool pk = false;
    QString kategoria;  // "Kategoria zadania"
    QString numer;      // "Numer dowodu"
    QChar separator = u'.';
};
QList<QPair<QString, QByteArray>> PlikiTekstoweExpObce(const TDaneExpObce& dane, QChar rodzaj, const QString& rdzen,
                                                       const LinieExpObce& linie);

// The texts typed for the OTAGO lines: empty when they can go into a file, else the message.
QString SprawdzTekstExpObce(const QString& opis, const QString& tekst);

// The TSOFT turnover table of a kind into the temporary file of the set: a copy of the template
// (its fields and records) followed by a record per export row, KO "991"/"992" + REGON + DZIAL +
// ROZDZIAL + PAR + PAR4, KW the row's amount of the kind. The template's KO must be text of at
// least 29 characters and its KW a number with two decimals.
void ZapiszTsoft(TZestawPlikow& pliki, const QString& nazwa, const QString& szablon, const TDaneExpObce& dane, QChar rodzaj);
