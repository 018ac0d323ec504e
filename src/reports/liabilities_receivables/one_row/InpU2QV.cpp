// The lost-incomes window: its pages of the two layouts, the correction of the layout from 2003, the
// keys between the pages, the template names and the opener.

#include "reports/liabilities_receivables/one_row/InpU2QV.h"
#include "reports/liabilities_receivables/one_row/OknoPU.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/FieldBinders.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Pola = QList<QPair<const char*, const char*>>;

// Each pair is a column and its caption, and the order is that of the rows on the page.
// FormKeyDown names the last field, G8, so a field added after it needs a change there too.
const Pola kCzescI{
    {"G", "Skutki ulg i zwolnień ustawowych w podatku rolnym (G1+G2+G3+G4+G5+G6+G7+G8)"},
    {"G1", "grunty nabyte (o powierzchni do 100 ha)"},
    {"G2", "grunty z zagospodarowanych nieużytków"},
    {"G3", "grunty otrzymane w zamian lub w wyniku scalenia"},
    {"G4", "obniżenie podatku o 75 % i 50 % po okresie tych zwolnień"},
    {"G5", "ulgi inwestycyjne"},
    {"G6", "ulgi żołnierzy odbywających zasadniczą służbę wojskową"},
    {"G7", "grunty położone na terenach podgórskich i górskich"},
    {"G8", "klęski żywiołowe"},
};
// H2B ends this page and is also named in FormKeyDown as the step to the next one.
const Pola kCzescII{
    {"H", "Skutki zwolnień w podatku leśnym (H1+H2)"},
    {"H1A", "lasy z drzewostanem w wieku do 40 lat (H1): a. lasy z planem urządzenia gospodarstwa"},
    {"H1B", "lasy z drzewostanem w wieku do 40 lat (H1): b. lasy bez planu, ochronne, rezerwaty i parki narodowe"},
    {"H2A", "lasy wpisane do rejestru zabytków (H2): a. lasy z planem urządzenia gospodarstwa"},
    {"H2B", "lasy wpisane do rejestru zabytków (H2): b. lasy bez planu, ochronne, rezerwaty i parki narodowe"},
};
// K stands last here, and FormKeyDown passes it on as the final field of the layout before 2003.
const Pola kCzescIII{
    {"L", "Ogółem (I+J+K)"},
    {"I", "ulgi jednostek badawczo-rozwojowych (I1+I2+I3+I4)"},
    {"I1", "podatek od nieruchomości"},
    {"I2", "podatek rolny"},
    {"I3", "podatek leśny"},
    {"I4", "podatek od środków transportowych"},
    {"J", "ulgi z ustawy o rehabilitacji zawodowej i społecznej oraz zatrudnianiu osób niepełnosprawnych (J1+J2+J3+J4)"},
    {"J1", "podatek od nieruchomości"},
    {"J2", "podatek rolny"},
    {"J3", "podatek leśny"},
    {"J4", "podatek od środków transportowych"},
    {"K", "obniżenie opłaty eksploatacyjnej (prawo geologiczne i górnicze)"},
};
// The same column can mean another thing in the other layout: G4 is a reduction of the tax in
// kCzescI but the exemption of research units here. That is why captions are kept per layout and
// not per column.
const Pola kCzescIG{
    {"G", "Skutki ulg i zwolnień ustawowych w podatku rolnym, ustawa z 15 listopada 1984 r. (G1+G2+G3+G4+G5+G6+G7+G8+G9)"},
    {"G1", "grunty pod utworzenie nowego lub powiększenie gospodarstwa do 100 ha (przez 5 lat)"},
    {"G2", "grunty rolne z zagospodarowanych nieużytków (przez 5 lat)"},
    {"G3", "grunty rolne otrzymane w zamian lub w wyniku scalenia"},
    {"G4", "zwolnienie jednostek badawczo-rozwojowych"},
    {"G5", "obniżenie podatku o 75 % i 50 % po okresie zwolnień z G1 do G3"},
    {"G6", "ulgi inwestycyjne"},
    {"G7", "ulgi żołnierzy i osób odbywających służbę zastępczą"},
    {"G8", "grunty położone na terenach podgórskich i górskich"},
    {"G9", "klęski żywiołowe"},
};
// J ends the layout from 2003, as K ends the earlier one.
const Pola kCzescIIHIJ{
    {"H", "Ogółem (I+J)"},
    {"I", "skutki ustawy o podatku leśnym z 30 października 2002 r. (I1+I2+I3)"},
    {"I1", "lasy z drzewostanem w wieku do 40 lat"},
    {"I2", "lasy wpisane do rejestru zabytków"},
    {"I3", "jednostki badawczo-rozwojowe"},
    {"J", "zwolnienie jednostek badawczo-rozwojowych z podatku od nieruchomości"},
};

// The titles are also the keys by which Strona finds a page. They are compared whole, so "Część I"
// does not match "Część I (G)", and no two may be equal.
const QString kCzescITytul = QStringLiteral("Część I");
const QString kCzescIITytul = QStringLiteral("Część II");
const QString kCzescIIITytul = QStringLiteral("Część III");
const QString kCzescIGTytul = QStringLiteral("Część I (G)");
const QString kCzescIIHIJTytul = QStringLiteral("Część II (H I J)");

} // namespace

TFrmInpU2QV::TFrmInpU2QV(QWidget* parent) : TFrmInpPUQV(QStringLiteral("U"), parent)
{
    setObjectName(QStringLiteral("FrmInpU2QV"));
    // The year is compared as text, which suits its two-digit form: "02" gives the earlier layout,
    // "03" and "14" the later one. It is set once, so a window keeps its layout for life.
    PostacOd2003 = oknopu::RokOkresu() >= QLatin1String("03");

    PCtrl = new QTabWidget(PanelDanych);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    // All five pages are built whatever the year. The prefix keeps names apart where both layouts
    // have a column: G is edited by Ed_G and by Ed_1G, both bound to the same field.
    UtworzStrone(kCzescITytul, QStringLiteral("Ed_"), kCzescI);
    UtworzStrone(kCzescIITytul, QStringLiteral("Ed_"), kCzescII);
    UtworzStrone(kCzescIIITytul, QStringLiteral("Ed_"), kCzescIII);
    UtworzStrone(kCzescIGTytul, QStringLiteral("Ed_1"), kCzescIG);
    UtworzStrone(kCzescIIHIJTytul, QStringLiteral("Ed_1"), kCzescIIHIJ);
    // Pages of the other layout are hidden, not removed, so they keep their index. This has to
    // follow the building of the pages, as Strona finds nothing before it.
    for (const QString& t : {kCzescITytul, kCzescIITytul, kCzescIIITytul})
        PCtrl->setTabVisible(Strona(t), !PostacOd2003);
    for (const QString& t : {kCzescIGTytul, kCzescIIHIJTytul})
        PCtrl->setTabVisible(Strona(t), PostacOd2003);

    auto* gora = new QHBoxLayout;
    gora->addStretch(1);
    gora->addWidget(BtnEPodpis);
    auto* panel = new QVBoxLayout(PanelDanych);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(gora);
    panel->addWidget(PCtrl, 1);
}

TFrmInpU2QV::~TFrmInpU2QV()
{
    // This runs while the members and overrides of this class still exist; in the base's
    // destructor virtual calls would no longer reach them.
    silenceChildren();
}

// Builds one page, a row per column. An edit is found later in three ways: by its object name
// (Edycja, FormKeyDown), by the property "pole", from which the base binds it to the row, and
// through m_edycje. The page owns the edits; the list just points to them.
void TFrmInpU2QV::UtworzStrone(const QString& tytul, const QString& przedrostek, const Pola& pola)
{
    auto* strona = new QWidget(PCtrl);
    auto* uklad = new QFormLayout(strona);
    uklad->setLabelAlignment(Qt::AlignLeft);
    for (const auto& [kolumna, opis] : pola) {
        auto* e = new ui::FieldLineEdit(strona);
        const QString pole = QString::fromLatin1(kolumna);
        e->setObjectName(przedrostek + pole);
        e->setProperty("pole", pole);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
        // The filter brings the edit's focus and key events to eventFilter; without it Enter would
        // not move between the fields.
        e->installEventFilter(this);
        // The captions hold Polish letters in UTF-8, so they are not read as Latin-1 like the
        // column names.
        auto* napis = new QLabel(pole + QStringLiteral("  ") + QString::fromUtf8(opis), strona);
        napis->setWordWrap(true);
        uklad->addRow(napis, e);
        m_edycje << e;
    }
    PCtrl->addTab(strona, tytul);
}

int TFrmInpU2QV::Strona(const QString& tytul) const
{
    for (int i = 0; i < PCtrl->count(); ++i)
        if (PCtrl->tabText(i) == tytul)
            return i;
    return -1;
}

// The base commits just these edits before a save. A hidden edit bound to the same column as a
// visible one is thereby kept from writing its own text over it.
QList<ui::FieldLineEdit*> TFrmInpU2QV::EdycjeUkladu() const
{
    QList<ui::FieldLineEdit*> wynik;
    for (ui::FieldLineEdit* e : m_edycje)
        if (e->objectName().startsWith(QLatin1String("Ed_1")) == PostacOd2003)
            wynik << e;
    return wynik;
}

ui::FieldLineEdit* TFrmInpU2QV::Edycja(const QString& kolumna) const
{
    // A column the layout lacks gives a null pointer: K from 2003 is looked for as "Ed_1K", which
    // does not exist. Callers have to test the result.
    const QString nazwa = (PostacOd2003 ? QStringLiteral("Ed_1") : QStringLiteral("Ed_")) + kolumna;
    for (ui::FieldLineEdit* e : m_edycje)
        if (e->objectName() == nazwa)
            return e;
    return nullptr;
}

const QStringList& TFrmInpU2QV::KolumnyBezEdycjiOd2003()
{
    static const QStringList kolumny{"K", "J1", "J2", "J3", "J4", "I4", "L", "H1A", "H1B", "H2A", "H2B"};
    return kolumny;
}

void TFrmInpU2QV::PoPokazaniu()
{
    UstawPierwszaStrone();
}

void TFrmInpU2QV::UstawPierwszaStrone()
{
    // The page is changed before the focus is set, since a field on a page that is not shown
    // cannot take it.
    PCtrl->setCurrentIndex(Strona(PostacOd2003 ? kCzescIGTytul : kCzescITytul));
    if (ui::FieldLineEdit* g = Edycja(QStringLiteral("G")); g && !g->isReadOnly())
        g->setFocus();
}

void TFrmInpU2QV::BtnKorClick()
{
    // The base makes the correction first, so that the row changed below is the correction's.
    TFrmInpPUQV::BtnKorClick();
    db::MemTable* t = TabelaDanych();
    // The layout before 2003 shows these columns and keeps them; without a row there is nothing to
    // clear.
    if (!PostacOd2003 || !t || !t->Active() || t->IsEmpty())
        return;
    // What the layout from 2003 does not show is not carried into its correction.
    t->Edit();
    for (const QString& k : KolumnyBezEdycjiOd2003())
        t->FieldByName(k).SetAsFloat(0);
    t->Post();
}

// ---- the view ------------------------------------------------------------------------------------

void TFrmInpU2QV::UstawFokus()
{
    TFrmInpPUQV::UstawFokus();
    ui::FieldLineEdit* g = Edycja(QStringLiteral("G"));
    // OdswiezWidok in the base locks the edits of a version that is not open. The focus then goes
    // to the verification button instead.
    if (g && !g->isReadOnly() && g->isEnabled()) {
        PCtrl->setFocus();
        UstawPierwszaStrone();
    } else {
        Przyciski->BtnWeryfikuj->setFocus();
    }
}

// ---- keys ----------------------------------------------------------------------------------------

void TFrmInpU2QV::FormKeyDown(QWidget* kontrolka, int& Key)
{
    // Key is passed by reference, and a value of 0 on return tells eventFilter that the key has
    // been used up.
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const QString nazwa = kontrolka ? kontrolka->objectName() : QString();
    // The last field of a page opens the next page of the layout.
    const struct {
        const char* z;
        const QString& strona;
        const char* na;
    } przejscia[] = {{"Ed_1G9", kCzescIIHIJTytul, "Ed_1H"}, {"Ed_G8", kCzescIITytul, "Ed_H"}, {"Ed_H2B", kCzescIIITytul, "Ed_L"}};
    if (enter)
        for (const auto& p : przejscia)
            if (nazwa == QLatin1String(p.z)) {
                // Enter in Ed_1G9, for example, shows "Część II (H I J)" and puts the cursor in
                // Ed_1H. The key is cleared so that the edit does not handle it as well.
                Key = 0;
                PCtrl->setCurrentIndex(Strona(p.strona));
                if (auto* cel = findChild<QWidget*>(QLatin1String(p.na)))
                    cel->setFocus(Qt::TabFocusReason);
                return;
            }
    // Other keys and fields go to the common helper, which is given the last field of the current
    // layout: J from 2003, K before.
    PrzejdzDoNastepnegoPola(this, Edycja(PostacOd2003 ? QStringLiteral("J") : QStringLiteral("K")), Key);
}

bool TFrmInpU2QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    auto* kontrolka = qobject_cast<QWidget*>(obiekt);
    // The event is not consumed here; it goes on to the base and the edit still takes the focus.
    if (kontrolka && zdarzenie->type() == QEvent::FocusIn)
        PokazOpisBleduPola(kontrolka, EdBl);
    if (kontrolka && zdarzenie->type() == QEvent::KeyPress) {
        int Key = static_cast<QKeyEvent*>(zdarzenie)->key();
        FormKeyDown(kontrolka, Key);
        // True stops the event before the edit sees it. With any other value the original event
        // goes on unchanged, as Key is a copy of its code.
        if (Key == 0)
            return true;
    }
    return TFrmInpPUQV::eventFilter(obiekt, zdarzenie);
}

// ---- print ---------------------------------------------------------------------------------------

QString TFrmInpU2QV::NazwaSzablonu(bool postacOd2003, int rodzaj)
{
    // Here "_1" marks the layout before 2003, the reverse of the edit names. Kind 1 gives
    // "qv_frSprU_epodpis.frf" from 2003 and "qv_frSprU_1_epodpis.frf" before.
    return (postacOd2003 ? QStringLiteral("qv_frSprU") : QStringLiteral("qv_frSprU_1")) +
           (rodzaj == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TFrmInpU2QV::SzablonOkresu(int rodzaj) const
{
    return NazwaSzablonu(PostacOd2003, rodzaj);
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpU2(bool Kreator, int IdBufora)
{
    // The type must be the "U" that the window's constructor passes to its base, since the opener
    // uses it to choose the table it makes writable.
    oknopu::OtworzOkno<TFrmInpU2QV>(QStringLiteral("U"), Kreator, IdBufora);
}
