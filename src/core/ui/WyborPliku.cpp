/*
 * Turns a request to save or open a file into one ZapytanieOPlik, hands it to the installed
 * responder or else to a Qt dialog, and tidies the path that comes back. An empty path means
 * cancelled at each stage and passes through to the caller. The filter helpers serve both the
 * responders and the entry functions, so both split a filter text the same way. The installed
 * responder and the built-in one are shared by all callers without a lock, so calls belong on the
 * GUI thread.
 */
#include "core/ui/WyborPliku.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The program's responder: a Qt file dialog; without a window system it answers "cancelled".
class ResponderOkna : public ResponderWyboruPliku {
public:
    QWidget* rodzic = nullptr;

    QString Odpowiedz(const ZapytanieOPlik& z) override
    {
        // The cast fails for a plain QCoreApplication and for no application at all; a widget
        // built then would abort the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return QString();
        QFileDialog okno(rodzic, z.tytul, z.sciezka, z.filtr);
        okno.setAcceptMode(z.zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        okno.setFileMode(z.zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!z.rozszerzenie.isEmpty())
            okno.setDefaultSuffix(z.rozszerzenie);
        if (z.zapis) {
            const QFileInfo info(z.sciezka);
            if (!info.isDir() && !info.fileName().isEmpty())
                okno.selectFile(info.fileName());
        }
        if (okno.exec() != QDialog::Accepted || okno.selectedFiles().isEmpty())
            return QString();
        m_filtr = okno.selectedNameFilter();
        return okno.selectedFiles().constFirst();
    }

    QString OdpowiedzZFiltrem(const ZapytanieOPlik& z, QString& wybranyFiltr) override
    {
        // Odpowiedz stores a filter only on acceptance, so without this a cancelled dialog would
        // report the filter of an earlier choice.
        m_filtr.clear();
        const QString sciezka = Odpowiedz(z);
        wybranyFiltr = FiltryWyboru(z.filtr).contains(m_filtr) ? m_filtr : FiltrDlaSciezki(z.filtr, sciezka);
        return sciezka;
    }

private:
    QString m_filtr;
};

ResponderOkna& responderOkna()
{
    static ResponderOkna r;
    return r;
}

ResponderWyboruPliku* zainstalowany = nullptr;

// The installed responder, else the program's dialog over the given window.
ResponderWyboruPliku* responderDla(QWidget* rodzic)
{
    if (zainstalowany)
        return zainstalowany;
    // The built-in responder outlives each call, so the parent is set anew every time and a window
    // closed since is not used again.
    responderOkna().rodzic = rodzic;
    return &responderOkna();
}

QString zapytaj(QWidget* rodzic, ZapytanieOPlik z)
{
    ResponderWyboruPliku* r = responderDla(rodzic);
    QString wybrana = r->Odpowiedz(z);
    if (wybrana.isEmpty())
        return QString();
    // Applies to an installed responder's answer too. With "xml", "raport" becomes "raport.xml",
    // while "raport.kopia" stays, as "kopia" already counts as a suffix.
    if (z.zapis && !z.rozszerzenie.isEmpty() && QFileInfo(wybrana).suffix().isEmpty())
        wybrana += QLatin1Char('.') + z.rozszerzenie;
    return QDir::cleanPath(wybrana);
}

} // namespace

QString ResponderWyboruPliku::OdpowiedzZFiltrem(const ZapytanieOPlik& zapytanie, QString& wybranyFiltr)
{
    const QString sciezka = Odpowiedz(zapytanie);
    wybranyFiltr = FiltrDlaSciezki(zapytanie.filtr, sciezka);
    return sciezka;
}

QString FiltrDlaSciezki(const QString& filtr, const QString& sciezka)
{
    const QStringList filtry = FiltryWyboru(filtr);
    const QString nazwa = QFileInfo(sciezka).fileName();
    // The first match in filter order wins, ignoring case. A bare "*" is passed over, since it
    // would hide the filters after it: for "a.XML", "Wszystkie (*);;XML (*.xml)" gives the second.
    for (const QString& f : filtry)
        for (const QString& wzorzec : WzorceFiltru(f))
            if (wzorzec != QLatin1String("*")
                && QRegularExpression(QRegularExpression::wildcardToRegularExpression(wzorzec),
                                      QRegularExpression::CaseInsensitiveOption)
                       .match(nazwa)
                       .hasMatch())
                return f;
    // value() yields an empty string when the filter text holds no filter at all.
    return filtry.value(0);
}

QStringList FiltryWyboru(const QString& filtr)
{
    return filtr.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

QStringList WzorceFiltru(const QString& filtr)
{
    // "Opis (*.a *.b)": the patterns between the last brackets; a filter without them is its own pattern.
    const int od = filtr.lastIndexOf(QLatin1Char('('));
    const int doKonca = filtr.lastIndexOf(QLatin1Char(')'));
    // For "XML (*.xml)" the brackets stand at 4 and 10, so mid(5, 5) gives "*.xml".
    const QString wzorce = od >= 0 && doKonca > od ? filtr.mid(od + 1, doKonca - od - 1) : filtr;
    return wzorce.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void UstawResponderWyboruPliku(ResponderWyboruPliku* responder)
{
    // Only the pointer is kept and nothing here deletes it: the responder must live until another
    // one or nullptr is set.
    zainstalowany = responder;
}

ResponderWyboruPliku* AktualnyResponderWyboruPliku()
{
    return zainstalowany;
}

QString WybierzPlikDoZapisu(QWidget* rodzic, const QString& tytul, const QString& proponowanaSciezka,
                            const QString& filtr, const QString& rozszerzenie)
{
    return zapytaj(rodzic, {true, tytul, proponowanaSciezka, filtr, rozszerzenie});
}

QString WybierzPlikIFiltrDoZapisu(QWidget* rodzic, const QString& tytul, const QString& proponowanaSciezka,
                                  const QString& filtr, QString& wybranyFiltr)
{
    ResponderWyboruPliku* r = responderDla(rodzic);
    const QString wybrana = r->OdpowiedzZFiltrem({true, tytul, proponowanaSciezka, filtr, QString()}, wybranyFiltr);
    if (wybrana.isEmpty())
        return QString();
    // An overriding responder may return a text that is not among the filters; the caller still
    // gets one from its own list.
    if (!FiltryWyboru(filtr).contains(wybranyFiltr))
        wybranyFiltr = FiltrDlaSciezki(filtr, wybrana);
    return QDir::cleanPath(wybrana);
}

QString WybierzPlikDoOtwarcia(QWidget* rodzic, const QString& tytul, const QString& katalog, const QString& filtr)
{
    return zapytaj(rodzic, {false, tytul, katalog, filtr, QString()});
}

QString KatalogDokumentow()
{
    // A documents folder the desktop names but never made would send the dialog to the program's
    // working folder: the clerk's home folder is offered then.
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty path needs its own test, because QDir takes it for the current folder, which
    // exists.
    return dokumenty.isEmpty() || !QDir(dokumenty).exists() ? QDir::homePath() : dokumenty;
}
