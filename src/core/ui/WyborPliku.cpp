#include "core/ui/WyborPliku.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The program's responder: a Qt file dialog; without a window system it answers "cancelled".
class ResponderOkna : public ResponderWyboruPliku {
public:
    QWidget* rodzic = nullptr;

    QString Odpowiedz(const ZapytanieOPlik& z) override
    {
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
        return okno.selectedFiles().constFirst();
    }
};

ResponderOkna& responderOkna()
{
    static ResponderOkna r;
    return r;
}

ResponderWyboruPliku* zainstalowany = nullptr;

QString zapytaj(QWidget* rodzic, ZapytanieOPlik z)
{
    ResponderWyboruPliku* r = zainstalowany;
    if (!r) {
        responderOkna().rodzic = rodzic;
        r = &responderOkna();
    }
    QString wybrana = r->Odpowiedz(z);
    if (wybrana.isEmpty())
        return QString();
    if (z.zapis && !z.rozszerzenie.isEmpty() && QFileInfo(wybrana).suffix().isEmpty())
        wybrana += QLatin1Char('.') + z.rozszerzenie;
    return QDir::cleanPath(wybrana);
}

} // namespace

void UstawResponderWyboruPliku(ResponderWyboruPliku* responder)
{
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

QString WybierzPlikDoOtwarcia(QWidget* rodzic, const QString& tytul, const QString& katalog, const QString& filtr)
{
    return zapytaj(rodzic, {false, tytul, katalog, filtr, QString()});
}

QString KatalogDokumentow()
{
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dokumenty.isEmpty() ? QDir::homePath() : dokumenty;
}
