/*
 * Shows the groups in one grid and the units of the highlighted group in the other, and runs the
 * actions on them through the data module. A row change in the upper grid moves the query's cursor
 * and hands the group's id to the module, which feeds the lower grid. Each action ends in a
 * refresh that reopens the groups and puts the highlight back. Changes are noted in a flag, and
 * the closing button rewrites the units into the periods when it is set.
 */
#include "fmZarzGrpQV.h"

#include "registers/OknaRejestrow.h"
#include "dmZarzGrpQV.h"
#include "fmWizAddGrpQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


TfrmZarzGrpQV::TfrmZarzGrpQV(TdtmZarzGrpQV* modul, QWidget* parent) : ui::Dialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmZarzGrpQV"));
    setWindowTitle(QStringLiteral("Zarządzanie grupami"));
    OtworzKreator = [](int tryb) { return OtworzGrupe(tryb); };
    auto* uklad = new QVBoxLayout(this);
    auto* naglowek = new QLabel(QStringLiteral("Dodawanie i modyfikacja danych o grupach"), this);
    QFont f = naglowek->font();
    f.setBold(true);
    naglowek->setFont(f);
    uklad->addWidget(naglowek);
    uklad->addWidget(new QLabel(QStringLiteral("Przyciski formatki umożliwiają dodawanie, usunięcie, modyfikację danych o grupach "), this));
    m_modelGrup = new db::DataSetModel(m_modul->tblQVDop(), this);
    m_modelJednostek = new db::DataSetModel(m_modul->tblQVGrups(), this);
    uklad->addWidget(new QLabel(QStringLiteral("Grupy"), this));
    m_grupy = SiatkaRejestru(m_modelGrup, this);
    uklad->addWidget(m_grupy);
    uklad->addWidget(new QLabel(QStringLiteral("Jednostki w grupie"), this));
    m_jednostki = SiatkaRejestru(m_modelJednostek, this);
    // The member list's titles are long ("Nazwa jednostki sprawozdawczej"): each column takes its title whole.
    PilnujSzerokosciTytulow(m_jednostki);
    uklad->addWidget(m_jednostki);
    // The model row counts from 0 and RecNo from 1, so row 4 is record 5. The cursor must move
    // before ID_QV is read, or the module would get the id of the previously current group.
    connect(m_grupy->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        db::SqlQuery* q = m_modul->tblQVDop();
        if (!i.isValid() || !q->Active())
            return;
        q->SetRecNo(i.row() + 1);
        m_modul->UstawGrupe(q->FieldByName(QStringLiteral("ID_QV")).AsInteger());
    });

    auto* przyciski = new QHBoxLayout;
    const bool modyfikacja = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    // Builds one button of the bottom row. A button that changes data is enabled only with the
    // modification right. Exceptions from the action are caught and reported here, because they
    // must not leave a Qt slot.
    auto przycisk = [&](const QString& napis, bool zmienia, auto akcja) {
        auto* p = new QPushButton(napis, this);
        p->setAutoDefault(false);
        p->setEnabled(!zmienia || modyfikacja);
        connect(p, &QPushButton::clicked, this, [this, akcja] {
            try {
                akcja();
            } catch (...) {
                ZglosWyjatekAbort(QStringLiteral("TfrmZarzGrpQV"), true);
            }
        });
        przyciski->addWidget(p);
        m_przyciski << p;
    };
    przycisk(QStringLiteral("Dodaj grupę"), true, [this] {
        OtworzKreator(TfrmWizAddGrpQV::NowaGrupa);
        // Even a cancelled group may have left memberships behind.
        m_zmieniono = true;
        Odswiez();
    });
    przycisk(QStringLiteral("Zmień dane grupy"), true, [this] {
        if (OtworzKreator(TfrmWizAddGrpQV::DaneGrupy))
            m_zmieniono = true;
        Odswiez();
    });
    przycisk(QStringLiteral("Dodaj/Usuń jednostki"), true, [this] {
        if (OtworzKreator(TfrmWizAddGrpQV::Czlonkowie))
            m_zmieniono = true;
        Odswiez();
    });
    // The flag is raised only when UsunGrupe returns true, but the grids are refreshed either way.
    przycisk(QStringLiteral("Usuń grupę"), true, [this] {
        KlepsydraRejestrow k;
        if (m_modul->UsunGrupe())
            m_zmieniono = true;
        Odswiez();
    });
    przycisk(QStringLiteral("Wykaz grup"), false, [this] {
        KlepsydraRejestrow k;
        m_modul->DrukujWykazGrup();
    });
    // If the rewrite throws, accept() is not reached: the error is reported and the window stays
    // open with the flag still set.
    przycisk(QStringLiteral("&Zamknij"), false, [this] {
        if (m_zmieniono) {
            KlepsydraRejestrow k;
            m_modul->PrzepiszJednostkiDoOkresow();
        }
        accept();
    });
    uklad->addLayout(przyciski);
    m_modul->OtworzGrupy();
    Odswiez();
}

TfrmZarzGrpQV::~TfrmZarzGrpQV() = default;

// Compares the whole caption, mnemonic sign included, so the closing button is found as
// "&Zamknij". Gives nullptr for an unknown caption.
QPushButton* TfrmZarzGrpQV::Przycisk(const QString& napis) const
{
    for (QPushButton* p : m_przyciski)
        if (p->text() == napis)
            return p;
    return nullptr;
}

void TfrmZarzGrpQV::Odswiez()
{
    // Remembered before the reopening, so that the same group can be set again afterwards. Zero
    // means no group, and then the module keeps whatever OtworzGrupy has set.
    const int grupa = m_modul->Grupa();
    m_modul->OtworzGrupy();
    if (grupa)
        m_modul->UstawGrupe(grupa);
    db::SqlQuery* q = m_modul->tblQVDop();
    // Walks the query itself, so its cursor stops on the record whose row gets selected. When no
    // record has the module's group, no row is selected here.
    for (int r = 0; r < q->RecordCount(); ++r) {
        q->SetRecNo(r + 1);
        if (q->FieldByName(QStringLiteral("ID_QV")).AsInteger() == m_modul->Grupa()) {
            m_grupy->selectRow(r);
            break;
        }
    }
}

bool OtworzZarzGrp()
{
    return OtworzOknoRejestru(UtworzModulZarzGrp, ZwolnijModulZarzGrp,
                              [] { return std::make_unique<TfrmZarzGrpQV>(dtmZarzGrpQV, QApplication::activeWindow()); });
}
