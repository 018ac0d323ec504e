#pragma once
// The groups window "Zarządzanie grupami": the groups, the members of the highlighted group in the
// current period, the group wizard's modes, deletion and the printed list. Without the right
// ("Uprawnienia", "Modyfikacja") it only shows: its four changing buttons are disabled.

#include "platform/ui/Dialog.h"
#include <functional>

class QPushButton;
class QTableView;
class TdtmZarzGrpQV;
namespace db {
class DataSetModel;
}

class TfrmZarzGrpQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmZarzGrpQV(TdtmZarzGrpQV* modul, QWidget* parent = nullptr);
    ~TfrmZarzGrpQV() override;

    QTableView* Grupy() const { return m_grupy; }
    QTableView* Jednostki() const { return m_jednostki; }
    QPushButton* Przycisk(const QString& napis) const;
    bool Zmieniono() const { return m_zmieniono; }

    // The group wizard each button runs (tests answer it instead of the modal window).
    std::function<bool(int tryb)> OtworzKreator;

private:
    void Odswiez();

    TdtmZarzGrpQV* m_modul;
    db::DataSetModel* m_modelGrup = nullptr;
    db::DataSetModel* m_modelJednostek = nullptr;
    QTableView* m_grupy = nullptr;
    QTableView* m_jednostki = nullptr;
    QList<QPushButton*> m_przyciski;
    bool m_zmieniono = false;
};

// The window over the group module; true unless cancelled.
bool OtworzZarzGrp();
