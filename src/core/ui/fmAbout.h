#pragma once
// The About window: the program's and the database's versions, the maker's name and addresses.

#include "platform/ui/Dialog.h"

class QLabel;

class TAboutForm : public ui::Dialog {
    Q_OBJECT
public:
    // wersjaBazy and dataWersjiProgramu: the main window's WersjaBazy and DataWersjiProgramu.
    TAboutForm(const QString& wersjaBazy, const QString& dataWersjiProgramu, QWidget* parent = nullptr);

    QLabel* lblWersjaTekst() const { return m_wersja; }

    static QString AdresPortalu();
    static QString AdresFirmy();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    QLabel* m_wersja;
    QLabel* m_ikona;
};

// The program's file version: major.minor.release.build.
QString WersjaPliku();

void PokazOProgramie(const QString& wersjaBazy, const QString& dataWersjiProgramu, QWidget* parent = nullptr);
