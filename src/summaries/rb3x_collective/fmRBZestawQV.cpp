/*
 * Offers one button per report type and carries a click through to the finished printout.
 * DrukujTyp asks for the dominant report, stores the answer in the shared data module, attaches an
 * extra module for Rb-33 and starts the printing. OtworzRBZestaw frames this: it creates the data
 * module before the window and releases it after the window is gone, because the buttons work on
 * that module.
 */
#include "fmRBZestawQV.h"

#include "RBZestaw3xQV.h"
#include "dmRBZestawQV.h"
#include "fmWybSprQV.h"

#include "mainform/MainForm.h"

#include "core/errors/ZglosBlad.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace fmRBZestawQVPomocnicze {

// The position here is also the index into m_przyciski, and the constructor treats the last entry,
// Rb-34, differently, so the order matters.
const char* const kTypy[5] = {"RB30", "RB31", "RB32", "RB33", "RB34"};

// The main window's entry button of the type; nullptr without a main window.
QPushButton* PrzyciskWprowadzania(const QString& typ)
{
    if (!MainForm)
        return nullptr;
    // "RB30" without its first two letters gives "BtnInpRb30", the object name searched for;
    // nullptr results when there is no such button.
    return MainForm->findChild<QPushButton*>(QStringLiteral("BtnInpRb") + typ.mid(2));
}

} // namespace fmRBZestawQVPomocnicze

TfrmRBZestawQV::TfrmRBZestawQV(QWidget* parent) : ui::Dialog(parent)
{
    using namespace fmRBZestawQVPomocnicze;
    setObjectName(QStringLiteral("frmRBZestawQV"));
    setWindowTitle(QStringLiteral("Zestawienia zbiorcze sprawozdań RB"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Zestawienia zbiorcze sprawozdań RB3x wg. paragrafów:"), this));
    for (int i = 0; i < 5; ++i) {
        const QString typ = QString::fromLatin1(kTypy[i]);
        // The ampersand makes the last digit the keyboard shortcut: "RB-3&0" reacts to Alt+0.
        auto* b = new QPushButton(QStringLiteral("RB-3&") + typ.right(1), this);
        b->setObjectName(QStringLiteral("btn") + typ);
        // Rb-30 to Rb-33 follow the main window's entry buttons; Rb-34 stays enabled.
        if (i < 4)
            if (QPushButton* wzor = PrzyciskWprowadzania(typ))
                b->setEnabled(wzor->isEnabled());
        connect(b, &QPushButton::clicked, this, [this, typ] { DrukujTyp(typ); });
        uklad->addWidget(b);
        m_przyciski[i] = b;
    }
    m_zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    m_zamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(m_zamknij, &QPushButton::clicked, this, &QDialog::close);
    uklad->addWidget(m_zamknij);
}

QPushButton* TfrmRBZestawQV::Przycisk(const QString& typ) const
{
    for (int i = 0; i < 5; ++i)
        if (typ == QLatin1String(fmRBZestawQVPomocnicze::kTypy[i]))
            return m_przyciski[i];
    return nullptr;
}

void TfrmRBZestawQV::DrukujTyp(const QString& typ)
{
    TdtmRBZestawQV* dm = dtmRBZestawQV;
    if (!dm)
        return;
    try {
        dm->Typ = typ;
        // The selection works on copies, and the module's choice is replaced only after
        // OtworzWybSpr returns true.
        QString czesc = dm->Czesc, dzial = dm->Dzial, rozdzial = dm->Rozdzial;
        if (!OtworzWybSpr(typ, czesc, dzial, rozdzial))
            return;
        dm->Czesc = czesc;
        dm->Dzial = dzial;
        dm->Rozdzial = rozdzial;
        std::unique_ptr<TRBZestaw33QV> modul;
        if (typ == QLatin1String("RB33")) {
            modul = std::make_unique<TRBZestaw33QV>(this, &dm->Raport(), czesc);
            // Inicjuj runs before the module is handed to dm. If it throws, Modul3x has not been
            // set and cannot point at a destroyed object.
            modul->Inicjuj();
            dm->Modul3x = modul.get();
        }
        // Declared after modul, so it is destroyed first: the data module loses its pointer before
        // the Rb-33 module is freed, even when printing throws.
        struct Zwolnij {
            TdtmRBZestawQV* dm;
            std::unique_ptr<TRBZestaw33QV>& modul;
            ~Zwolnij()
            {
                dm->Modul3x = nullptr;
                try {
                    modul.reset();
                } catch (...) {
                    // An error while freeing the Rb-33 module is of no consequence to the user.
                }
            }
        } zwolnij{dm, modul};
        // For "RB31" this gives "qv_RB31Par.frf"; NazwaSzablonu may still exchange the name for
        // the period.
        dm->Drukuj(QStringLiteral("qv_") + typ + QStringLiteral("Par.frf"));
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmRBZestawQV.DrukujTyp"));
    }
}

void OtworzRBZestaw()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Sprzatanie {
        std::unique_ptr<TfrmRBZestawQV> okno;
        bool kursor = true;
        // The flag lets this be called twice, before the window is shown and again on cleanup,
        // while the cursor is restored just once.
        void PrzywrocKursor()
        {
            if (kursor)
                QApplication::restoreOverrideCursor();
            kursor = false;
        }
        ~Sprzatanie()
        {
            // The window goes first, since its buttons use the data module that is released next.
            okno.reset();
            ZwolnijModulRBZestaw();
            PrzywrocKursor();
        }
    } s;
    try {
        if (!UtworzModulRBZestaw())
            return;
        s.okno = std::make_unique<TfrmRBZestawQV>(QApplication::activeWindow());
        // Restored before exec, or the user would work in the window under a wait cursor.
        s.PrzywrocKursor();
        s.okno->exec();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("OtworzRBZestaw"));
    }
}
