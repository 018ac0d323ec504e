// The verifier program: the card check, which waits for its answer while the window is open, and
// the check of a stored signature, which does not wait. The program gets an argument list (the
// main folder and the package), never a shell; its end hands the answer to the main window.

#include "dmPodpis.h"
#include "dmPodpisWspolne.h"

#include "fmSprawdz.h"
#include "uPodpis.h"

#include "mainform/MainForm.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>

namespace dm_podpis_weryfikacja {

const QString kPaczkaTestowa =
    QStringLiteral("<PaczkaSprawozdan><Sprawozdanie Id=\"Sprawozdanie\">x</Sprawozdanie></PaczkaSprawozdan>");

// "Weryfikacja" in the main folder when it is there, else the one beside the program.
QString ProgramWeryfikacji()
{
    const QString wGlownym = QDir(dm_podpis_wspolne::FolderGlowny()).filePath(QStringLiteral("Weryfikacja"));
    if (QFileInfo(wGlownym).isFile())
        return wGlownym;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Weryfikacja"));
}

bool Zapisz(const QString& plik, const QByteArray& dane)
{
    QSaveFile f(plik);
    return f.open(QIODevice::WriteOnly) && f.write(dane) == dane.size() && f.commit();
}

// The verifier's end is the answer of the check: its reason kept for the window, then the main
// window's handler (or, without a main window, the same handler directly).
void Odpowiedz(int numer, const QString& powod)
{
    TfrmSprawdz::ZapiszPowod(numer, powod);
    if (MainForm)
        MainForm->WynikWeryfikacji();
    else
        TfrmSprawdz::ObsluzWynik();
}

void Uruchom(int numer, const QString& paczka)
{
    // A result left by an earlier check of the number is never taken for this one's.
    QFile::remove(TfrmSprawdz::PlikWyniku(numer));
    const QString program = ProgramWeryfikacji();
    const QStringList argumenty{dm_podpis_wspolne::FolderGlowny(), paczka};
    ZapiszSlad(QLatin1Char('"') + program + QLatin1Char('"'));
    ZapiszSlad(QLatin1Char('"') + argumenty.join(QStringLiteral("\" \"")) + QLatin1Char('"'));

    auto* proces = new QProcess(QCoreApplication::instance());
    proces->setProgram(program);
    proces->setArguments(argumenty);
    proces->setWorkingDirectory(dm_podpis_wspolne::FolderGlowny());
    auto koniec = [proces, numer](const QString& powod) {
        if (proces->property("zakonczony").toBool())
            return;
        proces->setProperty("zakonczony", true);
        proces->deleteLater();
        Odpowiedz(numer, powod);
    };
    QObject::connect(proces, &QProcess::finished, proces, [proces, koniec](int kod, QProcess::ExitStatus stan) {
        QString powod = QString::fromUtf8(proces->readAllStandardError()).trimmed();
        if (powod.isEmpty() && (kod != 0 || stan != QProcess::NormalExit))
            powod = QStringLiteral("program weryfikacji zakończył się błędem (%1).").arg(kod);
        koniec(powod);
    });
    QObject::connect(proces, &QProcess::errorOccurred, proces, [koniec, program](QProcess::ProcessError blad) {
        if (blad == QProcess::FailedToStart)
            koniec(QStringLiteral("nie można uruchomić programu weryfikacji \"%1\".").arg(QDir::toNativeSeparators(program)));
    });
    proces->start();
}

} // namespace dm_podpis_weryfikacja

QString TdtmPodpis::SprawdzKarte(const QString& profil, const QString& biblioteka)
{
    using namespace dm_podpis_weryfikacja;
    PokazSprawdzanie(0);
    QPointer<TfrmSprawdz> okno = frmSprawdz;
    const QString wynik = PodpiszFragment(kPaczkaTestowa, profil, QStringLiteral("#Sprawozdanie"), biblioteka);
    if (wynik.isEmpty()) {
        // The library has told why; there is nothing for the verifier to check.
        if (okno)
            okno->close();
        return QString();
    }
    const QString plik = QDir(dm_podpis_wspolne::FolderTymczasowy()).filePath(QStringLiteral("0podpis.xml"));
    ZapiszSlad(plik);
    if (!Zapisz(plik, wynik.toUtf8())) {
        TfrmSprawdz::ZapiszPowod(0, QStringLiteral("nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(plik)));
        TfrmSprawdz::ObsluzWynik();
    } else {
        Uruchom(0, plik);
    }
    // Messages keep flowing (the verifier's end among them) until the user closes the window.
    if (okno) {
        QEventLoop petla;
        QObject::connect(okno, &QObject::destroyed, &petla, &QEventLoop::quit);
        petla.exec();
    }
    return TfrmSprawdz::NazwaPodpisujacego;
}

void TdtmPodpis::WeryfikujPodpis()
{
    using namespace dm_podpis_weryfikacja;
    if (!QueryPodpisy->Active() || QueryPodpisy->IsEmpty())
        return;
    const int id = QueryPodpisy->FieldByName(QStringLiteral("ID_EPODPIS")).AsInteger();
    const int idXml = QueryPodpisy->FieldByName(QStringLiteral("ID_SPRAWXML")).AsInteger();
    const QString dane = QueryPodpisy->FieldByName(QStringLiteral("DANE")).AsString();
    PokazSprawdzanie(id);
    // The XML the signature was made over; the current row when it is not among those shown.
    QString xml;
    if (QueryXML->Active() && !QueryXML->IsEmpty()) {
        if (idXml == 0 || !QueryXML->Locate(QStringLiteral("ID_SPRAWXML"), idXml))
            QueryXML->First();
        xml = QueryXML->FieldByName(QStringLiteral("WYEKSPORTOWANY_XML")).AsString();
    }
    const QString plik = QDir(dm_podpis_wspolne::FolderTymczasowy()).filePath(QString::number(id) + QStringLiteral("podpis.xml"));
    if (!Zapisz(plik, PaczkaWeryfikacji(xml, dane))) {
        TfrmSprawdz::ZapiszPowod(id, QStringLiteral("nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(plik)));
        TfrmSprawdz::ObsluzWynik();
        return;
    }
    Uruchom(id, plik);
}
