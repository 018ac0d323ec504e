/*
 * Edits one ADRESAT row in a small modal dialog whose mode selects the title, the SQL and the
 * error texts. The two free functions build the dialog, run it and report what fails around it,
 * while Zapisz does the writing and handles its own errors. The dialog closes with OK only after
 * the statement succeeded, so the caller has to refresh its list itself to see the change.
 */
#include "AdresatEdycjaFM.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace adresatedycja {

// The width of ADRESAT.ADRESAT.
constexpr int kDlugoscNazwy = 255;

// Shared by Zapisz and the free functions, so a failed save and a failed opening of the same mode
// show the same text.
QString KomunikatBledu(TAdresatEdycja::Tryb tryb)
{
    return tryb == TAdresatEdycja::Dodawanie ? QStringLiteral("Błąd w trakcie dodawania nowego adresata.")
                                             : QStringLiteral("Błąd w trakcie zmiany danych adresata.");
}

QString NazwaFunkcji(TAdresatEdycja::Tryb tryb)
{
    return tryb == TAdresatEdycja::Dodawanie ? QStringLiteral("AdresatEdycjaFM.DodajAdresata")
                                             : QStringLiteral("AdresatEdycjaFM.ZmienAdresata");
}

// Whether some line of the address holds text; an address without one is stored as null.
bool AdresMaTekst(const QString& tekst)
{
    // The pair \r\n stands first in the pattern so that it counts as one line break. Text such as
    // " \n\t" splits into two blank lines and gives false, as does an empty text.
    const QStringList linie = tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return std::any_of(linie.begin(), linie.end(), [](const QString& l) { return !l.trimmed().isEmpty(); });
}

} // namespace adresatedycja

using namespace adresatedycja;

TAdresatEdycja::TAdresatEdycja(Tryb tryb, int idtf, QWidget* parent) : ui::Dialog(parent), m_tryb(tryb), m_idtf(idtf)
{
    setObjectName(QStringLiteral("AdresatEdycja"));
    setWindowTitle(tryb == Dodawanie ? QStringLiteral("Dodaj nowego adresata") : QStringLiteral("Zmień dane adresata"));
    resize(420, 300);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Nazwa adresata (słownikowa): "), this));
    m_nazwa = new QLineEdit(this);
    m_nazwa->setObjectName(QStringLiteral("edNazwa"));
    // Limits typing to what the column holds, so a name cannot be too long for the statement.
    m_nazwa->setMaxLength(kDlugoscNazwy);
    uklad->addWidget(m_nazwa);
    uklad->addWidget(new QLabel(QStringLiteral("Pełny adres (łącznie z nazwą): "), this));
    m_adres = new QPlainTextEdit(this);
    m_adres->setObjectName(QStringLiteral("memAdres"));
    uklad->addWidget(m_adres, 1);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    m_zapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    m_zapisz->setDefault(true);
    m_anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    // Without this the button would become the default one while it has the focus; now Enter still
    // means "Zapisz".
    m_anuluj->setAutoDefault(false);
    przyciski->addWidget(m_zapisz);
    przyciski->addWidget(m_anuluj);
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    connect(m_zapisz, &QPushButton::clicked, this, &TAdresatEdycja::Zapisz);
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

TAdresatEdycja::~TAdresatEdycja() = default;

void TAdresatEdycja::UstawDane(const QString& nazwa, const QStringList& adres)
{
    m_nazwa->setText(nazwa);
    m_adres->setPlainText(adres.join(u'\n'));
}

void TAdresatEdycja::Zapisz()
{
    // The check trims, but the name is stored as typed, with any spaces around it.
    if (m_nazwa->text().trimmed().isEmpty()) {
        PokazKomunikat(QStringLiteral("Niepełne dane\r- brak nazwy adresata -\rpopraw"));
        m_nazwa->setFocus();
        return;
    }
    try {
        db::SqlQuery q(dtmMainQV->DB_QV());
        q.SetSQL(m_tryb == Dodawanie ? QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES (:ADRESAT, :ADRES)")
                                     : QStringLiteral("UPDATE ADRESAT SET ADRESAT = :ADRESAT, ADRES = :ADRES WHERE IDTF = :IDTF"));
        q.ParamByName(QStringLiteral("ADRESAT")).SetAsString(m_nazwa->text());
        const QString adres = m_adres->toPlainText();
        if (AdresMaTekst(adres))
            q.ParamByName(QStringLiteral("ADRES")).SetAsString(adres);
        else
            q.ParamByName(QStringLiteral("ADRES")).Clear();
        // Only the UPDATE contains :IDTF; the INSERT has no such parameter to set.
        if (m_tryb == Zmiana)
            q.ParamByName(QStringLiteral("IDTF")).SetAsInteger(m_idtf);
        q.ExecSQL();
    } catch (...) {
        ZglosBladSzczegoly(QString(), KomunikatBledu(m_tryb), NazwaFunkcji(m_tryb), true);
        // Leaves before accept, so the dialog stays open with its text for another try.
        return;
    }
    accept();
}

void DodajAdresata(QWidget* okno, QString& nazwa)
{
    try {
        TAdresatEdycja edycja(TAdresatEdycja::Dodawanie, 0, okno);
        edycja.exec();
        // The field can still be read after exec because the dialog is a local object that lives
        // until the end of the block. If an exception comes first, nazwa keeps the caller's value.
        nazwa = edycja.edNazwa()->text();
    } catch (...) {
        ZglosBladSzczegoly(QString(), KomunikatBledu(TAdresatEdycja::Dodawanie), NazwaFunkcji(TAdresatEdycja::Dodawanie), true);
    }
}

void ZmienAdresata(QWidget* okno, int idtf, const QString& nazwa, const QStringList& adres)
{
    try {
        TAdresatEdycja edycja(TAdresatEdycja::Zmiana, idtf, okno);
        // Must come before exec, which returns only once the user has closed the dialog.
        edycja.UstawDane(nazwa, adres);
        edycja.exec();
    } catch (...) {
        ZglosBladSzczegoly(QString(), KomunikatBledu(TAdresatEdycja::Zmiana), NazwaFunkcji(TAdresatEdycja::Zmiana), true);
    }
}
