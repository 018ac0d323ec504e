/*
 * Keeps the error rows of the open report version in a query and checks the amounts typed into
 * float fields. UtworzModulInp makes the single module behind dtmInpQV and ZwolnijModulInp frees
 * it; both turn exceptions into a reported error and false. OtworzBledy takes the version and the
 * buffer mode from dtmSprawAkt at the moment of the call, so it must be called again after the
 * version changes.
 */
#include "framework/forms/dmInpQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>

TdtmInpQV* dtmInpQV = nullptr;

TdtmInpQV::TdtmInpQV(QObject* parent) : QObject(parent)
{
    // Thrown before anything is registered; UtworzModulInp catches it and dtmInpQV stays null.
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmInpQV"));
    qrBledy = new db::SqlQuery(dtmMainQV->DBi_QV(), this);
    qrBledy->SetName(QStringLiteral("qrBledy"));
    SrcBledy = new db::DataSource(qrBledy, this);
    SrcBledy->setObjectName(QStringLiteral("SrcBledy"));
    RejestrModulow::Zarejestruj(this);
}

TdtmInpQV::~TdtmInpQV()
{
    ZamknijBledy();
    RejestrModulow::Wyrejestruj(this);
    // Needed when the application object, the module's parent, deletes it: the global must not
    // keep pointing at a freed module. After ZwolnijModulInp it is already null.
    if (dtmInpQV == this)
        dtmInpQV = nullptr;
}

void TdtmInpQV::OtworzBledy()
{
    qrBledy->Close();
    // Without an open version the query selects nothing rather than another report's rows.
    const TdtmSprawQV* modul = dtmSprawAkt;
    const bool jestWersja = modul && modul->MemSprawozd->Active() && !modul->MemSprawozd->IsEmpty();
    const bool bufor = modul && modul->TrybBufora;
    // The buffer condition lands between the WHERE test and ORDER BY, so its text must continue
    // the WHERE clause. UstawParametrBufora below belongs to it, and both run only in buffer mode.
    qrBledy->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(bufor ? QStringLiteral("BUF_QVBLEDY")
                                                                                           : QStringLiteral("QVBLEDY")) +
                    (bufor ? modul->WarunekBufora() : QString()) + QStringLiteral(" ORDER BY POLE"));
    qrBledy->ParamByName(QStringLiteral("IDSPRAW"))
        .SetAsInteger(jestWersja ? modul->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0);
    if (bufor)
        modul->UstawParametrBufora(qrBledy);
    qrBledy->Open();
}

void TdtmInpQV::ZamknijBledy()
{
    qrBledy->Close();
}

namespace {

// The amount as the program writes a float for the clerk: 15 significant digits, "," as the
// decimal separator, an exponent as "E" without "+" or leading zeros (1E20, 1,5E-7).
QString TekstKwoty(double kwota)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 reads 0,3 and does not fail the two-decimals
    // check in SprawdzKwote.
    QString tekst = QString::number(kwota, 'g', 15);
    const qsizetype e = tekst.indexOf(QLatin1Char('e'));
    // Qt writes the exponent with a sign and at least two digits. From "1.5e-07" the tail "-07"
    // loses its sign, then its zero, and the text becomes "1.5E-7"; "1e+20" becomes "1E20".
    if (e >= 0) {
        QString wykladnik = tekst.mid(e + 1);
        const bool ujemny = wykladnik.startsWith(QLatin1Char('-'));
        wykladnik.remove(0, 1);
        while (wykladnik.size() > 1 && wykladnik.startsWith(QLatin1Char('0')))
            wykladnik.remove(0, 1);
        tekst = tekst.left(e) + QLatin1Char('E') + (ujemny ? QStringLiteral("-") : QString()) + wykladnik;
    }
    tekst.replace(QLatin1Char('.'), QLatin1Char(','));
    return tekst;
}

// Amounts are NUMERIC(15,2): beyond this a double no longer holds the grosze of the amount.
constexpr double kGranicaKwoty = 9999999999999.99;

} // namespace

void TdtmInpQV::SprawdzKwote(db::Field& pole)
{
    if (!SprawdzajKwoty || pole.DataType() != db::FieldType::Float || pole.IsNull())
        return;
    const double kwota = pole.AsFloat();
    const QString tekst = TekstKwoty(kwota);
    const qsizetype przecinek = tekst.indexOf(QLatin1Char(','));
    // "12,345" has its comma at 2 and size 6, more than 5, and is refused; "12,34" has size 5 and
    // passes. Exponent texts are left out because their tail is not all decimals: 1,5E20 should
    // get the range message below, not this one.
    if (przecinek >= 0 && tekst.size() > przecinek + 3 && !tekst.contains(QLatin1Char('E'))) {
        PokazKomunikat(QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"%1\" wpisano: %2.")
                           .arg(pole.DisplayName(), tekst),
                       0x2);
        RaiseAbort(QString());
    }
    if (kwota < -kGranicaKwoty || kwota > kGranicaKwoty) {
        PokazKomunikat(QStringLiteral("W rubryce \"%1\" wpisano: %2.\r\n(Kwota nie może przekraczać 9 999 999 999 999,99)\r\n"
                                      "Proszę wprowadzić %3 liczbę.")
                           .arg(pole.DisplayName(), tekst,
                                kwota > 0 ? QStringLiteral("mniejszą") : QStringLiteral("większą")),
                       0x2);
        RaiseAbort(QString());
    }
}

bool UtworzModulInp()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        // An existing module is kept with its flags, and the answer is still true.
        if (!dtmInpQV)
            dtmInpQV = new TdtmInpQV(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmInpQV.UtworzModulInp"), QStringLiteral("Niepowodzenie przy tworzeniu modułu funkcji pomocniczych!"),
                  true, QString(), true);
        return false;
    }
}

bool ZwolnijModulInp()
{
    try {
        TdtmInpQV* modul = dtmInpQV;
        // The global is cleared before the delete, so code running during destruction finds no
        // module rather than a half-destroyed one. With no module the delete does nothing and the
        // answer is true.
        dtmInpQV = nullptr;
        delete modul;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmInpQV.ZwolnijModulInp"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu funkcji pomocniczych."), true, QString(), true);
        return false;
    }
}
