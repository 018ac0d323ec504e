/*
 * Shows one unit's details in read-only edits, each tied to a column name. The constructor builds
 * the rows, DodajPole records every edit in m_pola under its column, and Wypelnij goes through
 * that map to fetch the texts. Two columns come from the supervising unit's source and the rest
 * from the unit's own data set. The texts are read in the constructor and again at each show, so
 * the window can be kept and reopened for another current row.
 */
#include "framework/entry/FrmDaneVEKQV.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These columns are read from zrodloJst; a column left out of this list is looked for in the
// unit's own data.
const QStringList kPolaJst{QStringLiteral("WOJEWODZTWO"), QStringLiteral("POWIAT")};

// A missing, closed or empty data set and an unknown column all give an empty text, so the window
// opens even without data.
QString Tekst(db::DataSet* ds, const QString& kolumna)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const db::Field* f = ds->FindField(kolumna);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmDaneVEKQV::TfrmDaneVEKQV(db::DataSet* dane, db::DataSource* zrodloJst, QWidget* parent)
    : ui::Dialog(parent), m_dane(dane), m_zrodloJst(zrodloJst)
{
    setObjectName(QStringLiteral("frmDaneVEKQV"));
    setWindowTitle(QStringLiteral("Dane jednostki organizacyjnej"));
    auto* uklad = new QVBoxLayout(this);
    auto* formularz = new QFormLayout;
    uklad->addLayout(formularz);
    // One column fills the form row by itself. Several share a line, where the stretch at the end
    // keeps the fixed-width edits together on the left.
    const auto wiersz = [this, formularz](const QString& etykieta, const QStringList& kolumny, int szerokosc = -1) {
        if (kolumny.size() == 1) {
            formularz->addRow(etykieta, DodajPole(kolumny.first(), szerokosc));
            return;
        }
        auto* linia = new QHBoxLayout;
        for (const QString& k : kolumny)
            linia->addWidget(DodajPole(k, szerokosc));
        linia->addStretch();
        formularz->addRow(etykieta, linia);
    };
    wiersz(QStringLiteral("Nazwa jednostki"), {QStringLiteral("URZAD")});
    wiersz(QStringLiteral("Kod GUS"), {QStringLiteral("WK"), QStringLiteral("PK"), QStringLiteral("GK"), QStringLiteral("GT")}, 40);
    wiersz(QStringLiteral("Województwo"), {QStringLiteral("WOJEWODZTWO")});
    wiersz(QStringLiteral("Powiat"), {QStringLiteral("POWIAT")});
    wiersz(QStringLiteral("Miejscowość:"), {QStringLiteral("MIEJSC")});
    wiersz(QStringLiteral("Ulica i nr:"), {QStringLiteral("ULICA")});
    wiersz(QStringLiteral("Kod Poczt.:"), {QStringLiteral("KODPOCZ")});
    wiersz(QStringLiteral("Poczta:"), {QStringLiteral("POCZTA")});
    wiersz(QStringLiteral("Fax:"), {QStringLiteral("FAKS")});
    wiersz(QStringLiteral("Osoba kontaktowa:"), {QStringLiteral("KONTAKT")});
    wiersz(QStringLiteral("Telefon:"), {QStringLiteral("TELEFON")});
    wiersz(QStringLiteral("Telefon/fax 2:"), {QStringLiteral("TELFAX")});
    wiersz(QStringLiteral("Email:"), {QStringLiteral("EMAIL")});
    wiersz(QStringLiteral("Przewodniczący zarządu / kierownik jednostki:"), {QStringLiteral("PRZEWZARZ")});
    wiersz(QStringLiteral("Skarbnik / główny księgowy:"), {QStringLiteral("SKARNIK")});
    wiersz(QStringLiteral("Regon"), {QStringLiteral("REGON"), QStringLiteral("REGON_2")}, 110);

    auto* przyciski = new QDialogButtonBox(this);
    QPushButton* zamknij = przyciski->addButton(QStringLiteral("&Zamknij"), QDialogButtonBox::RejectRole);
    zamknij->setObjectName(QStringLiteral("BtnZamknij"));
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
    Wypelnij();
}

TfrmDaneVEKQV::~TfrmDaneVEKQV() = default;

// A width of 0 or less, such as the default -1, means a growing edit at least 320 pixels wide. The
// column name is also the key in m_pola, so a column can be shown only once.
QLineEdit* TfrmDaneVEKQV::DodajPole(const QString& kolumna, int szerokosc)
{
    auto* pole = new QLineEdit(this);
    pole->setObjectName(QStringLiteral("Ed") + kolumna);
    pole->setReadOnly(true);
    if (szerokosc > 0)
        pole->setFixedWidth(szerokosc);
    else
        pole->setMinimumWidth(320);
    m_pola.insert(kolumna, pole);
    return pole;
}

// Keys are stored as the constructor wrote them, in capitals, so "urzad" finds URZAD.
QLineEdit* TfrmDaneVEKQV::Pole(const QString& kolumna) const
{
    return m_pola.value(kolumna.toUpper());
}

void TfrmDaneVEKQV::Wypelnij()
{
    // Both sources are guarded pointers that turn null when their object is destroyed; the edits
    // then become blank.
    db::DataSet* jst = m_zrodloJst ? m_zrodloJst->dataSet() : nullptr;
    for (auto it = m_pola.cbegin(); it != m_pola.cend(); ++it)
        it.value()->setText(Tekst(kPolaJst.contains(it.key()) ? jst : m_dane.data(), it.key()));
}

void TfrmDaneVEKQV::showEvent(QShowEvent* event)
{
    Wypelnij();
    QDialog::showEvent(event);
}
