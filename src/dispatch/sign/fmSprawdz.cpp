/*
 * Shows a waiting window while a signature check runs, then reads the answer from a numbered text
 * file in the temporary folder. PokazSprawdzanie sets the number and clears the old state; later
 * ObsluzWynik has the open window read the file. A failure reason must reach ZapiszPowod before
 * that, or the window cannot show it. The window pointer and the signer's name are shared, so one
 * check is tracked at a time.
 */
#include "fmSprawdz.h"

#include "dmPodpisWspolne.h"

#include "core/ui/PokazKomunikat.h"
#include "core/ui/PolozenieOknaCzekania.h"
#include "mainform/MainForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSprawdz* frmSprawdz = nullptr;
QString TfrmSprawdz::NazwaPodpisujacego;

namespace fm_sprawdz {

std::function<QDateTime()>& Zegar()
{
    static std::function<QDateTime()> zegar;
    return zegar;
}

// The main window hands the verifier's answer to the open window.
const bool g_odbior = [] {
    UstawOdbiorWynikuWeryfikacji(&TfrmSprawdz::ObsluzWynik);
    return true;
}();

// The exact moments of lines 4 and 5, when the file has them.
QDateTime Chwila(const QStringList& linie, int i)
{
    // Indexes count from zero: 3 and 4 are the fourth and fifth lines. A missing or unreadable
    // line gives an invalid moment, and the caller then falls back to whole days.
    if (linie.size() <= i)
        return QDateTime();
    QDateTime t = QDateTime::fromString(linie.at(i), Qt::ISODate);
    return t.isValid() ? t.toUTC() : QDateTime();
}

} // namespace fm_sprawdz

TfrmSprawdz::TfrmSprawdz(QWidget* parent)
    : QWidget(parent, Qt::Window), lblSprawdzanie(new QLabel(this)), BitBtn1(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmSprawdz"));
    setWindowTitle(QStringLiteral("Sprawdzanie certyfikatu"));
    // Closing deletes the object, so a window of this class must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // No second signing can start while a check waits; the window itself stays closable.
    setWindowModality(Qt::ApplicationModal);
    lblSprawdzanie->setObjectName(QStringLiteral("lblSprawdzanie"));
    lblSprawdzanie->setWordWrap(true);
    lblSprawdzanie->setMinimumWidth(360);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(lblSprawdzanie);
    uklad->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

TfrmSprawdz::~TfrmSprawdz()
{
    if (frmSprawdz == this)
        frmSprawdz = nullptr;
}

void TfrmSprawdz::closeEvent(QCloseEvent* e)
{
    e->accept();
}

void TfrmSprawdz::UstawZegar(std::function<QDateTime()> zegar)
{
    fm_sprawdz::Zegar() = std::move(zegar);
}

QDateTime TfrmSprawdz::Teraz()
{
    return fm_sprawdz::Zegar() ? fm_sprawdz::Zegar()() : QDateTime::currentDateTime();
}

QString TfrmSprawdz::PlikWyniku(int numer)
{
    return QDir(dm_podpis_wspolne::FolderTymczasowy()).filePath(QString::number(numer) + QStringLiteral("podpis.txt"));
}

void TfrmSprawdz::ZapiszPowod(int numer, const QString& powod)
{
    // A reason for another number is dropped, so a late verifier cannot put its error into the
    // window of a newer check.
    if (frmSprawdz && frmSprawdz->Numer == numer)
        frmSprawdz->m_powod = powod.trimmed();
}

void TfrmSprawdz::ObsluzWynik()
{
    if (frmSprawdz)
        frmSprawdz->WczytajWynikWeryfikacji();
}

QString TfrmSprawdz::WczytajWynikWeryfikacji()
{
    NazwaPodpisujacego.clear();
    BitBtn1->setText(QStringLiteral("OK"));
    QFile f(PlikWyniku(Numer));
    if (!f.open(QIODevice::ReadOnly)) {
        if (!m_powod.isEmpty())
            lblSprawdzanie->setText(QStringLiteral("Weryfikacja podpisu nie powiodła się: ") + m_powod);
        return NazwaPodpisujacego;
    }
    QStringList linie = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    for (QString& l : linie)
        l = l.trimmed();
    // A file ending in CR LF leaves an empty last piece. Two such lines split into three pieces,
    // which would pass the test for three lines below if the empty one stayed.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    if (linie.size() < 3)
        return NazwaPodpisujacego;
    lblSprawdzanie->setText(linie.at(0));
    if (Numer != 0)
        return NazwaPodpisujacego;

    NazwaPodpisujacego = linie.at(0);
    PokazKomunikat(QStringLiteral("Użytkownik ") + NazwaPodpisujacego, 0x8 | 0x10);
    const QDateTime teraz = Teraz();
    const QDateTime poczatek = fm_sprawdz::Chwila(linie, 3);
    const QDateTime koniec = fm_sprawdz::Chwila(linie, 4);
    const QDate pierwszy = QDate::fromString(linie.at(1), QStringLiteral("yyyy-MM-dd"));
    const QDate ostatni = QDate::fromString(linie.at(2), QStringLiteral("yyyy-MM-dd"));
    // The exact moments when the verifier gave them; else the days, the last one included.
    const bool zgodnieZChwila = poczatek.isValid() && koniec.isValid();
    if (!zgodnieZChwila && (!pierwszy.isValid() || !ostatni.isValid()))
        return NazwaPodpisujacego;
    // Both limits belong to the validity. With days only and a last day of 2025-03-10, a check at
    // 23:50 that day passes and one just after midnight fails; with exact moments, the closing
    // moment itself still passes.
    if (zgodnieZChwila ? teraz > koniec : teraz.date() > ostatni) {
        PokazKomunikat(QStringLiteral("Certyfikat już nieważny"), 0x2 | 0x10);
        NazwaPodpisujacego.clear();
    }
    if (zgodnieZChwila ? teraz < poczatek : teraz.date() < pierwszy) {
        PokazKomunikat(QStringLiteral("Certyfikat jeszcze nieważny"), 0x2 | 0x10);
        NazwaPodpisujacego.clear();
    }
    return NazwaPodpisujacego;
}

void PokazSprawdzanie(int numer)
{
    if (!frmSprawdz)
        frmSprawdz = new TfrmSprawdz;
    frmSprawdz->Numer = numer;
    // Clears the reason left by an earlier check in a reused window. The number must be set before
    // this call, because ZapiszPowod ignores a number that is not the window's.
    TfrmSprawdz::ZapiszPowod(numer, QString());
    frmSprawdz->lblSprawdzanie->setText(QStringLiteral("Poczekaj na weryfikację podpisu"));
    frmSprawdz->BitBtn1->setText(QStringLiteral("Anuluj"));
    TfrmSprawdz::NazwaPodpisujacego.clear();
    // It waits over the window the check was asked from, as the other wait windows do.
    if (!frmSprawdz->isVisible())
        WysrodkujOknoCzekania(frmSprawdz);
    frmSprawdz->show();
}
